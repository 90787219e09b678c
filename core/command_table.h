#pragma once
// The commands that the layout page registers: an ordered map from the normalised key to the
// command's record. A key that is present already keeps its first record.

#include <map>
#include <string>
#include <string_view>

struct CommandRecord {
    std::string key;          // as passed
    std::string application;  // the kernel's application key
    std::string arguments;
    std::string offlineArguments;  // empty for commands added without them
};

class CommandTable {
public:
    // False when the normalised key is present already; the table keeps the first record.
    bool Add(CommandRecord record);
    // The record of a key in any spelling that normalises alike; null when none.
    const CommandRecord* Find(std::string_view key) const;
    bool Empty() const { return records_.empty(); }

private:
    std::map<std::string, CommandRecord> records_;
};

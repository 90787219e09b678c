/*
 * Stores and finds records under NormalizeCommandKey's form of the key, so Add and Find match any
 * spelling that normalises alike.
 */
#include "core/command_table.h"

#include "core/command_key.h"

bool CommandTable::Add(CommandRecord record) {
    std::string key = NormalizeCommandKey(record.key);
    return records_.try_emplace(std::move(key), std::move(record)).second;
}

const CommandRecord* CommandTable::Find(std::string_view key) const {
    auto it = records_.find(NormalizeCommandKey(key));
    return it == records_.end() ? nullptr : &it->second;
}

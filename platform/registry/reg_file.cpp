/*
 * Reads and writes one hive as text in the regedit export format. parseRegFile hands the text to a
 * Parser that walks it line by line. The Parser keeps the key of the latest section as the target
 * of the value lines after it, and it stops at the first bad line, putting that line's number in
 * the error. formatRegFile writes the header and an encoding note, then the root's section if the
 * root holds values, then each sub-key depth-first, parents before children. Strings are written
 * in quoted form only where parsing them back yields the same bytes; all other data is written as
 * hex.
 */
#include "platform/registry/reg_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/strings/text.h"

namespace platform::registry {
namespace {

// A byte-order mark some editors put at the start of a UTF-8 file; run() skips it before the
// emptiness check and the header check.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Written once below the header by formatRegFile; being a ';' line, the parser skips it on
// reading.
constexpr std::string_view kEncodingNote =
    "; hex(2) and hex(7) data hold UTF-8 text, not the UTF-16LE of Windows exports.";
// Hex data is wrapped as regedit does, so that lines stay readable in an editor.
constexpr size_t kLineWidth = 80;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

// Besides blanks, any trailing '\r' is dropped, so a header followed by stray blanks or carriage
// returns still compares equal.
std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Gives -1 for a non-digit so callers can tell it apart from the digit 0.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The limit of 8 digits keeps the number within 32 bits, so "ffffffff" is the largest accepted and
// a ninth digit is refused rather than shifted off; no sign, prefix or spaces are allowed.
bool parseHexNumber(std::string_view digits, uint32_t& out) {
    if (digits.empty() || digits.size() > 8) return false;
    out = 0;
    for (char c : digits) {
        int digit = hexDigit(c);
        if (digit < 0) return false;
        out = out << 4 | static_cast<uint32_t>(digit);
    }
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// Holds one read position over the whole text, so parseHexBytes pulls continuation lines through
// the same nextLine as run(), and the line number in an error is that of the line being read.
class Parser {
public:
    Parser(std::string_view text, std::string_view rootName, Hive& hive, RegFileError& error)
        : text_(text), rootName_(rootName), hive_(hive), error_(error) {}

    bool run() {
        if (text_.starts_with(kUtf8Bom)) text_.remove_prefix(kUtf8Bom.size());
        // Text of only spaces, tabs and line ends succeeds without touching the hive, before any
        // header is required.
        if (text_.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
        std::string_view line;
        nextLine(line);
        // Nothing may come before the header, and the comparison is exact and case-sensitive; only
        // trailing blanks are allowed.
        if (trimRight(line) != kRegFileHeader) {
            return fail("the first line is not \"" + std::string(kRegFileHeader) + "\"");
        }
        // Each line is trimmed on both sides, so indented sections and values are accepted; the
        // first false ends the parse with error_ already filled in.
        while (nextLine(line)) {
            if (!parseLine(trimRight(trimLeft(line)))) return false;
        }
        return true;
    }

private:
    // A last line without '\n' ends at the text's end; pos_ then goes one past the size, so the
    // next call returns false. lineNumber_ counts every line handed out, continuation lines
    // included.
    bool nextLine(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        size_t end = std::min(text_.find('\n', pos_), text_.size());
        line = text_.substr(pos_, end - pos_);
        if (line.ends_with('\r')) line.remove_suffix(1);
        pos_ = end + 1;
        ++lineNumber_;
        return true;
    }

    // Returning false lets every error path end with return fail(...).
    bool fail(std::string message) {
        error_.line = lineNumber_;
        error_.message = std::move(message);
        return false;
    }

    bool parseLine(std::string_view line) {
        if (line.empty() || line.front() == ';') return true;
        if (line.front() == '[') return parseSection(line);
        if (line.front() == '@' || line.front() == '"') return parseValueLine(line);
        return fail("unrecognised line");
    }

    bool parseSection(std::string_view line) {
        // The front is '[' here, so a lone "[" fails on the back check;
        // "[HKEY_LOCAL_MACHINE\Software]" gives the path "HKEY_LOCAL_MACHINE\Software".
        if (line.back() != ']' || line.size() < 2) return fail("key line without a closing \"]\"");
        std::string_view path = line.substr(1, line.size() - 2);
        if (path.starts_with('-')) return fail("removing keys (\"[-...]\") is not supported");
        // The first name must equal rootName_ ignoring case; a path without '\' is the root alone,
        // and the rest after it, with its leading '\', is split into the names below the root.
        std::string_view root = path.substr(0, path.find('\\'));
        if (!equalsNoCase(root, rootName_)) {
            return fail("key \"" + std::string(path) + "\" is not below " + std::string(rootName_));
        }
        std::vector<std::string_view> names = splitKeyPath(path.substr(root.size()));
        // The depth limit is checked before the hive is touched.
        if (names.size() > kMaxKeyDepth) return fail("key more than 512 levels deep");
        // Every following value line lands in this key until the next section.
        key_ = &hive_.obtain(names);
        return true;
    }

    bool parseValueLine(std::string_view rest) {
        // Values before the first section have no key to go in.
        if (!key_) return fail("value line without a key");
        std::string name;
        // '@' leaves name empty, the name of the key's default value; a quoted name goes through
        // parseQuoted, which moves rest past the closing quote.
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else if (!parseQuoted(rest, name, "value name")) {
            return false;
        }
        rest = trimLeft(rest);
        // Blanks are allowed on either side of '='.
        if (!rest.starts_with('=')) return fail("expected \"=\" after the value name");
        Value value;
        if (!parseData(trimLeft(rest.substr(1)), value)) return false;
        key_->setValue(name, std::move(value));
        return true;
    }

    // Reads a quoted text with its \\ and \" escapes; `rest` then starts after the closing quote.
    bool parseQuoted(std::string_view& rest, std::string& out, std::string_view what) {
        // Starts at 1 because rest[0] is the opening quote the caller saw. A backslash as the last
        // character is kept as text, and the loop then ends without a closing quote. For "a\"b" =
        // x, out becomes a"b and rest becomes " = x".
        for (size_t i = 1; i < rest.size(); ++i) {
            char c = rest[i];
            if (c == '"') {
                rest.remove_prefix(i + 1);
                return true;
            }
            if (c == '\\' && i + 1 < rest.size()) {
                c = rest[++i];
                if (c != '\\' && c != '"') {
                    return fail("unknown escape \"\\" + std::string(1, c) + "\" in the " +
                                std::string(what));
                }
            }
            out += c;
        }
        return fail("unterminated " + std::string(what));
    }

    bool parseData(std::string_view rest, Value& value) {
        if (rest.starts_with('"')) {
            std::string text;
            if (!parseQuoted(rest, text, "string")) return false;
            // Only blanks may follow the closing quote, so a ';' comment after the string is
            // refused as well.
            if (!trimLeft(rest).empty()) return fail("unexpected text after the string");
            // Value::string adds the terminating zero, so "abc" is stored as 4 bytes.
            value = Value::string(text);
            return true;
        }
        // Prefixes match in any case, so DWORD:0000000A is read too; the digits start after the 6
        // characters of "dword:", and "dword:a" gives 10.
        if (startsWithNoCase(rest, "dword:")) {
            uint32_t number = 0;
            if (!parseHexNumber(rest.substr(6), number)) {
                return fail("a dword needs 1 to 8 hex digits");
            }
            value = Value::dword(number);
            return true;
        }
        if (startsWithNoCase(rest, "hex:")) {
            value.type = ValueType::Binary;
            return parseHexBytes(rest.substr(4), value.data);
        }
        if (startsWithNoCase(rest, "hex(")) return parseTypedHex(rest, value);
        if (rest.starts_with('-')) return fail("removing values (\"=-\") is not supported");
        return fail("unknown value data; expected \"text\", dword:, hex: or hex(n):");
    }

    // hex(n):bytes, n being the value type in hex.
    bool parseTypedHex(std::string_view rest, Value& value) {
        // For "hex(7):00,00" the ')' is at 5, so the type digits are the single '7' from 4, the
        // ':' is at 6 and the bytes start at 7; the "hex(" prefix puts the ')' no earlier than 4.
        size_t close = rest.find(')');
        uint32_t type = 0;
        if (close == std::string_view::npos || !parseHexNumber(rest.substr(4, close - 4), type) ||
            rest.substr(close + 1, 1) != ":") {
            return fail("bad value type; expected hex(n): with n in hex");
        }
        // Any 32-bit type number is kept as it is, also one ValueType has no name for, so
        // formatRegFile writes back the same hex(n).
        value.type = static_cast<ValueType>(type);
        return parseHexBytes(rest.substr(close + 2), value.data);
    }

    // Comma-separated bytes; a trailing "\" continues them on the next line.
    bool parseHexBytes(std::string_view line, std::vector<uint8_t>& out) {
        // Each pass reads either a continuation or one byte of one or two hex digits: "a" gives
        // 0x0a and "1f" gives 0x1f, while "123" fails at the '3'. A trailing ',' before the line
        // end is accepted, and so is empty data.
        for (line = trimLeft(line); !line.empty(); line = trimLeft(line)) {
            if (line.front() == '\\') {
                if (!trimLeft(line.substr(1)).empty()) return fail("unexpected text after \"\\\"");
                // The continuation is read through nextLine, so pos_ and the line number advance,
                // run() later resumes after it, and an error names that line; the loop step then
                // drops its leading blanks.
                if (!nextLine(line)) return fail("hex data continues past the end of the file");
                line = trimRight(line);
                continue;
            }
            int high = hexDigit(line[0]);
            if (high < 0) return fail("bad hex byte");
            int low = line.size() > 1 ? hexDigit(line[1]) : -1;
            out.push_back(static_cast<uint8_t>(low < 0 ? high : high << 4 | low));
            line = trimLeft(line.substr(low < 0 ? 1 : 2));
            // After a byte only a ',', the line end or a '\' may follow.
            if (line.starts_with(',')) {
                line.remove_prefix(1);
            } else if (!line.empty() && line.front() != '\\') {
                return fail("expected \",\" between hex bytes");
            }
        }
        return true;
    }

    std::string_view text_;
    std::string_view rootName_;
    Hive& hive_;
    RegFileError& error_;
    size_t pos_ = 0;
    size_t lineNumber_ = 0;
    KeyNode* key_ = nullptr;  // the current section's key
};

// Escapes exactly the two characters parseQuoted accepts after a backslash, so the name a\b is
// written as "a\\b" and reads back unchanged.
void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
}

// The quoted form is used only when reading it back gives the same bytes.
bool fitsQuotedString(const Value& value) {
    const std::vector<uint8_t>& data = value.data;
    // Only String data ending in a zero byte qualifies, because that zero is dropped on writing
    // and restored by Value::string on reading. An inner zero would be written as a character, and
    // a '\n' or '\r' would split the line or be trimmed off it, so such data goes out as hex(1).
    if (value.type != ValueType::String || data.empty() || data.back() != 0) return false;
    return std::none_of(data.begin(), data.end() - 1,
                        [](uint8_t b) { return b == 0 || b == '\n' || b == '\r'; });
}

// lineStart is where the current output line begins, which is the value's name on the first line;
// no break is made before a line's first byte, so even a name longer than kLineWidth keeps one
// byte beside it.
void appendHexBytes(std::string& out, size_t lineStart, const std::vector<uint8_t>& data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    bool lineHasBytes = false;
    for (size_t i = 0; i < data.size(); ++i) {
        bool last = i + 1 == data.size();
        // Room for "xx," and the continuation "\".
        if (lineHasBytes && out.size() - lineStart + 4 > kLineWidth) {
            out += "\\\n  ";
            // lineStart points at the two-space indent, so the indent counts toward the width of
            // the new line.
            lineStart = out.size() - 2;
        }
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0xF];
        // No comma follows the last byte, so two bytes come out as 01,02.
        if (!last) out += ',';
        lineHasBytes = true;
    }
}

void appendValue(std::string& out, const NamedValue& named) {
    // Taken before the name, so the wrapping width counts the name and the '='.
    size_t lineStart = out.size();
    if (named.name.empty()) {
        out += '@';
    } else {
        appendQuoted(out, named.name);
    }
    out += '=';
    const Value& value = named.value;
    // "dword:" with 8 digits, or "hex(" with at most 8 digits and "):", fits in 32 bytes.
    char buffer[32];
    if (fitsQuotedString(value)) {
        auto text = reinterpret_cast<const char*>(value.data.data());
        appendQuoted(out, std::string_view(text, value.data.size() - 1));
    } else if (value.type == ValueType::Dword && value.data.size() == 4) {
        // A uint8_t promotes to int, so the top byte is cast first, keeping a byte of 0x80 or more
        // shifted by 24 from overflowing int; the bytes 0a 00 00 00 give 10, written as
        // dword:0000000a.
        uint32_t number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                          static_cast<uint32_t>(value.data[3]) << 24;
        std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
        out += buffer;
    } else {
        if (value.type == ValueType::Binary) {
            out += "hex:";
        } else {
            // Other types, including String data unfit for quoting, get hex(n) with n in lowercase
            // hex, for example hex(7): for MultiString.
            std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<uint32_t>(value.type));
            out += buffer;
        }
        appendHexBytes(out, lineStart, value.data);
    }
    out += '\n';
}

void appendSection(std::string& out, const KeyNode& key, const std::string& path) {
    out += '[';
    out += path;
    out += "]\n";
    // Values come in the key's own order, and each section ends with a blank line.
    for (const NamedValue& value : key.values()) appendValue(out, value);
    out += '\n';
}

void appendTree(std::string& out, const KeyNode& key, const std::string& path) {
    appendSection(out, key, path);
    // Each child's path is built from its parent's, so every name keeps the case stored in its
    // node.
    for (const KeyNode& sub : key.subKeys()) appendTree(out, sub, path + '\\' + sub.name());
}

}  // namespace

bool parseRegFile(std::string_view text, std::string_view rootName, Hive& out,
                  RegFileError& error) {
    // The Parser writes into out as it goes, so after a false return out holds whatever was built
    // before the failing line.
    return Parser(text, rootName, out, error).run();
}

std::string formatRegFile(const Hive& hive, std::string_view rootName) {
    std::string out;
    out += kRegFileHeader;
    out += "\n\n";
    out += kEncodingNote;
    out += "\n\n";
    const std::string root(rootName);
    // The root has no section of its own unless it holds values.
    if (!hive.root().values().empty()) appendSection(out, hive.root(), root);
    for (const KeyNode& sub : hive.root().subKeys()) appendTree(out, sub, root + '\\' + sub.name());
    return out;
}

}  // namespace platform::registry

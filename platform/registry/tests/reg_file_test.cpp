/*
 * Checks the text form of a hive. parseRegFile reads text into a Hive for a given root name, and
 * formatRegFile writes a Hive back out as text. The canonical sample must survive parsing and
 * formatting byte for byte, so it also fixes the exact output form. Other tests parse loose
 * hand-edited input and read back a hive built in memory. A parameterised suite feeds malformed
 * texts and checks the reported line number and part of the message.
 */
#include "platform/registry/reg_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry/tests/registry_root.h"

namespace platform::registry {
namespace {

// Root name passed to every parse and format call; every key header must start with exactly this
// name, as the 'other root' and 'root prefix' cases show.
constexpr std::string_view kLocalMachine = "HKEY_LOCAL_MACHINE";

// Every formatted file starts with this text, and formatting an empty hive yields nothing else, so
// both the canonical text and the empty-hive test build on it.
const std::string kHead =
    "Windows Registry Editor Version 5.00\n\n"
    "; hex(2) and hex(7) data hold UTF-8 text, not the UTF-16LE of Windows exports.\n\n";

// Every value type and form the writer produces, as it produces them.
const std::string kCanonical =
    kHead +
    "[HKEY_LOCAL_MACHINE]\n"
    "\"AtRoot\"=\"yes\"\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software]\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Orvanto]\n"
    "@=\"default value\"\n"
    "\"Path\"=\"C:\\\\Programme\\\\Orvanto \\\"5\\\"\"\n"
    "\"Empty\"=\"\"\n"
    "\"Oberfläche\"=\"grüße\"\n"
    "\"Count\"=dword:0000000a\n"
    "\"Max\"=dword:ffffffff\n"
    "\"Bytes\"=hex:01,02,ff\n"
    "\"NoBytes\"=hex:\n"
    "\"Expand\"=hex(2):25,54,45,4d,50,25,00\n"
    "\"Multi\"=hex(7):61,00,62,00,00\n"
    "\"Nothing\"=hex(0):\n"
    "\"TwoLines\"=hex(1):61,0a,62,00\n"
    "\"ShortDword\"=hex(4):01,02\n"
    "\"Qword\"=hex(b):01,00,00,00,00,00,00,00\n"
    "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
    "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,\\\n"
    "  2f,30,31,32,33,34,35,36,37,38,39,3a,3b\n"
    "\"Quote\\\"d \\\\name\"=\"x\"\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Orvanto\\Empty key]\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Zeta]\n"
    "\n";

// On failure this records a test failure with the reported line and message, but it still returns
// whatever the hive holds, so the caller goes on with a possibly partial hive.
Hive parse(std::string_view text) {
    Hive hive;
    RegFileError error;
    EXPECT_TRUE(parseRegFile(text, kLocalMachine, hive, error))
        << "line " << error.line << ": " << error.message;
    return hive;
}

// Builds a Value straight from a type and bytes, for data the typed factories don't produce, such
// as a multi-string or a two-byte dword.
Value raw(ValueType type, std::vector<uint8_t> data) { return Value{type, std::move(data)}; }

// Formatting the parsed canonical text must give it back exactly, which pins the order of keys and
// values, dwords padded to eight digits and the wrapping of long hex lines.
TEST(RegFile, CanonicalTextRoundTripsExactly) {
    EXPECT_EQ(formatRegFile(parse(kCanonical), kLocalMachine), kCanonical);
}

TEST(RegFile, ReadsEveryValueType) {
    Hive hive = parse(kCanonical);
    // find takes the path components below the root, not a backslash-joined string.
    const KeyNode* key = hive.find({"Software", "Orvanto"});
    ASSERT_NE(key, nullptr);
    std::vector<uint8_t> longData;
    // Sixty bytes, 0 through 59 (0x3b), matching the three physical lines of 'Long' in the
    // canonical text.
    for (uint8_t b = 0; b < 60; ++b) longData.push_back(b);
    // Listed in file order, because values keep the order they were read in, and the default '@'
    // has the empty name. hex(2) bytes 25,54,45,4d,50,25,00 equal Value::string("%TEMP%",
    // ExpandString), whose data ends in a zero. hex(1) turns into a plain string, and hex(b) keeps
    // its bare type number 11.
    const std::vector<std::pair<std::string, Value>> expected = {
        {"", Value::string("default value")},
        {"Path", Value::string("C:\\Programme\\Orvanto \"5\"")},
        {"Empty", Value::string("")},
        {"Oberfläche", Value::string("grüße")},
        {"Count", Value::dword(10)},
        {"Max", Value::dword(0xffffffff)},
        {"Bytes", Value::binary({1, 2, 0xff})},
        {"NoBytes", Value::binary({})},
        {"Expand", Value::string("%TEMP%", ValueType::ExpandString)},
        {"Multi", raw(ValueType::MultiString, {'a', 0, 'b', 0, 0})},
        {"Nothing", raw(ValueType::None, {})},
        {"TwoLines", Value::string("a\nb")},
        {"ShortDword", raw(ValueType::Dword, {1, 2})},
        {"Qword", raw(static_cast<ValueType>(11), {1, 0, 0, 0, 0, 0, 0, 0})},
        {"Long", Value::binary(longData)},
        {"Quote\"d \\name", Value::string("x")},
    };
    // Sizes are compared first so that the indexing in the loop below stays in range.
    ASSERT_EQ(key->values().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(key->values()[i].name, expected[i].first);
        EXPECT_EQ(key->values()[i].value, expected[i].second) << expected[i].first;
    }
    // Only 'Empty key' sits below this key; Zeta is a child of Software, not of this key.
    ASSERT_EQ(key->subKeys().size(), 1u);
    EXPECT_EQ(key->subKeys()[0].name(), "Empty key");
    // Values under the header that holds the bare root name land on the hive root itself.
    EXPECT_EQ(*hive.root().findValue("AtRoot"), Value::string("yes"));
}

// A hive built in memory with awkward names and data is formatted and parsed again. The values
// must come back equal, and a second formatting must reproduce the text.
TEST(RegFile, WrittenHiveReadsBackTheSame) {
    Hive hive;
    KeyNode& key = hive.obtain({"A", "B"});
    // Both the name and the data are full of backslashes and quotes that the quoted form has to
    // escape.
    key.setValue("Back\\slash \"q\"", Value::string("\\\"\\\\\""));
    // This value and the next two hold an embedded zero, no terminating zero and a carriage
    // return. The test only demands that whatever form the writer picks returns the same type and
    // bytes.
    key.setValue("Zero inside", Value::string(std::string_view("a\0b", 3)));
    key.setValue("No terminator", raw(ValueType::String, {'a', 'b'}));
    key.setValue("CR", Value::string("a\rb"));
    std::vector<uint8_t> big;
    // 1000 bytes of i*7 cut to 8 bits, enough to need many wrapped continuation lines.
    for (int i = 0; i < 1000; ++i) big.push_back(static_cast<uint8_t>(i * 7));
    key.setValue("Big", Value::binary(big));
    hive.obtain({"A", "C"});  // may move B: look it up again below
    // This serves as the expected side of the comparison; the hive gets no further changes, so the
    // reference stays valid.
    const KeyNode& written = *hive.find({"A", "B"});

    std::string text = formatRegFile(hive, kLocalMachine);
    Hive back = parse(text);
    const KeyNode* readKey = back.find({"A", "B"});
    ASSERT_NE(readKey, nullptr);
    // Five values were set; any other count means a value was lost or split on the way through the
    // text.
    ASSERT_EQ(readKey->values().size(), 5u);
    for (size_t i = 0; i < written.values().size(); ++i) {
        EXPECT_EQ(readKey->values()[i].name, written.values()[i].name);
        EXPECT_EQ(readKey->values()[i].value, written.values()[i].value)
            << written.values()[i].name;
    }
    EXPECT_NE(back.find({"A", "C"}), nullptr);
    // The second formatting must match the first, so the form chosen for each value is stable.
    EXPECT_EQ(formatRegFile(back, kLocalMachine), text);

    // Long hex data wraps: no line beyond 80 columns, continuations indented by two spaces.
    std::istringstream lines(text);
    // True when the previous line ended in a backslash, meaning the current line continues it.
    bool continued = false;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        if (continued) {
            EXPECT_TRUE(line.starts_with("  ")) << line;
        }
        continued = line.ends_with('\\');
    }
}

// The input carries a UTF-8 byte order mark, CRLF line ends, a comment, and spaces around brackets
// and '='. It also has lower-case root and type words, empty path parts and a tab-indented
// continuation. All of this must be accepted.
TEST(RegFile, AcceptsHandEditedText) {
    Hive hive = parse(
        "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
        "\r\n"
        "; a comment\r\n"
        "  [hkey_local_machine\\Software\\\\Orvanto\\]  \r\n"
        "\"Count\" = DWORD:A\r\n"
        "@ = \"x\"\r\n"
        "\"Bytes\"=HEX:0A, Ff\r\n"
        "\"Cont\"=hex:01,\\\r\n"
        "\t02\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\orvanto]\r\n"
        "\"count\"=dword:0000000b\r\n"
        "[HKEY_LOCAL_MACHINE\\..\\.]");
    // Lookup ignores case; the second header names the same key in a different case.
    const KeyNode* key = hive.find({"software", "ORVANTO"});
    ASSERT_NE(key, nullptr);
    // There are two root children, Software and '..', because dot names are kept as literal names
    // rather than used to move up or stay in place.
    ASSERT_EQ(hive.root().subKeys().size(), 2u);
    // The first spelling met is the one stored.
    EXPECT_EQ(hive.root().subKeys()[0].name(), "Software");
    EXPECT_EQ(hive.root().subKeys()[0].subKeys().size(), 1u);
    // Four values, not five: 'count' replaces 'Count', keeps the first spelling and position, and
    // takes the new data.
    ASSERT_EQ(key->values().size(), 4u);
    EXPECT_EQ(key->values()[0].name, "Count");
    // dword:0000000b, which is 11, overwrote the earlier DWORD:A, which is 10.
    EXPECT_EQ(key->values()[0].value, Value::dword(11));
    EXPECT_EQ(*key->findValue(""), Value::string("x"));
    EXPECT_EQ(*key->findValue("Bytes"), Value::binary({0x0a, 0xff}));
    EXPECT_EQ(*key->findValue("Cont"), Value::binary({1, 2}));
    EXPECT_NE(hive.find({"..", "."}), nullptr);
}

// Empty or blank-only input parses to an empty hive with no header required, yet formatting an
// empty hive still writes the header.
TEST(RegFile, EmptyTextIsAnEmptyHive) {
    for (std::string_view text : {"", " \r\n\n"}) {
        Hive hive = parse(text);
        EXPECT_TRUE(hive.root().subKeys().empty());
        EXPECT_TRUE(hive.root().values().empty());
    }
    EXPECT_EQ(formatRegFile(Hive(), kLocalMachine), kHead);
}

// One malformed input: a label that becomes the test name, the text, the expected 1-based error
// line, and a fragment the message must contain.
struct BadCase {
    const char* what;
    std::string text;
    size_t line;
    const char* message;
};

class RegFileBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(RegFileBad, ReportsLineAndReason) {
    const BadCase& bad = GetParam();
    Hive hive;
    RegFileError error;
    EXPECT_FALSE(parseRegFile(bad.text, kLocalMachine, hive, error));
    EXPECT_EQ(error.line, bad.line);
    // Only a substring is checked, so messages may carry more detail.
    EXPECT_NE(error.message.find(bad.message), std::string::npos) << error.message;
}

const std::string kKey = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\A]\n";

// A key path 513 levels deep, one more than the 512 named in the expected message.
std::string deepKey() {
    std::string path = "HKEY_LOCAL_MACHINE";
    for (int i = 0; i < 513; ++i) path += "\\k";
    return kKey + "[" + path + "]\n";
}

// Line numbers count the header and blank lines. 'other root' fails at 5 because of the extra
// blank line, and 'crlf' at 5 shows that CR LF counts as one line end. 'bad continuation' reports
// 6, the physical line holding zz, not the line where the value starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegFileBad,
    ::testing::Values(
        BadCase{"header", "Windows Registry Editor Version 4.00\n", 1, "first line"},
        BadCase{"no header", "[HKEY_LOCAL_MACHINE\\A]\n", 1, "first line"},
        BadCase{"orphan", "Windows Registry Editor Version 5.00\n\n\"A\"=\"b\"\n", 3,
                "value line without a key"},
        BadCase{"other root", kKey + "\n[HKEY_CURRENT_USER\\Software]\n", 5,
                "not below HKEY_LOCAL_MACHINE"},
        BadCase{"root prefix", kKey + "[HKEY_LOCAL_MACHINEX\\A]\n", 4, "not below"},
        BadCase{"unclosed key", kKey + "[HKEY_LOCAL_MACHINE\\B\n", 4, "closing \"]\""},
        BadCase{"remove key", kKey + "[-HKEY_LOCAL_MACHINE\\B]\n", 4, "not supported"},
        BadCase{"remove value", kKey + "\"A\"=-\n", 4, "not supported"},
        BadCase{"garbage", kKey + "\"A\"=\"b\"\nhello\n", 5, "unrecognised line"},
        BadCase{"unterminated string", kKey + "\"A\"=\"abc\n", 4, "unterminated string"},
        BadCase{"unterminated name", kKey + "\"A=\"abc\"\n", 4, "expected \"=\""},
        BadCase{"unknown escape", kKey + "\"A\"=\"a\\nb\"\n", 4, "unknown escape \"\\n\""},
        BadCase{"after string", kKey + "\"A\"=\"b\" c\n", 4, "after the string"},
        BadCase{"no equals", kKey + "\"A\" \"b\"\n", 4, "expected \"=\""},
        BadCase{"long dword", kKey + "\"A\"=dword:123456789\n", 4, "dword"},
        BadCase{"bad dword", kKey + "\"A\"=dword:xyz\n", 4, "dword"},
        BadCase{"bad type", kKey + "\"A\"=hex(zz):00\n", 4, "hex(n)"},
        BadCase{"unknown data", kKey + "\"A\"=qword:1\n", 4, "unknown value data"},
        BadCase{"bad byte", kKey + "\"A\"=hex:01,zz\n", 4, "bad hex byte"},
        BadCase{"three digits", kKey + "\"A\"=hex:012\n", 4, "expected \",\""},
        BadCase{"no comma", kKey + "\"A\"=hex:01 02\n", 4, "expected \",\""},
        BadCase{"after backslash", kKey + "\"A\"=hex:01,\\ 02\n", 4, "after \"\\\""},
        BadCase{"bad continuation", kKey + "\"A\"=hex:01,\\\n  02,\\\n  zz\n", 6, "bad hex byte"},
        BadCase{"continues past end", kKey + "\"A\"=hex:01,\\\n", 4, "past the end"},
        BadCase{"crlf",
                "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE]\r\n"
                "\"A\"=dword:1\r\nx\r\n",
                5, "unrecognised line"},
        BadCase{"too deep", deepKey(), 4, "512 levels"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so any other character becomes
        // '_'; for example, "no header" becomes no_header.
        std::string name = info.param.what;
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
}  // namespace platform::registry

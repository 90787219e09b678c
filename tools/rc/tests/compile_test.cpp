// Scripts compiled in memory and read back with the platform's table reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources/payloads.h"
#include "platform/resources/resource_table.h"
#include "tools/rc/compiler.h"
#include "tools/rc/tests/memory_files.h"

namespace rc {
namespace {

namespace res = platform::resources;
using testing::bmpFile;
using testing::icoFile;
using testing::MemoryFiles;

// What compileText produced, including the raw table bytes and the list of files read, kept beside
// the table parsed back from those bytes.
struct Compiled {
    Compilation compilation;
    res::ResourceTable table;
};

// Compiles "dir/main.rc" from `files`; fails the test on an error.
Compiled compile(const MemoryFiles& files, const std::string& script,
                 const CompileOptions& options = {}) {
    Compiled out;
    Diagnostic error;
    // The script is named dir/main.rc, so its includes and pictures are looked up relative to dir/
    // in `files`.
    bool ok = compileText("dir/main.rc", script, options, files.reader(), out.compilation, error);
    EXPECT_TRUE(ok) << error.text();
    // If the bytes do not parse, the test fails but a default table is returned, so the lookups
    // that follow report their own failures.
    auto table = res::ResourceTable::fromBytes(out.compilation.table);
    EXPECT_TRUE(table);
    if (table) out.table = *table;
    return out;
}

// Looks up string `id`; a missing one fails the test, names the id and yields an empty text.
std::string text(const Compiled& compiled, uint32_t id) {
    std::string value;
    EXPECT_TRUE(compiled.table.loadString(id, value)) << id;
    return value;
}

// Texts stay UTF-8 as written; a backslash-quote and a doubled quote both give a quote, adjacent
// strings are joined whether L-prefixed or not, and a backslash before a letter that is no escape
// stays in the text.
TEST(Compile, TextsKeepUtf8AndTheRcEscapes) {
    auto compiled = compile(MemoryFiles(), R"(STRINGTABLE
BEGIN
    1 "Grüße, Öl, Maß"
    2 "quote \" and "" doubled"
    3 "line\nnext\ttab\\back\x41\101\x20AC"
    4 L"wide" " and " "joined"
    5 "C:\Programme\Tamsuite"
END
)");
    EXPECT_EQ(text(compiled, 1), "Grüße, Öl, Maß");
    EXPECT_EQ(text(compiled, 2), "quote \" and \" doubled");
    // \x41 and the octal \101 both give 'A', and \x20AC reads four hex digits and is stored as the
    // UTF-8 of U+20AC.
    EXPECT_EQ(text(compiled, 3), "line\nnext\ttab\\backAA€");
    EXPECT_EQ(text(compiled, 4), "wide and joined");
    EXPECT_EQ(text(compiled, 5), "C:\\Programme\\Tamsuite");  // no escapes: kept as written
}

// Only directives count in an included header: the struct line is skipped, and NEXT expands to
// (BASE + 1) = 101 with its trailing // comment dropped.
TEST(Compile, PreprocessorDefinesIncludesAndConditions) {
    MemoryFiles files;
    files.add("dir/ids.h",
              "#pragma once\n"
              "#define BASE 100\n"
              "#define NEXT (BASE + 1)  // comment\n"
              "#define TITLE \"Titel\"\n"
              "struct NotForRc { int x; char c = 'q'; };\n"
              "#ifndef IDC_STATIC\n#define IDC_STATIC (-1)\n#endif\n");
    // windows.h and afxres.h are not in `files`, yet the compile succeeds and neither appears
    // among the inputs, so these two names are accepted without being read.
    auto compiled = compile(files, R"(#include <windows.h>
#include "afxres.h"
#include "ids.h"
#define FEATURE 3
STRINGTABLE { BASE TITLE }
#if defined(FEATURE) && FEATURE > 2
STRINGTABLE { NEXT "on" }
#elif 1
STRINGTABLE { NEXT "elif" }
#else
STRINGTABLE { NEXT "off" }
#endif
#ifdef APSTUDIO_INVOKED
this is left out, whatever it says: 'x' @
#endif
#undef FEATURE
#ifndef FEATURE
STRINGTABLE { 102 "undefined" }
#endif
#if RC_INVOKED
STRINGTABLE { 103 "rc" }
#endif
)");
    // The #if branch wins over #elif 1, the APSTUDIO_INVOKED block is skipped although its text
    // would not parse, and RC_INVOKED counts as defined and non-zero.
    EXPECT_EQ(text(compiled, 100), "Titel");
    EXPECT_EQ(text(compiled, 101), "on");
    EXPECT_EQ(text(compiled, 102), "undefined");
    EXPECT_EQ(text(compiled, 103), "rc");
    // Inputs list the files actually read, the script first, in reading order.
    EXPECT_EQ(compiled.compilation.inputs, (std::vector<std::string>{"dir/main.rc", "dir/ids.h"}));
}

// A picture is first sought beside the script (dir/), then in each search folder in turn: b.bmp is
// not in 'elsewhere' and is found as gen/b.bmp, with the trailing slash not doubled.
TEST(Compile, PicturesBesideTheScriptThenInTheSearchFolders) {
    MemoryFiles files;
    files.add("dir/pics/a.bmp", bmpFile(2, 0x123456))
        .add("gen/b.bmp", bmpFile(3, 0xABCDEF))
        .add("gen/c.ico", icoFile(0x00FF00))
        .add("dir/pics/ids.h", "#define IDB_A 7\n");
    CompileOptions options;
    options.searchFolders = {"elsewhere", "gen/"};
    // The escaped backslash in pics\\a.bmp leaves one backslash, which is taken as a path
    // separator since the input is recorded as dir/pics/a.bmp; MOVEABLE and PURE are accepted.
    auto compiled = compile(files, R"(#include "pics/ids.h"
IDB_A BITMAP "pics\\a.bmp"
b BITMAP MOVEABLE PURE "b.bmp"
c ICON "c.ico"
)",
                            options);
    auto a = compiled.table.loadBitmap(7);
    ASSERT_TRUE(a);
    // Two pixels of 0x123456 come back with 0xFF as their top byte.
    EXPECT_EQ(a->pixels, (std::vector<uint32_t>{0xFF123456, 0xFF123456}));
    // The name b is looked up as "B", since names are stored upper-case.
    auto b = compiled.table.loadBitmap("B");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 3);
    EXPECT_EQ(b->at(2, 0), 0xFFABCDEFu);
    // The icon holds a single 1 x 1 image, and asking with 16 still returns it.
    auto c = compiled.table.loadIcon("C", 16);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pixels, std::vector<uint32_t>{0xFF00FF00});
    EXPECT_EQ(compiled.compilation.inputs,
              (std::vector<std::string>{"dir/main.rc", "dir/pics/ids.h", "dir/pics/a.bmp",
                                        "gen/b.bmp", "gen/c.ico"}));
}

// Each control kind adds its own default bits to kChildVisible, styles written after the
// coordinates are ORed in, and NOT clears a bit even from the defaults: the last control's
// 0x40000000 is kChildVisible without the 0x10000000 that NOT WS_VISIBLE removed.
TEST(Compile, ControlsTakeTheirDefaultStylesAndNotRemovesBits) {
    auto compiled = compile(MemoryFiles(), R"(
1 DIALOG 0, 0, 100, 50
{
    CTEXT "c", 10, 0, 0, 10, 10, NOT WS_GROUP | SS_NOPREFIX
    RTEXT "r", 11, 0, 0, 10, 10
    GROUPBOX "g", 12, 0, 0, 10, 10
    CHECKBOX "b", 13, 0, 0, 10, 10
    AUTORADIOBUTTON "o", 14, 0, 0, 10, 10, WS_GROUP
    LISTBOX 15, 0, 0, 10, 10, LBS_SORT | WS_VSCROLL
    COMBOBOX 16, 0, 0, 10, 10, CBS_DROPDOWNLIST
    CONTROL "p", 17, BUTTON, BS_OWNERDRAW | NOT WS_VISIBLE, 0, 0, 10, 10, WS_EX_STATICEDGE
}
)");
    auto dialog = compiled.table.loadDialog(1);
    ASSERT_TRUE(dialog);
    // Without STYLE a dialog is a bordered pop-up with a system menu, and without FONT it
    // carries none.
    EXPECT_EQ(dialog->style, 0x80880000u);
    EXPECT_EQ(dialog->fontFace, "");
    // Expected class name and full style word for each control, in the order the script writes
    // them.
    constexpr uint32_t kChildVisible = 0x50000000;
    struct Expected {
        const char* className;
        uint32_t style;
    } expected[] = {
        {"STATIC", kChildVisible | 0x81},
        {"STATIC", kChildVisible | 0x00020000 | 2},
        {"BUTTON", kChildVisible | 7},
        {"BUTTON", kChildVisible | 0x00010000 | 2},
        {"BUTTON", kChildVisible | 0x00030000 | 9},
        {"LISTBOX", kChildVisible | 0x00800000 | 0x00200000 | 3},
        {"COMBOBOX", kChildVisible | 0x00010000 | 3},
        {"BUTTON", 0x40000000 | 0xB},
    };
    // The controls keep their number and their script order.
    ASSERT_EQ(dialog->controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(dialog->controls[i].className, expected[i].className) << i;
        EXPECT_EQ(dialog->controls[i].style, expected[i].style) << i;
    }
    // The CONTROL form takes an extended style after its coordinates.
    EXPECT_EQ(dialog->controls[7].exStyle, 0x00020000u);
}

// Bare names are upper-cased, quoted names too with their space kept, and a parenthesised
// expression becomes the number 242; the listing puts the number first, then the names.
TEST(Compile, NamesAreUpperCaseAndNumbersStayNumbers) {
    MemoryFiles files;
    files.add("dir/x.bmp", bmpFile(1, 0));
    auto compiled = compile(files,
                            "bg_Menu BITMAP \"x.bmp\"\n\"Quoted Name\" BITMAP \"x.bmp\"\n"
                            "(200 + 42) BITMAP \"x.bmp\"\n");
    std::vector<std::string> ids;
    // describe() quotes names and prints numbers bare.
    for (const auto& info : compiled.table.list()) ids.push_back(info.id.describe());
    EXPECT_EQ(ids, (std::vector<std::string>{"242", "\"BG_MENU\"", "\"QUOTED NAME\""}));
}

// A script that must fail, with the complete expected message, file and line included.
struct BadScript {
    const char* script;
    const char* error;
};

class CompileErrors : public ::testing::TestWithParam<BadScript> {};

// A case is named after its message, without the place: "string is not closed" becomes
// StringIsNotClosed.
std::string messageName(const ::testing::TestParamInfo<BadScript>& info) {
    // The names become GoogleTest parameter names, which must be unique, so every message in the
    // table has to reduce to a distinct name.
    std::string message = info.param.error;
    // The place is cut by finding the first ': ' after '.rc:', or from the start when the message
    // names another file: "dir/main.rc:3: string is not closed" has '.rc:' at 8 and ': ' at 13, so
    // 15 characters go and "string is not closed" remains.
    const size_t line = message.find(".rc:");
    const size_t place = message.find(": ", line == std::string::npos ? 0 : line);
    if (place != std::string::npos) message.erase(0, place + 2);
    std::string name;
    bool wordStart = true;
    // Letters and digits are kept, a lowercase letter that starts a word is raised by subtracting
    // 32 (ASCII), and every other character is dropped and starts a new word: "'dir/bad.bmp': not
    // a BMP file" becomes DirBadBmpNotABMPFile.
    for (char c : message) {
        const bool letter =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (letter) name += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        wordStart = !letter;
    }
    return name;
}

// Every error names the file and line where the script went wrong.
TEST_P(CompileErrors, NameFileAndLine) {
    // The files the failing scripts reach: a picture that parses, a file that is not a BMP, the
    // icon the PNG case reads, a header that leaves an #if open, a script with its own error, and
    // a script that includes itself.
    MemoryFiles files;
    files.add("dir/x.bmp", bmpFile(1, 0))
        .add("dir/bad.bmp", "not a picture")
        .add("dir/png.ico", std::string("\0\0\1\0\1\0\1\1\0\0\1\0\40\0\x10\0\0\0\26\0\0\0", 22) +
                                "\x89PNG\r\n\x1a\n........")
        .add("dir/open.h", "#define A 1\n#if A\n")
        .add("dir/part.rc", "STRINGTABLE\nBEGIN\n  1 missing_quotes\nEND\n")
        .add("dir/self.rc", "#include \"self.rc\"\n");
    Compilation compilation;
    Diagnostic error;
    // Empty options and a fresh Compilation for each case; the whole message, place included, must
    // match.
    EXPECT_FALSE(
        compileText("dir/main.rc", GetParam().script, {}, files.reader(), compilation, error));
    EXPECT_EQ(error.text(), GetParam().error);
}

// Each case is named by messageName after its expected message.
INSTANTIATE_TEST_SUITE_P(
    Table, CompileErrors,
    ::testing::Values(
        BadScript{"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n",
                  "dir/main.rc:4: string 1 is defined twice (first at dir/main.rc:3)"},
        BadScript{"STRINGTABLE\nBEGIN\n 1 \"open\nEND\n", "dir/main.rc:3: string is not closed"},
        BadScript{"STRINGTABLE { 1 \"\xC4pfel\" }",
                  "dir/main.rc:1: text is not valid UTF-8 (scripts are UTF-8)"},
        BadScript{"STRINGTABLE { 70000 \"x\" }",
                  "dir/main.rc:1: string id 70000 out of range (0 to 65535)"},
        BadScript{"1 DIALOGEX 0, 0, 10, 10\nSTYLE WS_CHILD | WS_BOGUS\nBEGIN\nEND\n",
                  "dir/main.rc:2: unknown name 'WS_BOGUS'"},
        BadScript{"1 DIALOGEX 0, 0, 10\nBEGIN\nEND\n",
                  "dir/main.rc:2: expected ',', found 'BEGIN'"},
        BadScript{"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 40000, 8\nEND\n",
                  "dir/main.rc:3: coordinate 40000 out of range (-32768 to 32767)"},
        BadScript{"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  SLIDER 1, 0, 0, 4, 8\nEND\n",
                  "dir/main.rc:3: expected a control or END, found 'SLIDER'"},
        BadScript{"\n1 BITMAP \"nope.bmp\"\n",
                  "dir/main.rc:2: cannot open picture file 'nope.bmp': No such file or directory"},
        BadScript{"1 BITMAP \"bad.bmp\"\n", "dir/main.rc:1: 'dir/bad.bmp': not a BMP file"},
        BadScript{"1 ICON \"png.ico\"\n",
                  "dir/main.rc:1: 'dir/png.ico': icon image 1 is PNG-compressed; only BMP images "
                  "are supported"},
        BadScript{"a BITMAP \"x.bmp\"\nA BITMAP \"x.bmp\"\n",
                  "dir/main.rc:2: BITMAP \"A\" is defined twice (first at dir/main.rc:1)"},
        BadScript{"70000 BITMAP \"x.bmp\"\n",
                  "dir/main.rc:1: resource number 70000 out of range (0 to 65535)"},
        BadScript{"1 RCDATA \"x.bin\"\n", "dir/main.rc:1: unknown resource kind 'RCDATA'"},
        BadScript{"1 MENU\nBEGIN\n  POPUP \"&Leer\"\n  BEGIN\n  END\nEND\n",
                  "dir/main.rc:3: POPUP \"&Leer\" has no items"},
        BadScript{"1 MENU\nBEGIN\n  MENUITEM \"a\", 1, BOLD\nEND\n",
                  "dir/main.rc:3: expected a menu option, found 'BOLD'"},
        BadScript{"1 MENU\nBEGIN\n  MENUITEM \"a\", 1\n",
                  "dir/main.rc:4: expected MENUITEM, POPUP or END, found the end of the file"},
        BadScript{"1 ACCELERATORS\nBEGIN\n  \"^1\", 5\nEND\n",
                  "dir/main.rc:3: \"^X\" needs a letter"},
        BadScript{"1 ACCELERATORS\nBEGIN\n  \"a\", 5, SHIFT\nEND\n",
                  "dir/main.rc:3: SHIFT and CONTROL need VIRTKEY"},
        BadScript{"1 ACCELERATORS\nBEGIN\n  \"ab\", 5\nEND\n",
                  "dir/main.rc:3: an accelerator key is one character"},
        BadScript{"#include \"open.h\"\n", "dir/open.h:2: #if has no #endif"},
        BadScript{"#include \"part.rc\"\n",
                  "dir/part.rc:3: expected a text in quotes, found 'missing_quotes'"},
        BadScript{"#include \"missing.h\"\n",
                  "dir/main.rc:1: cannot open include file 'missing.h': No such file or directory"},
        BadScript{"#include \"self.rc\"\n", "dir/self.rc:1: #include nests too deeply"},
        BadScript{"#define ID(x) x\n", "dir/main.rc:1: macros with arguments are not supported"},
        BadScript{"#endif\n", "dir/main.rc:1: #endif without #if"},
        BadScript{"#if 1\n#else\n#elif 2\n#endif\n", "dir/main.rc:3: #elif after #else"},
        BadScript{"#error no resources for this target\n",
                  "dir/main.rc:1: #error no resources for this target"},
        BadScript{"#warn x\n", "dir/main.rc:1: unknown directive '#warn'"},
        BadScript{"/* never closed\n\n", "dir/main.rc:1: comment is not closed"},
        BadScript{"STRINGTABLE { 1 / 0 \"x\" }", "dir/main.rc:1: division by zero"},
        BadScript{"STRINGTABLE { 0x1G \"x\" }", "dir/main.rc:1: bad number '0x1G'"},
        BadScript{"STRINGTABLE { 1 @ }", "dir/main.rc:1: unexpected character '@'"},
        BadScript{
            "BEGIN",
            "dir/main.rc:1: expected a resource kind after \"BEGIN\", found the end of the file"}),
    messageName);

// Menus and dialogs store their texts zero-terminated and take a text beginning with U+FFFF
// for a number: such texts are refused where they are written, raw or escaped.
TEST(CompileStorage, TextsTheTemplatesCannotHoldAreErrors) {
    // A raw NUL has to be spliced in as a std::string, since a string literal converted to
    // std::string ends at its first NUL; the cases written \\0 use the script's escape instead.
    const std::string nul(1, '\0');
    const std::string dialog = "1 DIALOGEX 0, 0, 10, 10\n";
    // The U+FFFF bytes sit in their own literal because a hex escape would otherwise swallow the C
    // of "Cls" as one more hex digit.
    struct Case {
        std::string script;
        std::string error;
    } cases[] = {
        {"1 MENU\nBEGIN\n  MENUITEM \"a" + nul + "b\", 1\nEND\n",
         "dir/main.rc:3: a menu text cannot hold a NUL character"},
        {"1 MENU\nBEGIN\n  MENUITEM \"a\\0b\", 1\nEND\n",
         "dir/main.rc:3: a menu text cannot hold a NUL character"},
        {"1 MENU\nBEGIN\n  POPUP \"p\" \"\\0\"\n  BEGIN\n    MENUITEM \"a\", 1\n  END\nEND\n",
         "dir/main.rc:3: a menu text cannot hold a NUL character"},
        {dialog + "CAPTION \"Ti\\0tel\"\nBEGIN\nEND\n",
         "dir/main.rc:2: a dialog caption cannot hold a NUL character"},
        {dialog + "FONT 8, \"Sans" + nul + "\"\nBEGIN\nEND\n",
         "dir/main.rc:2: a font name cannot hold a NUL character"},
        {dialog + "MENU \"m\\0\"\nBEGIN\nEND\n",
         "dir/main.rc:2: a dialog menu cannot hold a NUL character"},
        {dialog + "BEGIN\n  LTEXT \"a\\0b\", 1, 0, 0, 4, 8\nEND\n",
         "dir/main.rc:3: a control text cannot hold a NUL character"},
        {dialog + "BEGIN\n  CONTROL \"a" + nul + "\", 1, \"Cls\", 0, 0, 0, 4, 8\nEND\n",
         "dir/main.rc:3: a control text cannot hold a NUL character"},
        {dialog + "BEGIN\n  CONTROL \"\", 1, \"C\\0ls\", 0, 0, 0, 4, 8\nEND\n",
         "dir/main.rc:3: a control class cannot hold a NUL character"},
        {dialog + "BEGIN\n  CONTROL \"\", 1, \"\xEF\xBF\xBF"
                  "Cls\", 0, 0, 0, 4, 8\nEND\n",
         "dir/main.rc:3: a control class cannot begin with U+FFFF"},
        {dialog + "BEGIN\n  LTEXT \"\xEF\xBF\xBFx\", 1, 0, 0, 4, 8\nEND\n",
         "dir/main.rc:3: a control text cannot begin with U+FFFF"},
    };
    // Each case compiles alone with no files to read, so the error must come from the text itself.
    for (const auto& c : cases) {
        Compilation compilation;
        Diagnostic error;
        EXPECT_FALSE(
            compileText("dir/main.rc", c.script, {}, MemoryFiles().reader(), compilation, error))
            << c.error;
        EXPECT_EQ(error.text(), c.error);
    }
}

// Texts of the string table are counted, not terminated: a NUL is stored inside them (and a
// text loaded into a buffer ends there).
TEST(CompileStorage, StringTableTextsKeepANul) {
    // The script's \0 escape puts a NUL inside string 1.
    auto compiled = compile(MemoryFiles(), "STRINGTABLE { 1 \"a\\0b\" }");
    auto block = compiled.table.find(res::Type::String, res::ResourceId(uint16_t{1}));
    ASSERT_TRUE(block);
    // The stored text keeps all three UTF-16 units with the NUL in the middle, while loadString
    // into std::string yields only "a".
    EXPECT_EQ(res::stringInBlock(*block, 1), std::u16string(u"a\0b", 3));
    EXPECT_EQ(text(compiled, 1), "a");
}

// Three scripts that would need unbounded recursion or memory without limits: 5000 nested
// parentheses, 50 nested POPUPs, and macros that double at each level.
TEST(CompileLimits, HostileNestingIsAnErrorNotACrash) {
    std::string deep =
        "STRINGTABLE { " + std::string(5000, '(') + "1" + std::string(5000, ')') + " \"x\" }";
    std::string menu = "1 MENU\n";
    // The script's first line is "1 MENU" and each following line opens one more level; the error
    // names the eleventh line, the tenth of these.
    for (int i = 0; i < 50; ++i) menu += "BEGIN POPUP \"p\"\n";
    std::string macros = "#define M0 x x\n";
    // M0 is two tokens and each Mi is two copies of the one before, so M39 would expand to 2^40
    // copies of x; the 40 defines fill the first 40 lines and the use sits on the 41st.
    for (int i = 1; i < 40; ++i) {
        macros += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " M" +
                  std::to_string(i - 1) + "\n";
    }
    macros += "M39 BITMAP \"x.bmp\"\n";
    struct Case {
        std::string script;
        std::string error;
    } cases[] = {
        {deep, "dir/main.rc:1: expression nests too deeply"},
        {menu, "dir/main.rc:11: menus nest too deeply"},
        {macros, "dir/main.rc:41: macro expansion of 'M39' is too large"},
    };
    for (const auto& c : cases) {
        Compilation compilation;
        Diagnostic error;
        EXPECT_FALSE(
            compileText("dir/main.rc", c.script, {}, MemoryFiles().reader(), compilation, error));
        EXPECT_EQ(error.text(), c.error);
    }
}

}  // namespace
}  // namespace rc

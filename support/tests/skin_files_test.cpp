/*
 * Tests SkinFiles, which holds the names of a skin's files with built-in defaults and replaces
 * them from a .top description. The helpers build descriptions as the loader reads them: the tag
 * "OVSP", a four-byte format number, length-prefixed strings for name, pictures folder, start
 * page, command file and main picture, a four-byte number, then templates file and info page. Load
 * with an empty path reads the description in the skin folder, which SetUp creates after Init.
 */
#include "support/skin_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/folders.h"
#include "support/tests/temp_root.h"

namespace {

// Little-endian; n must fit in two bytes, as every string here does.
std::string u16(size_t n) { return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)}; }
std::string u32(uint32_t n) {
    return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF),
            static_cast<char>(n >> 16 & 0xFF), static_cast<char>(n >> 24)};
}
// A string as the description stores it: two-byte length, then the characters without a
// terminator.
std::string text(const std::string& t) { return u16(t.size()) + t; }

// A description with every field; `cut` keeps only that many bytes.
std::string description(const std::string& name, size_t cut = std::string::npos) {
    std::string file = "OVSP" + u32(4096) + text(name) + text("bilder") + text("start.htm") +
                       text("cmd.cfg") + text("haupt.jpg") + u32(7) + text("vorlagen.dhtml") +
                       text("neu.htm") + "trailing bytes are not read";
    // substr keeps the whole file for npos and otherwise only the first cut bytes.
    return file.substr(0, cut);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class SkinFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_.Init("standard");
        std::filesystem::create_directories(skin_.SkinFolder());
    }
    TempRoot root_;
    SkinFiles skin_;
};

TEST_F(SkinFilesTest, WithoutADescriptionTheDefaultsHold) {
    EXPECT_FALSE(skin_.Load(""));
    EXPECT_EQ(skin_.BaseFolder(), GetUiDataDir());
    // The layout page lies in the folder named after the skin below the interface data folder.
    EXPECT_EQ(skin_.LayoutUrl(), "file://" + GetUiDataDir() + "standard/vexa50.htm");
    EXPECT_EQ(skin_.SkinFolder(true), GetUiDataDir() + "standard");
    EXPECT_EQ(skin_.PicturesFolder(), "pics");
    EXPECT_EQ(skin_.TemplatesFile(), "templates.dhtml");
    EXPECT_EQ(skin_.StartPage(), "orvanto.htm");
    EXPECT_EQ(skin_.CommandFile(), "kernel_cmd.cfg");
    EXPECT_EQ(skin_.MainPicture(), "b_main.jpg");
    EXPECT_EQ(skin_.InfoPage(), "info.htm");
    EXPECT_EQ(skin_.MonitorBackground(), "page_mon_bk.dat");
    EXPECT_EQ(skin_.MailSound(), "Sie_haben_eMail_erhalten_w.wav");
    EXPECT_EQ(skin_.Number(), 128u);
}

TEST_F(SkinFilesTest, ADescriptionReplacesEveryField) {
    writeFile(skin_.SkinFolder() + "standard.top", description("standard"));
    ASSERT_TRUE(skin_.Load(""));
    EXPECT_EQ(skin_.PicturesFolder(), "bilder");
    EXPECT_EQ(skin_.StartPage(), "start.htm");
    EXPECT_EQ(skin_.CommandFile(), "cmd.cfg");
    EXPECT_EQ(skin_.MainPicture(), "haupt.jpg");
    EXPECT_EQ(skin_.Number(), 7u);
    EXPECT_EQ(skin_.TemplatesFile(), "vorlagen.dhtml");
    EXPECT_EQ(skin_.InfoPage(), "neu.htm");
    EXPECT_EQ(skin_.MailSound(), "Sie_haben_eMail_erhalten_w.wav");  // not in the file
}

TEST_F(SkinFilesTest, AnotherNameMovesTheSkin) {
    writeFile(skin_.SkinFolder() + "standard.top", description("dunkel"));
    ASSERT_TRUE(skin_.Load(""));
    EXPECT_EQ(skin_.LayoutUrl(), "file://" + GetUiDataDir() + "dunkel/vexa50.htm");
    // Init keeps a name that is set.
    skin_.Init("standard");
    // Init keeps the name read from the description but puts the other fields back to their
    // defaults.
    EXPECT_EQ(skin_.Name(), "dunkel");
    EXPECT_EQ(skin_.PicturesFolder(), "pics");
}

TEST_F(SkinFilesTest, AWrongTagOrFormatChangesNothing) {
    std::string wrongTag = description("dunkel");
    wrongTag[0] = 'X';
    // The format number 4097 replaces 4096; the three-byte file is too short even for the tag.
    std::string wrongFormat = "OVSP" + u32(4097) + description("dunkel").substr(8);
    for (const auto& bytes : {wrongTag, wrongFormat, std::string("OVS")}) {
        writeFile(skin_.SkinFolder() + "standard.top", bytes);
        EXPECT_FALSE(skin_.Load(""));
        EXPECT_EQ(skin_.Name(), "standard");
        EXPECT_EQ(skin_.PicturesFolder(), "pics");
    }
}

TEST_F(SkinFilesTest, ACutDescriptionKeepsWhatWasRead) {
    // Cut right after the main picture: the number, templates and info page stay defaults.
    const size_t afterMainPicture = 8 + (2 + 8) + (2 + 6) + (2 + 9) + (2 + 7) + (2 + 9);
    const std::string path = root_ / "cut.top";
    writeFile(path, description("standard", afterMainPicture));
    // Load fails on the short file but keeps every field it read before the end.
    EXPECT_FALSE(skin_.Load(path));
    EXPECT_EQ(skin_.MainPicture(), "haupt.jpg");
    EXPECT_EQ(skin_.CommandFile(), "cmd.cfg");
    EXPECT_EQ(skin_.Number(), 128u);
    EXPECT_EQ(skin_.TemplatesFile(), "templates.dhtml");
    EXPECT_EQ(skin_.InfoPage(), "info.htm");

    // Cut in the middle of the start page: that field keeps its old value.
    SkinFiles other;
    other.Init("standard");
    // 31 bytes end three characters into the start page's eleven, after its two-byte length.
    writeFile(path, description("standard", 8 + 10 + 8 + 5));
    EXPECT_FALSE(other.Load(path));
    EXPECT_EQ(other.PicturesFolder(), "bilder");
    EXPECT_EQ(other.StartPage(), "orvanto.htm");
}

TEST_F(SkinFilesTest, TheSkinToolWritesWhatTheComponentReads) {
    const char* build = std::getenv("DASHPORT_BUILD_DIR");
    // The tool is looked for under DASHPORT_BUILD_DIR, else under build in the working directory.
    const std::string tool = std::string(build ? build : "build") + "/bin/dashport-skin";
    const std::string path = skin_.SkinFolder() + "standard.top";
    const std::string command = "'" + tool + "' write '" + path +
                                "' --name blau --pics p --number 0x10 --info i.htm >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(skin_.Load(""));
    EXPECT_EQ(skin_.Name(), "blau");
    EXPECT_EQ(skin_.PicturesFolder(), "p");
    EXPECT_EQ(skin_.StartPage(), "orvanto.htm");
    EXPECT_EQ(skin_.Number(), 16u);
    EXPECT_EQ(skin_.InfoPage(), "i.htm");
    // The tool's print mode must show the name it wrote; grep -q gives the exit status.
    const std::string print = "'" + tool + "' print '" + path + "' | grep -q 'name: \"blau\"'";
    EXPECT_EQ(std::system(print.c_str()), 0);
}

}  // namespace

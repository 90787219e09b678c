/*
 * Holds the active skin's file names. Init sets the base folder and the defaults, Load may then
 * overwrite most of the names from a binary description file, and SkinFolder joins base folder and
 * name. The description file holds a four-byte tag, a little-endian format number, five
 * length-prefixed texts, a number and two more texts, read strictly in that order. The monitor
 * background and mail sound come only from Init.
 */
#include "support/skin_files.h"

#include <fstream>

#include "support/folders.h"

namespace {

constexpr char kTag[4] = {'O', 'V', 'S', 'P'};
constexpr uint32_t kFormat = 4096;

bool readU32(std::istream& in, uint32_t& value) {
    unsigned char b[4];
    if (!in.read(reinterpret_cast<char*>(b), 4)) return false;
    // b[3] is widened first so that its top bit is not shifted into the sign bit of a promoted
    // int.
    value = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
}

// A 16-bit length, then that many characters; the field changes only on a complete read.
bool readText(std::istream& in, std::string& field) {
    unsigned char b[2];
    if (!in.read(reinterpret_cast<char*>(b), 2)) return false;
    std::string text(static_cast<size_t>(b[0] | b[1] << 8), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return false;
    field = std::move(text);
    return true;
}

}  // namespace

SkinFiles& SkinFiles::Instance() {
    // Function-local static initialisation runs this lambda once, even when several threads make
    // the first call at the same time.
    static SkinFiles* instance = [] {
        auto* created = new SkinFiles;  // lives as long as the process
        created->Init("");
        return created;
    }();
    return *instance;
}

void SkinFiles::Init(const std::string& name) {
    baseFolder_ = GetUiDataDir();
    // A name that is already set survives later Init calls, while the file names below are always
    // reset.
    if (name_.empty()) name_ = name;
    picturesFolder_ = "pics";
    templatesFile_ = "templates.dhtml";
    startPage_ = "orvanto.htm";
    commandFile_ = "kernel_cmd.cfg";
    mainPicture_ = "b_main.jpg";
    infoPage_ = "info.htm";
    monitorBackground_ = "page_mon_bk.dat";
    mailSound_ = "Sie_haben_eMail_erhalten_w.wav";
    number_ = 128;
}

bool SkinFiles::Load(const std::string& path) {
    std::ifstream in(path.empty() ? SkinFolder() + name_ + ".top" : path, std::ios::binary);
    if (!in) return false;
    char tag[4];
    uint32_t format = 0;
    if (!in.read(tag, 4) || std::string_view(tag, 4) != std::string_view(kTag, 4)) return false;
    if (!readU32(in, format) || format != kFormat) return false;
    for (std::string* field : {&name_, &picturesFolder_, &startPage_, &commandFile_, &mainPicture_})
        if (!readText(in, *field)) return false;
    // A short read leaves the stream failed, so the templates read below then returns false.
    readU32(in, number_);  // kept for other readers; a short read is not examined
    if (!readText(in, templatesFile_)) return false;
    // A file without an info page still counts as loaded; infoPage_ then keeps its previous value.
    readText(in, infoPage_);
    return true;
}

std::string SkinFiles::SkinFolder(bool noSeparator) const {
    return baseFolder_ + name_ + (noSeparator ? "" : "/");
}

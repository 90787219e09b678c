// dashport-skin: writes and prints skin description files (".top").
//   dashport-skin write FILE --name NAME [--pics DIR] [--start PAGE] [--command FILE]
//                            [--main PICTURE] [--number N] [--templates FILE] [--info PAGE]
//   dashport-skin print FILE
// The file: "OVSP", format 4096 (32-bit little-endian), then name, pictures folder, start page,
// command file, main picture as 16-bit length + characters, the 32-bit number, templates file
// and info page.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace {

// Written right after the tag; print refuses any file whose format differs from this value.
constexpr uint32_t kFormat = 4096;

int usage() {
    std::fprintf(stderr,
                 "usage: dashport-skin write FILE --name NAME [--pics DIR] [--start PAGE]\n"
                 "                     [--command FILE] [--main PICTURE] [--number N]\n"
                 "                     [--templates FILE] [--info PAGE]\n"
                 "       dashport-skin print FILE\n");
    return 2;
}

// Appends v as four bytes, lowest first: 4096 becomes 0x00, 0x10, 0x00, 0x00.
void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Appends a 16-bit little-endian length, then the characters, so "abc" becomes 0x03, 0x00, 'a',
// 'b', 'c'; text over 65535 characters appends nothing and gives false.
bool putText(std::string& out, const std::string& text) {
    if (text.size() > 0xFFFF) return false;
    out += static_cast<char>(text.size() & 0xFF);
    out += static_cast<char>(text.size() >> 8);
    out += text;
    return true;
}

// Takes fields by value because the defaults are filled into it. Everything is checked and
// assembled in memory before the file is opened, so a missing name, bad number or overlong field
// returns 2 without touching an existing file.
int write(const std::string& path, std::map<std::string, std::string> fields) {
    if (fields["name"].empty()) {
        std::fprintf(stderr, "dashport-skin: --name is required\n");
        return 2;
    }
    const std::map<std::string, std::string> defaults = {
        {"pics", "pics"},         {"start", "orvanto.htm"}, {"command", "kernel_cmd.cfg"},
        {"main", "b_main.jpg"},   {"number", "128"},        {"templates", "templates.dhtml"},
        {"info", "info.htm"}};
    // Only absent keys get a default; a field given as an empty string stays empty.
    for (const auto& [key, value] : defaults)
        if (!fields.count(key)) fields[key] = value;
    char* end = nullptr;
    errno = 0;
    // Base 0 also accepts hexadecimal and octal spellings such as 0x80.
    unsigned long long number = std::strtoull(fields["number"].c_str(), &end, 0);
    // The empty check is needed because strtoull reads "" as 0 and leaves end on the terminator
    // without an error; *end catches trailing characters and errno catches values past unsigned
    // long long.
    if (*end || errno || number > UINT32_MAX || fields["number"].empty()) {
        std::fprintf(stderr, "dashport-skin: --number needs a 32-bit number\n");
        return 2;
    }
    std::string out = "OVSP";
    putU32(out, kFormat);
    bool ok = true;
    // &= still calls putText for each key after a failure; any failure is reported once below.
    for (const char* key : {"name", "pics", "start", "command", "main"}) ok &= putText(out, fields[key]);
    // The number sits between the main picture and the templates file, the order print reads back.
    putU32(out, static_cast<uint32_t>(number));
    ok &= putText(out, fields["templates"]) && putText(out, fields["info"]);
    if (!ok) {
        std::fprintf(stderr, "dashport-skin: a field is longer than 65535 characters\n");
        return 2;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Both the write and the flush are checked, so an error that shows only on flush still gives
    // exit code 1.
    if (!file.write(out.data(), static_cast<std::streamsize>(out.size())) || !file.flush()) {
        std::fprintf(stderr, "dashport-skin: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

class Reader {
public:
    // Reads fields in order from its own copy of the bytes; pos_ only grows and never passes the
    // end, so the size differences below cannot wrap.
    explicit Reader(std::string data) : data_(std::move(data)) {}
    bool u32(uint32_t& v) {
        if (data_.size() - pos_ < 4) return false;
        v = 0;
        // Builds the value from the highest byte down, the little-endian order putU32 writes.
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(data_[pos_ + i]);
        pos_ += 4;
        return true;
    }
    bool text(std::string& t) {
        // Needs two length bytes and then n more; either shortfall returns false with pos_
        // unchanged.
        if (data_.size() - pos_ < 2) return false;
        size_t n = static_cast<unsigned char>(data_[pos_]) | static_cast<unsigned char>(data_[pos_ + 1]) << 8;
        if (data_.size() - pos_ - 2 < n) return false;
        t = data_.substr(pos_ + 2, n);
        pos_ += 2 + n;
        return true;
    }
    size_t rest() const { return data_.size() - pos_; }

private:
    std::string data_;
    size_t pos_ = 0;
};

int print(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "dashport-skin: cannot open %s\n", path.c_str());
        return 1;
    }
    std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (data.size() < 4 || data.compare(0, 4, "OVSP") != 0) {
        std::fprintf(stderr, "dashport-skin: %s: not a skin description (tag is not OVSP)\n", path.c_str());
        return 1;
    }
    Reader in(data.substr(4));
    uint32_t format = 0;
    // If the file ends before the format, format stays 0 and the message shows 0.
    if (!in.u32(format) || format != kFormat) {
        std::fprintf(stderr, "dashport-skin: %s: format %u, expected 4096\n", path.c_str(), format);
        return 1;
    }
    std::printf("format: %u\n", format);
    const char* labels[] = {"name", "pictures folder", "start page", "command file", "main picture",
                            "number", "templates file", "info page"};
    for (int i = 0; i < 8; ++i) {
        std::string text;
        uint32_t number = 0;
        // Index 5 is the 32-bit number; every other label is a length-prefixed text, the same
        // order write uses.
        bool ok = i == 5 ? in.u32(number) : in.text(text);
        if (!ok) {
            // A cut-off file still prints each field read before the gap and exits with 1.
            std::printf("%s: (missing: the file ends here)\n", labels[i]);
            return 1;
        }
        if (i == 5)
            std::printf("%s: %u\n", labels[i], number);
        else
            std::printf("%s: \"%s\"\n", labels[i], text.c_str());
    }
    if (in.rest()) std::printf("(%zu bytes after the info page, not read)\n", in.rest());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string command = argv[1], path = argv[2];
    // print takes no options; "print FILE x" falls through to usage.
    if (command == "print" && argc == 3) return print(path);
    if (command != "write") return usage();
    std::map<std::string, std::string> fields;
    const char* known[] = {"name", "pics", "start", "command", "main", "number", "templates", "info"};
    // Options come in --key value pairs; a key without a value, an argument not starting with --,
    // or a key not in known gives usage and exit 2. A repeated key keeps its last value, even when
    // that value starts with --.
    for (int i = 3; i < argc; i += 2) {
        if (std::strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc) return usage();
        std::string key = argv[i] + 2;
        bool found = false;
        for (const char* k : known) found |= key == k;
        if (!found) return usage();
        fields[key] = argv[i + 1];
    }
    return write(path, fields);
}

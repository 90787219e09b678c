/*
 * Turns XML documents into files and back, either plain or through the encrypted-file classes.
 */
#include "support/encrypted_xml.h"

#include <fstream>
#include <sstream>

#include "support/encrypted_file.h"

namespace {

// Line feeds become carriage return plus line feed, so "a\nb" is written as "a\r\nb".
bool SavePlain(const XmlDocument& document, const std::string& path) {
    std::ostringstream text;
    if (!document.Write(text)) return false;
    std::string lines;
    for (char c : text.str()) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << lines;
    // The stream is closed before fail() is checked, so a failed flush also counts.
    file.close();
    return !file.fail();
}

bool LoadEncrypted(XmlDocument& document, const std::string& path) {
    EncryptedFileReader reader(path);
    if (!reader.is_open() || !reader.CheckTag()) return false;
    std::stringstream text;
    // The reader stands just after the tag, so DecryptStream starts at the blob length.
    if (!reader.Provider().DecryptStream(reader, text)) return false;
    return document.Load(text);
}

}  // namespace

bool SaveXmlDocument(const XmlDocument& document, const std::string& path, bool encrypted) {
    if (!encrypted) return SavePlain(document, path);
    std::stringstream text;
    // The document is written to memory before the writer opens. A failed Write therefore returns
    // before the file is truncated.
    if (!document.Write(text)) return false;
    EncryptedFileWriter writer(path);
    if (!writer.is_open()) return false;
    bool ok = writer.Provider().EncryptStream(text, writer);
    writer.close();
    return ok && !writer.fail();
}

bool LoadXmlDocument(XmlDocument& document, const std::string& path, bool encrypted) {
    if (encrypted && LoadEncrypted(document, path)) return true;
    // The fallback opens the file again from its start, so a plain file is read whole even after a
    // failed encrypted attempt.
    std::ifstream file(path, std::ios::binary);
    return file.is_open() && document.Load(file);
}

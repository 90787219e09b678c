/*
 * Opens encrypted files on the machine key set of the encrypted-file container. The writer puts
 * the tag at offset 0, and the reader's CheckTag must be called before decrypting, so decryption
 * starts right after the tag.
 */
#include "support/encrypted_file.h"

#include <algorithm>

EncryptedFileWriter::EncryptedFileWriter(const std::string& path)
    : std::ofstream(path, std::ios::binary | std::ios::trunc),
      provider_(kEncryptedFileContainer, true) {
    // The tag is written only when the file opened, which leaves a failed writer with nothing
    // written.
    if (is_open())
        write(reinterpret_cast<const char*>(kEncryptedFileTag), sizeof kEncryptedFileTag);
}

EncryptedFileReader::EncryptedFileReader(const std::string& path)
    : std::ifstream(path, std::ios::binary), provider_(kEncryptedFileContainer, true) {}

bool EncryptedFileReader::CheckTag() {
    char tag[sizeof kEncryptedFileTag];
    // A file shorter than the tag fails the read and gives false.
    if (!read(tag, sizeof tag)) return false;
    return std::equal(tag, tag + sizeof tag, reinterpret_cast<const char*>(kEncryptedFileTag));
}

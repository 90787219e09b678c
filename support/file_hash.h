#pragma once
// MD5 hash files: a 4-byte little-endian length n (16 for MD5), then the n bytes of the hash
// value in the order the hash function gives them. A hash file covers another file, hashed
// whole as raw bytes.

#include <cstdint>
#include <string>
#include <vector>

// True only when the data file's MD5 equals the value in the hash file (and its length field
// says 16). Never tells why not: a missing file, a wrong length and a differing value are all
// false.
bool CheckMd5(const std::string& hashFile, const std::string& dataFile);
// The MD5 of a whole file; false when it cannot be read.
bool Md5OfFile(const std::string& dataFile, std::vector<uint8_t>& value);
// Writes the 20-byte hash file of `dataFile`.
bool WriteMd5File(const std::string& dataFile, const std::string& hashFile);

#pragma once
// Content packages: compound files whose storages are folders and whose streams are files.
// With a root stream "session" (4-byte length, then a SIMPLEBLOB of an RC4 key wrapped with
// the package key's public half) every stream is RC4-encrypted under that key, each stream
// one message; without it the streams are plain.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/hresult.h"

// Unpacks the package's root (an empty storage name) or its named storage into the existing
// target folder, with the package key of the machine settings. Results: the error of opening
// the package or reading its "session" stream; E_FAIL when the session key does not unwrap;
// S_OK otherwise, also when a file of the tree could not be written or decrypted (the tree
// then stays partly unpacked). An element whose name holds "/", "\" or a NUL, or is "." or
// "..", is skipped with a trace line: nothing is written outside the target folder.
HRESULT ExtractPackage(const std::string& packagePath, const std::string& storageName,
                       const std::string& targetFolder);
// The same with `packageKey` (a PRIVATEKEYBLOB) in place of the machine's.
HRESULT ExtractPackageWithKey(const std::string& packagePath, const std::string& storageName,
                              const std::string& targetFolder,
                              const std::vector<uint8_t>& packageKey);

// The name of the stream that holds the wrapped session key.
inline constexpr const char16_t* kSessionStreamName = u"session";

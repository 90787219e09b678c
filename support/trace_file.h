#pragma once
// The trace file on disk: lines are appended one at a time and committed, and the file is cut
// back to its last part when it has grown too large.

#include <cstdint>
#include <string>
#include <string_view>

// Opens the file for appending, writes `text`, commits it to disk and closes the file again.
// False when the file cannot be opened or written.
bool AppendToTraceFile(const std::string& path, std::string_view text);

// When cutting is on (maximum above 0) and the file holds at least `maximumSize` bytes, cuts it
// with CutTraceFile. A file that cannot be read is left alone.
void CheckTraceFileSize(const std::string& path, int32_t minimumSize, int32_t maximumSize);

// Keeps what follows the first line feed within the last `minimumSize` bytes. The old file is
// moved to a unique name in its folder first and deleted only after the copy succeeded; on a
// failure it stays there and the trace starts afresh. False on any failure.
bool CutTraceFile(const std::string& path, int32_t minimumSize);

#pragma once
// The hive files on disk: consistent snapshots for readers, and locked, atomic replacement for
// writers, so that neither a crash nor a second process can lose a change.

#include <functional>
#include <memory>
#include <string>

#include "platform/registry/hive.h"
#include "platform/registry/registry.h"

namespace platform::registry {

struct HiveSnapshot {
    std::shared_ptr<const Hive> hive;  // never null; empty when the file is missing or bad
    Status status = Status::Ok;        // Malformed or IoError when the file cannot be used
    std::string error;                 // "file:line: reason" or "file: reason"
};

// The hive as its file holds it now. A malformed file is reported once through the debugger
// output (again only when its content changes).
HiveSnapshot loadHive(Root root);

using HiveChange = std::function<Status(Hive&)>;

// Takes the hive's file lock, reads the file, applies `change` and, when it returns Ok,
// replaces the file atomically. The status of `change` is returned as it is. Malformed (the
// file stays as it was) and IoError come with their message in `error`.
Status updateHive(Root root, const HiveChange& change, std::string& error);

}  // namespace platform::registry

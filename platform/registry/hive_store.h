#pragma once
// The hive files on disk: consistent snapshots for readers, and locked, atomic replacement for
// writers, so that neither a crash nor a second process can lose a change. A run of writes that
// belong together can be gathered into a batch that reaches each hive file in one replacement.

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

// The hive as its file holds it now, with the writes of this thread's open batch. A malformed
// file is reported once through the debugger output (again only when its content changes).
HiveSnapshot loadHive(Root root);

// A change to one hive. It owns everything it refers to, since a batch applies it again to the
// file's content when it commits; a change that does not return Ok leaves the hive as it was.
using HiveChange = std::function<Status(Hive&)>;

// Outside a batch: takes the hive's file lock, reads the file, applies `change` and, when it
// returns Ok, replaces the file atomically. In a batch: applies `change` to the batch's copy of
// the hive and keeps it for the commit; no file is touched. The status of `change` is returned
// as it is. Malformed (the file stays as it was) and IoError come with their message in `error`.
Status updateHive(Root root, const HiveChange& change, std::string& error);

// Batches of this thread (registry::Transaction). A batch begun inside another is part of it.
void beginBatch();
// Ends the innermost batch. Dropped, its writes are taken back. Committed inside another batch,
// its writes stay for the outer commit; committed outermost, each hive it touched is locked,
// read again, given the batch's changes and replaced once, atomically. A change that no longer
// applies to the file's content fails the whole commit; then no hive is written.
Status endBatch(bool commit, std::string& error);

}  // namespace platform::registry

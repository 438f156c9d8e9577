// What the rows a synchronisation may write looked like when its local changes were collected.
// Storing a result writes an older copy of a row (the one collected, or the server's) with the
// row marked in step; a local write made while the download, merge or upload ran must not be
// lost that way. So the store writes a row only while it is exactly as it was here, and leaves
// any other row as it is (still marked changed, so the next synchronisation uploads it).
//
// A snapshot holds every row the collection takes (changed here, or newer than the server
// revision) and every row the server's change set names, each as the full text of its columns
// (and, for a goal, its type links); a row missing from the database is recorded as missing.
// Made once on the sync queue, then only read (inside the store's transaction).
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"

class DAO;
class Database;
class SyncChanges;

class SyncRowSnapshot {
 public:
  enum Kind { Types = 0, Activities, Intervals, Goals };

  // Reads the rows in one transaction; none (and *error, the file being busy told apart) when
  // the database cannot be read.
  static Ref<SyncRowSnapshot> take(DAO& dao, int64_t revision, const SyncChanges& server,
                                   Error* error = nullptr);

  // Inside the caller's transaction: whether the row is as the snapshot recorded it (missing
  // then and now counts as unchanged). A row the snapshot never looked at counts as changed.
  bool unchanged(Kind kind, const std::string& guid, Database& db) const;

  size_t size() const;

 private:
  static std::optional<std::string> fingerprint(Kind kind, const std::string& guid, Database& db);

  std::map<std::string, std::optional<std::string>> rows_[4];
};

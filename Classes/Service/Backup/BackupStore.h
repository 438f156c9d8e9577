// The database work of backups that the DAO does not offer: writing restored activities and
// intervals under the GUIDs they had in the backup, loading a restore in bulk, and copying the live
// database file through the database engine's online backup (a consistent snapshot even while the
// app or an extension writes).
//
// Stateless but for RestoreWriter. RestoreWriter and loadInBulk run inside a transaction the
// caller opened on the DAO's queue; copyDatabase opens its own connections and may run on any
// thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"

class Database;
class Statement;

class BackupStore {
 public:
  // Writes the activities and intervals of a restore through statements prepared once, inside
  // the transaction the caller opened; lives no longer than that transaction.
  class RestoreWriter {
   public:
    // For the rows of one type (`categoryGuid`, which must outlive the writer), all written
    // with updated_on = `updatedOn`.
    RestoreWriter(Database& db, std::string_view categoryGuid, int64_t updatedOn);
    ~RestoreWriter();
    RestoreWriter(const RestoreWriter&) = delete;
    RestoreWriter& operator=(const RestoreWriter&) = delete;

    // The row of a new activity (stopped, without a plan, sync_status 1, not deleted, no writer),
    // as DAO::saveLog writes it. False when the statement fails.
    bool insertLog(std::string_view guid, const std::optional<std::string>& comment);
    // The interval's row under its own GUID, whole seconds `from` to `to`, with the comment of
    // its activity: sync_status 1, not deleted, no writer.
    bool insertInterval(std::string_view guid, int64_t from, int64_t to, std::string_view logGuid,
                        const std::optional<std::string>& comment);

   private:
    Database& db_;
    std::shared_ptr<Statement> log_, interval_;
  };

  // Runs `load` (the bulk insert of a restore into the activity tables) with their secondary
  // indexes set aside: dropped before, and made again afterwards from their own stored
  // definitions, under the same names (building an index once over the loaded rows is far
  // cheaper than keeping it in order row by row), and with a page cache of kBulkCacheKiB.
  // Runs inside the caller's transaction, so a rollback brings the indexes back as they were;
  // when `load` asks for a rollback they are not made again. False when an index could not be
  // dropped or made again (the caller rolls back); `load` does not run when one could not be
  // dropped.
  static bool loadInBulk(Database& db, const bool& rollback, const std::function<void()>& load);
  static constexpr int64_t kBulkCacheKiB = 64 * 1024;

  // Copies the database at `source` into a temporary file beside `target`, then renames it to
  // `target` (replacing an older copy only once the new one is complete). False and *error
  // (domain "Backup") when the source cannot be read or the copy cannot be written.
  static bool copyDatabase(const std::string& source, const std::string& target, Error* error);
  // Removes what copies interrupted by a crash or kill left in the folder: "<name>.partial-<pid>"
  // files of processes that no longer run. Called at start.
  static void removeInterruptedCopies(const std::string& folder);
};

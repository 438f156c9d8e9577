// The database work of backups that the DAO does not offer: writing a restored interval under
// the GUID it had in the backup, loading a restore in bulk, and copying the live database file
// through the database engine's online backup (a consistent snapshot even while the app or an
// extension writes).
//
// Stateless. insertInterval and loadInBulk run inside a transaction the caller opened on the
// DAO's queue; copyDatabase opens its own connections and may run on any thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/foundation/Error.h"

class Database;
class TimeInterval;
class TimeLog;

class BackupStore {
 public:
  // Inserts the interval's row with its own GUID; type, comment and writer come from `log`,
  // sync_status 1, not deleted, updated_on = `updatedOn`. False when the statement fails.
  static bool insertInterval(Database& db, const TimeInterval& interval, const TimeLog& log,
                             int64_t updatedOn);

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

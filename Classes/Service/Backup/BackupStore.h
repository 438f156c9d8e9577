// The database work of backups that the DAO does not offer: writing a restored interval under
// the GUID it had in the backup, and copying the live database file through the database
// engine's online backup (a consistent snapshot even while the app or an extension writes).
//
// Stateless. insertInterval runs inside a transaction the caller opened on the DAO's queue;
// copyDatabase opens its own connections and may run on any thread.
#pragma once
#include <cstdint>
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

  // Copies the database at `source` into a temporary file beside `target`, then renames it to
  // `target` (replacing an older copy only once the new one is complete). False and *error
  // (domain "Backup") when the source cannot be read or the copy cannot be written.
  static bool copyDatabase(const std::string& source, const std::string& target, Error* error);
  // Removes what copies interrupted by a crash or kill left in the folder: "<name>.partial-<pid>"
  // files of processes that no longer run. Called at start.
  static void removeInterruptedCopies(const std::string& folder);
};

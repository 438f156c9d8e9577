/* The storage floor of one extension run: what any program must do to change one activity in the
 * shared database, and nothing else. Opens the file, sets the busy timeout, journal mode and
 * synchronous setting the extensions use, takes the write lock, reads the running activities
 * with the extensions' statement, updates one row and commits. Linked with SQLite only.
 *
 * Usage: storage_floor <database.sqlite>       exit status 0 when the change was committed
 */
#include <sqlite3.h>
#include <stdio.h>
#include <time.h>

static int fail(sqlite3* db, const char* what) {
  fprintf(stderr, "storage_floor: %s: %s\n", what, sqlite3_errmsg(db));
  sqlite3_close(db);
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: storage_floor <database.sqlite>\n");
    return 2;
  }
  sqlite3* db = NULL;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK)
    return fail(db, "open");
  sqlite3_busy_timeout(db, 5000);
  if (sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", NULL, NULL,
                   NULL) != SQLITE_OK)
    return fail(db, "settings");
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", NULL, NULL, NULL) != SQLITE_OK) return fail(db, "lock");

  /* The running activities, as the extensions read them; the row to change is the first one, or
   * the newest activity when none runs. */
  sqlite3_stmt* read = NULL;
  if (sqlite3_prepare_v2(db,
                         "SELECT rowid, guid, start_date, state, comment, category_guid FROM logs "
                         "WHERE (state = 1 OR state = 2) AND +is_deleted = 0",
                         -1, &read, NULL) != SQLITE_OK)
    return fail(db, "read");
  sqlite3_int64 row = -1;
  int rc;
  while ((rc = sqlite3_step(read)) == SQLITE_ROW)
    if (row < 0) row = sqlite3_column_int64(read, 0);
  sqlite3_finalize(read);
  if (rc != SQLITE_DONE) return fail(db, "read");
  if (row < 0) {
    sqlite3_stmt* newest = NULL;
    if (sqlite3_prepare_v2(db, "SELECT max(rowid) FROM logs", -1, &newest, NULL) != SQLITE_OK)
      return fail(db, "read");
    if (sqlite3_step(newest) == SQLITE_ROW) row = sqlite3_column_int64(newest, 0);
    sqlite3_finalize(newest);
  }

  sqlite3_stmt* update = NULL;
  if (sqlite3_prepare_v2(db, "UPDATE logs SET updated_on = ?, sync_status = 1 WHERE rowid = ?", -1,
                         &update, NULL) != SQLITE_OK)
    return fail(db, "update");
  sqlite3_bind_int64(update, 1, (sqlite3_int64)time(NULL));
  sqlite3_bind_int64(update, 2, row);
  rc = sqlite3_step(update);
  sqlite3_finalize(update);
  if (rc != SQLITE_DONE) return fail(db, "update");
  if (sqlite3_exec(db, "COMMIT", NULL, NULL, NULL) != SQLITE_OK) return fail(db, "commit");
  sqlite3_close(db);
  return 0;
}

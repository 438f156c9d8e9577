/*
 * Runs SQL over one SQLite connection and keeps prepared statements for reuse by their text. A run
 * goes through prepare, binding, stepping and releaseStatement; executeUpdate does all of it,
 * while executeQuery leaves the last two to the ResultSet it returns. A statement is marked in use
 * between prepare and release, and a path that skips the release keeps it out of reuse. Failures
 * of these steps pass through noteFailure, which counts them and keeps their code and message.
 * Transactions and savepoints are ordinary statements sent the same way.
 */
#include "platform/sqlite/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "platform/foundation/CaseFolding.h"
#include "platform/foundation/Log.h"
#include "platform/sqlite/Statement.h"

namespace {
Database::WorkObserver& workObserver() {
  static Database::WorkObserver observer;
  return observer;
}

// Savepoint names are joined into the SQL text because SQLite cannot bind an identifier; this test
// keeps out quotes, spaces and ";".
bool isIdentifier(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}
// FOLD(text): the text case-folded in every script (SQLite's own UPPER and LIKE fold ASCII only).
void foldFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  // NULL gives NULL, as with SQLite's own text functions. Without this the text pointer below
  // would be null.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  // The text is fetched before the byte count because the fetch may convert the value, and the
  // count must be that of the converted text.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const std::string folded =
      caseFolded(std::string_view(text, size_t(sqlite3_value_bytes(argv[0]))));
  // SQLITE_TRANSIENT has SQLite copy the bytes, which is needed because folded is gone on return.
  sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}
}  // namespace

std::unique_ptr<Database> Database::open(const std::string& path, Error* error, OpenMode mode,
                                         bool ownerSerializes) {
  int flags = ownerSerializes ? SQLITE_OPEN_NOMUTEX : SQLITE_OPEN_FULLMUTEX;
  switch (mode) {
    case OpenMode::kCreate:
      flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
      break;
    case OpenMode::kExistingOnly:
      flags |= SQLITE_OPEN_READWRITE;
      break;
    case OpenMode::kReadOnly:
      flags |= SQLITE_OPEN_READONLY;
      break;
  }
  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still gives a handle, which carries the message and must be closed.
    // The message is copied first, since closing frees it.
    std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close_v2(handle);
    ZLOG_ERROR("Could not open database at \"{}\": {}", path, message);
    setError(error, Error{kErrorDomain, rc, "Could not open database", message});
    return nullptr;
  }
  sqlite3_extended_result_codes(handle, 0);
  // A function belongs to its connection, so each open registers it. The deterministic flag lets
  // SQLite accept it in index expressions.
  sqlite3_create_function_v2(handle, "FOLD", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                             foldFunction, nullptr, nullptr, nullptr);
  std::unique_ptr<Database> db(new Database(handle, path));
  db->setBusyTimeoutMs(kDefaultBusyTimeoutMs);
  return db;
}

Database::Database(sqlite3* handle, std::string path) : db_(handle), path_(std::move(path)) {}

Database::~Database() {
  cache_.clear();  // finalises the cached statements before the connection goes
  // If a statement is still held elsewhere, close_v2 puts off freeing the connection until that
  // one is finalised; sqlite3_close would refuse instead.
  sqlite3_close_v2(db_);
}

void Database::sizeCachesForFile() {
  // A 20 MiB file gets 2 * 20 + 16 = 56 MiB mapped and a cache of 20480 + 1024 = 21504 KiB. At 100
  // MiB the cache stops at its 65536 KiB cap, and from 504 MiB the mapping stops at 1 GiB. A file
  // whose size cannot be read counts as empty: 16 MiB mapped and the 2000 KiB minimum.
  constexpr int64_t kMaxMapped = int64_t{1} << 30, kMaxCacheKiB = 64 * 1024, kMinCacheKiB = 2000;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path_, ec);
  const int64_t bytes = ec ? 0 : static_cast<int64_t>(size);
  // Room for the file to grow while it is open.
  const int64_t mapped = std::min(kMaxMapped, 2 * bytes + (int64_t{16} << 20));
  const int64_t cacheKiB = std::clamp(bytes / 1024 + 1024, kMinCacheKiB, kMaxCacheKiB);
  executeUpdate("PRAGMA mmap_size = " + std::to_string(mapped));
  // The minus sign makes SQLite read the number as KiB; a positive one would count pages.
  executeUpdate("PRAGMA cache_size = -" + std::to_string(cacheKiB));
}

void Database::setBusyTimeoutMs(int ms) {
  busyTimeoutMs_ = ms;
  sqlite3_busy_timeout(db_, ms);
}

// One text can have several cached statements. If a query runs while a result set of the same text
// is open, it gets a statement of its own, so the inner run does not disturb the outer one's
// position.
std::shared_ptr<Statement> Database::prepare(const std::string& sql) {
  if (cacheStatements_) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
      for (auto& stmt : it->second) {
        if (!stmt->inUse()) {
          stmt->setInUse(true);
          return stmt;
        }
      }
    }
  }
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
  // SQL that is empty or only a comment prepares without error but yields no statement; it is
  // treated as a failure too.
  if (rc != SQLITE_OK || !raw) {
    sqlite3_finalize(raw);
    logFailure(sql);
    return nullptr;
  }
  auto stmt = std::make_shared<Statement>(raw, sql);
  stmt->setInUse(true);
  // Cached while still marked in use, so it is not handed out again before its release. With
  // caching off it lives only as long as its holders.
  if (cacheStatements_) cache_[sql].push_back(stmt);
  return stmt;
}

void Database::setWorkObserver(WorkObserver observer) { workObserver() = std::move(observer); }

void Database::finishRun(Statement& stmt, bool keepBindings) {
  // Taken after every run, observed or not, so that each reading covers one run.
  const Statement::Work work = stmt.takeWork();
  if (const auto& observe = workObserver()) observe(stmt.sql(), work);
  if (keepBindings)
    stmt.rewind();
  else
    stmt.reset();
}

void Database::releaseStatement(const std::shared_ptr<Statement>& stmt) {
  if (!stmt) return;
  finishRun(*stmt, false);
  stmt->setInUse(false);
}

std::shared_ptr<Statement> Database::prepareForRuns(const std::string& sql) { return prepare(sql); }

// Rows are stepped over and dropped. Stopping at the first one could leave the statement's work
// unfinished.
bool Database::stepToEnd(Statement& stmt) {
  int rc;
  do {
    rc = stmt.step();
  } while (rc == SQLITE_ROW);  // a PRAGMA or SELECT run for its effect
  const bool ok = rc == SQLITE_DONE;
  if (!ok) logFailure(stmt.sql());
  return ok;
}

bool Database::runPrepared(Statement& stmt) {
  // The failure is logged inside stepToEnd, before the observer and the rewind, while the
  // connection's code still belongs to it.
  const bool ok = stepToEnd(stmt);
  finishRun(stmt, true);
  return ok;
}

void Database::noteFailure(int code) {
  ++failures_;
  // Only the low byte is compared, so 261 matches 5. If the code is 25 while the connection
  // reports 0, the connection's text would describe no error, and SQLite's general text for 25 is
  // kept instead.
  lastFailureCode_ = code;
  // The connection's message belongs to this failure only while its code is this code.
  lastFailureMessage_ = (sqlite3_errcode(db_) & 0xff) == (code & 0xff) ? sqlite3_errmsg(db_)
                                                                     : sqlite3_errstr(code);
}

bool Database::isBusyCode(int code) {
  // The low byte of an extended code is its primary code: 517 & 0xff is 5, SQLITE_BUSY.
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void Database::logFailure(const std::string& sql) {
  noteFailure(lastErrorCode());
  ZLOG_ERROR("Database error {}: \"{}\" in \"{}\"", lastErrorCode(), lastErrorMessage(), sql);
}

bool Database::executeUpdate(const std::string& sql, const SqlArgs& args) {
  auto stmt = prepare(sql);
  if (!stmt) return false;
  int rc = stmt->bindAll(args);
  if (rc != SQLITE_OK) {
    noteFailure(rc);
    ZLOG_ERROR("Database error {}: {} arguments for {} parameters in \"{}\"", rc, args.size(),
               stmt->parameterCount(), sql);
    // Needed on this path too: a statement left in use would stay in the cache without being
    // picked again.
    releaseStatement(stmt);
    return false;
  }
  const bool ok = stepToEnd(*stmt);
  releaseStatement(stmt);
  return ok;
}

ResultSet Database::executeQuery(const std::string& sql, const SqlArgs& args) {
  auto stmt = prepare(sql);
  if (!stmt) return ResultSet();
  int rc = stmt->bindAll(args);
  if (rc != SQLITE_OK) {
    noteFailure(rc);
    ZLOG_ERROR("Database error {}: {} arguments for {} parameters in \"{}\"", rc, args.size(),
               stmt->parameterCount(), sql);
    releaseStatement(stmt);
    return ResultSet();
  }
  // Nothing has been stepped yet, so an error while running shows up when rows are read, not here.
  // The statement stays in use until the result set hands it back.
  return ResultSet(this, std::move(stmt));
}

bool Database::executeStatements(const std::string& sql) {
  char* message = nullptr;
  // Stops at the first failing statement. Those before it keep their effect unless a transaction
  // around them is rolled back.
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    noteFailure(rc);
    ZLOG_ERROR("Database error {}: \"{}\" in \"{}\"", rc, message ? message : "", sql);
  }
  // The message is allocated by SQLite and must be freed by it; null is accepted.
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

std::optional<int64_t> Database::int64ForQuery(const std::string& sql, const SqlArgs& args) {
  ResultSet rs = executeQuery(sql, args);
  if (!rs.next() || rs.isNull(0)) return std::nullopt;
  return rs.int64At(0);
}

std::optional<std::string> Database::stringForQuery(const std::string& sql, const SqlArgs& args) {
  ResultSet rs = executeQuery(sql, args);
  if (!rs.next()) return std::nullopt;
  return rs.stringAt(0);
}

int Database::lastErrorCode() const { return sqlite3_errcode(db_); }
std::string Database::lastErrorMessage() const { return sqlite3_errmsg(db_); }
Error Database::lastError() const {
  return Error{kErrorDomain, lastErrorCode(), "Database error", lastErrorMessage()};
}
int64_t Database::changes() const { return sqlite3_changes64(db_); }
int64_t Database::totalChanges() const { return sqlite3_total_changes64(db_); }
int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

bool Database::beginExclusiveTransaction() { return executeUpdate("BEGIN EXCLUSIVE TRANSACTION"); }
bool Database::beginDeferredTransaction() { return executeUpdate("BEGIN DEFERRED TRANSACTION"); }
bool Database::commit() { return executeUpdate("COMMIT TRANSACTION"); }
bool Database::rollback() { return executeUpdate("ROLLBACK TRANSACTION"); }
// SQLite turns autocommit off from BEGIN to the end of the transaction, so this is also true
// inside a savepoint that stands alone.
bool Database::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

bool Database::startSavepoint(const std::string& name) {
  if (!isIdentifier(name)) return false;
  return executeUpdate("SAVEPOINT " + name);
}
bool Database::releaseSavepoint(const std::string& name) {
  if (!isIdentifier(name)) return false;
  return executeUpdate("RELEASE SAVEPOINT " + name);
}
bool Database::rollbackToSavepoint(const std::string& name) {
  if (!isIdentifier(name)) return false;
  return executeUpdate("ROLLBACK TRANSACTION TO SAVEPOINT " + name);
}

bool Database::inSavepoint(const std::string& name,
                           const std::function<void(bool& rollback)>& block) {
  // The block does not run when the savepoint cannot be started.
  if (!startSavepoint(name)) return false;
  bool rollback = false;
  block(rollback);
  if (rollback) {
    // Rolling back to a savepoint undoes its changes but leaves it open, so it must be released as
    // well.
    rollbackToSavepoint(name);
    releaseSavepoint(name);
    return false;
  }
  // Releasing an outermost savepoint is a commit and can fail, for example on a busy file. The
  // changes are then undone and the savepoint closed, so false means they were not kept.
  if (!releaseSavepoint(name)) {
    rollbackToSavepoint(name);
    releaseSavepoint(name);
    return false;
  }
  return true;
}

bool Database::tableExists(const std::string& table) {
  return int64ForQuery("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                       {table})
             .value_or(0) > 0;
}

std::vector<std::string> Database::columnNames(const std::string& table) {
  std::vector<std::string> names;
  ResultSet rs = executeQuery("SELECT name FROM pragma_table_info(?)", {table});
  while (rs.next()) names.push_back(rs.stringAt(0).value_or(""));
  return names;
}

bool Database::columnExists(const std::string& table, const std::string& column) {
  // Column names are compared without regard to ASCII case, as SQLite itself does; tableExists
  // above compares exactly.
  return int64ForQuery("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE",
                       {table, column})
             .value_or(0) > 0;
}

void Database::setShouldCacheStatements(bool on) {
  cacheStatements_ = on;
  if (!on) clearCachedStatements();
}

void Database::clearCachedStatements() {
  // Statements still held by an open result set stay alive through their shared owner.
  cache_.clear();
}

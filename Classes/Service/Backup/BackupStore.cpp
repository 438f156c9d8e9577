#include "Classes/Service/Backup/BackupStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/Plan.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/DAO.h"
#include "platform/foundation/FileWrite.h"
#include "platform/foundation/Log.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/Statement.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDomain = "Backup";
constexpr long kCopyFailed = 8;

bool copyFailed(Error* error, const std::string& reason) {
  return setError(error, Error{kDomain, kCopyFailed, "Could not copy the database", reason});
}

struct Connection {
  sqlite3* db = nullptr;
  void close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }
  ~Connection() { close(); }
};

// A name from the schema as an SQL identifier.
std::string quotedIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

BackupStore::RestoreWriter::RestoreWriter(Database& db, std::string_view categoryGuid,
                                          int64_t updatedOn)
    : db_(db),
      log_(db.prepareForRuns(DAO::kInsertLogSql)),
      interval_(db.prepareForRuns(DAO::kInsertIntervalSql)) {
  // What every row of the type has in common is bound once; unbound parameters are NULL.
  if (log_) {
    // Column by column as DAO::saveLog binds a new TimeLog.
    Statement& s = *log_;
    const Plan plan;
    s.bindInt64(3, ActivityState::kStopped);  // state (start_date NULL: not running)
    s.bindInt64(5, static_cast<int64_t>(plan.plannedDuration));
    s.bindInt64(6, plan.planType());
    s.bind(7, plan.plannedFinish);
    s.bindInt64(8, plan.alertTime);
    s.bindInt64(9, plan.alertRepeatInterval);
    s.bindInt64(10, plan.alertRepeatTimes);
    s.bindText(11, categoryGuid);
    s.bindInt64(12, 1);  // sync_status
    s.bindInt64(13, 0);  // is_deleted (modified_by NULL)
    s.bindInt64(15, updatedOn);
  }
  if (interval_) {
    Statement& s = *interval_;
    s.bindInt64(7, 1);  // sync_status
    s.bindInt64(8, 0);  // is_deleted
    s.bindText(9, categoryGuid);
    s.bindInt64(12, updatedOn);  // (modified_by NULL)
  }
}

BackupStore::RestoreWriter::~RestoreWriter() {
  db_.releaseStatement(log_);
  db_.releaseStatement(interval_);
}

bool BackupStore::RestoreWriter::insertLog(std::string_view guid,
                                           const std::optional<std::string>& comment) {
  if (!log_) return false;
  log_->bindText(1, guid);
  log_->bindTextOrNull(4, comment);
  return db_.runPrepared(*log_);
}

bool BackupStore::RestoreWriter::insertInterval(std::string_view guid, int64_t from, int64_t to,
                                                std::string_view logGuid,
                                                const std::optional<std::string>& comment) {
  if (!interval_) return false;
  Statement& s = *interval_;
  s.bindText(1, guid);
  s.bindInt64(2, from);
  s.bindInt64(3, to);
  s.bindInt64(4, DateExtension::dateWithZeroSeconds(Date(static_cast<double>(from))).seconds());
  s.bindInt64(5, DateExtension::dateWithZeroSeconds(Date(static_cast<double>(to))).seconds());
  s.bindText(6, logGuid);
  s.bindTextOrNull(10, comment);
  return db_.runPrepared(s);
}

bool BackupStore::loadInBulk(Database& db, const bool& rollback,
                             const std::function<void()>& load) {
  // The indexes made by CREATE INDEX (those of primary keys have no definition and stay), in
  // the order they were made.
  std::vector<std::pair<std::string, std::string>> indexes;
  {
    ResultSet rs = db.executeQuery(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND "
        "tbl_name IN ('logs', 'time_intervals') ORDER BY rowid");
    if (!rs.valid()) return false;
    while (rs.next())
      indexes.emplace_back(rs.stringAt(0).value_or(""), rs.stringAt(1).value_or(""));
    if (rs.hadError()) return false;
  }
  // Every page of the old and the new rows passes through the cache once; a cache that holds
  // them all writes each page once, at the commit, and lets an index build sort in memory.
  const std::optional<int64_t> cacheSize = db.int64ForQuery("PRAGMA cache_size");
  if (cacheSize) db.executeUpdate("PRAGMA cache_size = -" + std::to_string(kBulkCacheKiB));
  bool ok = true;
  for (const auto& [name, sql] : indexes)
    if (ok) ok = db.executeUpdate("DROP INDEX " + quotedIdentifier(name));
  if (ok) {
    load();
    // A load that failed is rolled back, and the indexes with it.
    for (const auto& [name, sql] : indexes)
      if (ok && !rollback) ok = db.executeUpdate(sql);
  }
  if (cacheSize) db.executeUpdate("PRAGMA cache_size = " + std::to_string(*cacheSize));
  return ok;
}

bool BackupStore::copyDatabase(const std::string& source, const std::string& target, Error* error) {
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) return copyFailed(error, "No database file at " + source);

  Connection from;
  if (sqlite3_open_v2(source.c_str(), &from.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return copyFailed(error, from.db ? sqlite3_errmsg(from.db) : "Cannot open the database");
  sqlite3_busy_timeout(from.db, Database::kDefaultBusyTimeoutMs);

  const std::string partial = target + ".partial-" + std::to_string(::getpid());
  fs::remove(partial, ec);
  {
    Connection to;
    if (sqlite3_open_v2(partial.c_str(), &to.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
      std::string reason = to.db ? sqlite3_errmsg(to.db) : "Cannot create the copy";
      fs::remove(partial, ec);
      return copyFailed(error, reason);
    }
    sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
    int rc = SQLITE_ERROR;
    if (backup) {
      // One step copies every page; a writer in another process makes it wait (busy timeout)
      // rather than restart.
      for (int attempt = 0; attempt < 250; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        sqlite3_sleep(20);
      }
      sqlite3_backup_finish(backup);
    }
    if (rc != SQLITE_DONE) {
      std::string reason = rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED
                               ? "The database stayed busy"
                               : sqlite3_errstr(rc);
      to.close();
      fs::remove(partial, ec);
      return copyFailed(error, reason);
    }
  }
  fs::rename(partial, target, ec);
  if (ec) {
    std::string reason = ec.message();
    fs::remove(partial, ec);
    return copyFailed(error, reason);
  }
  return true;
}

void BackupStore::removeInterruptedCopies(const std::string& folder) {
  // A copy still being made by a running process is left to it.
  filewrite::removeFilesOfGoneProcesses(
      folder, [](std::string_view name) -> std::optional<std::string_view> {
        const size_t mark = name.rfind(".partial-");
        if (mark == std::string_view::npos) return std::nullopt;
        return name.substr(mark + std::string_view(".partial-").size());
      });
}

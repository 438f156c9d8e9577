// One connection to an SQLite file: statements with bound "?" arguments, result sets,
// exclusive transactions, savepoints and a cache of prepared statements. Every connection waits
// for a busy file (another process writing) up to its busy timeout before failing.
// Not thread-safe: one thread at a time, normally through a DatabaseQueue.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/sqlite/ResultSet.h"
#include "platform/sqlite/SqlValue.h"
#include "platform/sqlite/Statement.h"

struct sqlite3;

class Database {
 public:
  static constexpr const char* kErrorDomain = "Database";
  static constexpr int kDefaultBusyTimeoutMs = 5000;

  enum class OpenMode { kCreate, kExistingOnly, kReadOnly };

  // Opens (and with kCreate makes) the file. nullptr and *error on failure. A file that exists
  // but is not a database opens; the first statement then fails with "file is not a database".
  // A connection whose owner lets one thread at a time use it (`ownerSerializes`) goes without
  // SQLite's own lock around every call, a tenth of reading a long list of rows.
  static std::unique_ptr<Database> open(const std::string& path, Error* error = nullptr,
                                        OpenMode mode = OpenMode::kCreate,
                                        bool ownerSerializes = false);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& path() const { return path_; }

  // Runs a statement for its effect; false (and the failure logged) when it fails.
  bool executeUpdate(const std::string& sql, const SqlArgs& args = {});
  // A statement prepared once for many runs (bulk loads): bind its values through the
  // Statement, run it with runPrepared, and hand it back with releaseStatement when done. Null
  // (and the failure logged) when it cannot be prepared.
  std::shared_ptr<Statement> prepareForRuns(const std::string& sql);
  // Runs it once for its effect and resets it, its values still bound, for the next run (bind
  // only what changes); false (and the failure logged) when it fails.
  bool runPrepared(Statement& stmt);
  // Runs a query; an invalid ResultSet when it cannot be prepared or bound.
  ResultSet executeQuery(const std::string& sql, const SqlArgs& args = {});
  // Runs several ";"-separated statements without arguments (schema scripts).
  bool executeStatements(const std::string& sql);
  // The first column of the first row; absent when there is no row, it is NULL or the query fails.
  std::optional<int64_t> int64ForQuery(const std::string& sql, const SqlArgs& args = {});
  std::optional<std::string> stringForQuery(const std::string& sql, const SqlArgs& args = {});

  int lastErrorCode() const;
  // Whether a code says the file was locked by another connection past the busy timeout.
  static bool isBusyCode(int code);
  // Failed statements and steps so far on this connection; a caller compares two readings to
  // learn whether anything it ran in between failed (a read that failed is not "no rows").
  uint64_t failureCount() const { return failures_; }
  // The code and the message of the last failure counted in failureCount() (the connection's
  // own message moves on with the next statement, a rollback included).
  int lastFailureCode() const { return lastFailureCode_; }
  const std::string& lastFailureMessage() const { return lastFailureMessage_; }
  void noteFailure(int code);
  std::string lastErrorMessage() const;
  Error lastError() const;
  int64_t changes() const;
  // Rows changed through this connection since it opened (a count that only grows).
  int64_t totalChanges() const;
  int64_t lastInsertRowId() const;

  // Reads of the whole file stay in memory: memory-mapped reads and a page cache (which also
  // bounds what a sort keeps in memory before it spills to temporary files) sized for the file
  // as it is now, within fixed caps.
  void sizeCachesForFile();

  void setBusyTimeoutMs(int ms);
  int busyTimeoutMs() const { return busyTimeoutMs_; }

  // Transactions. Exclusive takes the write lock up front, so two writers never both hold a read
  // lock and dead-end on upgrade; the busy timeout covers the wait.
  bool beginExclusiveTransaction();
  bool beginDeferredTransaction();
  bool commit();
  bool rollback();
  bool inTransaction() const;

  // Savepoints nest inside a transaction or stand alone. The name is an identifier of ours,
  // never outside text.
  bool startSavepoint(const std::string& name);
  bool releaseSavepoint(const std::string& name);
  bool rollbackToSavepoint(const std::string& name);
  // Runs block inside a savepoint; rolls it back when the block sets rollback.
  // Returns true when the savepoint was released with the block's changes.
  bool inSavepoint(const std::string& name, const std::function<void(bool& rollback)>& block);

  // Schema questions (tests and migrations).
  bool tableExists(const std::string& table);
  bool columnExists(const std::string& table, const std::string& column);
  std::vector<std::string> columnNames(const std::string& table);

  void setShouldCacheStatements(bool on);
  void clearCachedStatements();

  // Sees every statement run in this process as it finishes (its text and its work), so that
  // tests can bound what a read costs; none by default. Not for use while statements run.
  using WorkObserver = std::function<void(const std::string& sql, const Statement::Work& work)>;
  static void setWorkObserver(WorkObserver observer);

  // Result sets hand their statement back here when they close.
  void releaseStatement(const std::shared_ptr<Statement>& stmt);

 private:
  Database(sqlite3* handle, std::string path);
  std::shared_ptr<Statement> prepare(const std::string& sql);
  void logFailure(const std::string& sql);
  // Steps the statement to its end; false (and the failure logged) when it fails.
  bool stepToEnd(Statement& stmt);
  // Hands the work of the run just finished to the observer and resets the statement.
  static void finishRun(Statement& stmt, bool keepBindings);

  sqlite3* db_;
  std::string path_;
  int busyTimeoutMs_ = 0;
  uint64_t failures_ = 0;
  int lastFailureCode_ = 0;
  std::string lastFailureMessage_;
  bool cacheStatements_ = true;
  std::unordered_map<std::string, std::vector<std::shared_ptr<Statement>>> cache_;
};

/*
 * Opens one connection and lends it to blocks, one at a time under mutex_, with or without a
 * transaction around them. Each run passes enter() first, then takes the mutex and stores the
 * calling thread in owner_, which is what enter() compares when a block calls back in. The two
 * transaction methods turn the outcome of the block into true, or into false and an Error.
 */
#include "platform/sqlite/DatabaseQueue.h"

#include "platform/foundation/Log.h"

std::unique_ptr<DatabaseQueue> DatabaseQueue::open(const std::string& path, Error* error,
                                                   Database::OpenMode mode) {
  // Every use of the connection is a block run under the queue's mutex.
  auto db = Database::open(path, error, mode, true);
  if (!db) return nullptr;
  return std::make_unique<DatabaseQueue>(std::move(db));
}

// Must run before the mutex is locked: std::mutex is not recursive, so the same thread cannot lock
// it a second time.
bool DatabaseQueue::enter(Error* error) {
  if (isCurrentThreadInside()) {
    ZLOG_ERROR("Database queue re-entered from its own block; the inner call is refused");
    return setError(error, Error{Database::kErrorDomain, 1, "Database queue re-entered",
                                 "A database operation was called from inside another one"});
  }
  return true;
}

bool DatabaseQueue::inDatabase(const std::function<void(Database&)>& block) {
  if (!enter(nullptr)) return false;
  std::lock_guard lock(mutex_);
  owner_.store(std::this_thread::get_id());
  block(*db_);
  owner_.store(std::thread::id());
  return true;
}

bool DatabaseQueue::inTransaction(const std::function<void(Database&, bool&)>& block,
                                  Error* error) {
  if (!enter(error)) return false;
  std::lock_guard lock(mutex_);
  owner_.store(std::this_thread::get_id());
  // Declared after the lock, so it is destroyed first: owner_ is cleared while the mutex is still
  // held and cannot wipe the id of the next thread to enter.
  struct Leave {
    std::atomic<std::thread::id>& owner;
    ~Leave() { owner.store(std::thread::id()); }
  } leave{owner_};

  if (!db_->beginExclusiveTransaction()) {
    return setError(error, db_->lastError());
  }
  bool rollback = false;
  block(*db_, rollback);
  if (rollback) {
    // Taken before the rollback, which is itself a use of the connection and could replace its
    // last error.
    Error cause = db_->lastError();
    // SQLite ends the transaction by itself on some errors, so there may be nothing left to roll
    // back.
    if (db_->inTransaction()) db_->rollback();
    return setError(error, Error{Database::kErrorDomain, cause.code, "Transaction rolled back",
                                 cause.failureReason});
  }
  if (!db_->commit()) {
    Error cause = db_->lastError();
    if (db_->inTransaction()) db_->rollback();
    return setError(error, cause);
  }
  return true;
}

bool DatabaseQueue::inReadTransaction(const std::function<void(Database&)>& block, Error* error) {
  if (!enter(error)) return false;
  std::lock_guard lock(mutex_);
  owner_.store(std::this_thread::get_id());
  struct Leave {
    std::atomic<std::thread::id>& owner;
    ~Leave() { owner.store(std::thread::id()); }
  } leave{owner_};

  if (!db_->beginDeferredTransaction()) return setError(error, db_->lastError());
  // Comparing the count around the block catches a failed read the block did not report: going
  // from 4 to 5 makes the call return false even if later queries succeed.
  const uint64_t failuresBefore = db_->failureCount();
  block(*db_);
  const bool failed = db_->failureCount() != failuresBefore;
  const int code = db_->lastFailureCode();
  // Nothing was written: ending the transaction either way releases the shared lock.
  if (db_->inTransaction() && !db_->commit() && db_->inTransaction()) db_->rollback();
  if (!failed) return true;
  return setError(error, Error{Database::kErrorDomain, code, "Read failed",
                               Database::isBusyCode(code) ? "database is locked" : "a query failed"});
}

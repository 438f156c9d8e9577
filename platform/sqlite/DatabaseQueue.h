// A serial queue over one Database connection: each block runs synchronously on the caller's
// thread while the queue's mutex is held, so blocks from any thread run one at a time.
// A block that calls back into the same queue would wait for itself forever; the queue detects
// that re-entry, logs it and refuses the inner call (it returns false without running the block).
// Thread-safe. The Database handed to a block is valid only inside the block.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/foundation/Error.h"
#include "platform/sqlite/Database.h"

class DatabaseQueue {
 public:
  // nullptr and *error when the file cannot be opened.
  static std::unique_ptr<DatabaseQueue> open(const std::string& path, Error* error = nullptr,
                                             Database::OpenMode mode = Database::OpenMode::kCreate);
  explicit DatabaseQueue(std::unique_ptr<Database> db) : db_(std::move(db)) {}

  const std::string& path() const { return db_->path(); }
  int busyTimeoutMs() const { return db_->busyTimeoutMs(); }

  // Runs the block on the connection without a transaction. False when refused (re-entry).
  bool inDatabase(const std::function<void(Database&)>& block);
  // Runs the block inside an exclusive transaction and commits unless the block set rollback.
  // True when the block ran and its transaction committed. False (and *error) when the
  // transaction could not begin (busy, not a database), the block asked for a rollback, the
  // commit failed, or the call was a re-entry.
  bool inTransaction(const std::function<void(Database& db, bool& rollback)>& block,
                     Error* error = nullptr);

  // Runs the block inside a deferred transaction: its first read takes a shared lock, so readers
  // do not queue behind each other, and everything it reads is one consistent state. True when
  // the block ran and none of its statements failed; false (and *error, whose code is the
  // database's, e.g. SQLITE_BUSY for a file locked past the busy timeout) otherwise: a read that
  // failed is never an empty answer.
  bool inReadTransaction(const std::function<void(Database& db)>& block, Error* error = nullptr);

  // Whether the calling thread is inside a block of this queue.
  bool isCurrentThreadInside() const { return owner_.load() == std::this_thread::get_id(); }

 private:
  bool enter(Error* error);

  std::unique_ptr<Database> db_;
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
};

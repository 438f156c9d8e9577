/*
 * Steps a Statement through its rows and passes column reads on to it, with fallbacks when there
 * is no statement. next() drives the state: done_ latches at the end or on an error, and error_
 * tells the two apart. close() hands the statement back through the Database and drops both
 * pointers, after which reads give null, 0 or absent; the destructor and move assignment go
 * through it too.
 */
#include "platform/sqlite/ResultSet.h"

#include <sqlite3.h>

#include "platform/foundation/Log.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/Statement.h"

ResultSet::ResultSet(Database* db, std::shared_ptr<Statement> stmt)
    : db_(db), stmt_(std::move(stmt)) {}

ResultSet::~ResultSet() { close(); }

ResultSet::ResultSet(ResultSet&& other) noexcept
    : db_(other.db_), stmt_(std::move(other.stmt_)), error_(other.error_), done_(other.done_) {
  // The move has already emptied the other stmt_, so its close() does nothing.
  other.db_ = nullptr;
}

ResultSet& ResultSet::operator=(ResultSet&& other) noexcept {
  if (this != &other) {
    // Gives back the statement held so far before its pointer is overwritten.
    close();
    db_ = other.db_;
    stmt_ = std::move(other.stmt_);
    error_ = other.error_;
    done_ = other.done_;
    other.db_ = nullptr;
  }
  return *this;
}

bool ResultSet::next() {
  // Stepping a statement again after SQLITE_DONE can restart the query, so a finished set stays
  // finished.
  if (!stmt_ || done_) return false;
  int rc = stmt_->step();
  if (rc == SQLITE_ROW) return true;
  done_ = true;
  if (rc != SQLITE_DONE) {
    error_ = true;
    if (db_) db_->noteFailure(rc);
    ZLOG_ERROR("Database error {}: \"{}\" in \"{}\"", rc,
               db_ ? db_->lastErrorMessage() : std::string(), stmt_->sql());
  }
  return false;
}

void ResultSet::close() {
  if (!stmt_) return;
  if (db_) {
    db_->releaseStatement(stmt_);
  } else {
    stmt_->reset();
    stmt_->setInUse(false);
  }
  // With stmt_ empty a second close() returns at once, so the statement is not released twice.
  stmt_.reset();
  db_ = nullptr;
}

int ResultSet::columnCount() const { return stmt_ ? stmt_->columnCount() : 0; }

// An unknown column gives -1, which the readers below treat like NULL: 0, absent, or isNull()
// true.
int ResultSet::indexOf(const std::string& column) const {
  return stmt_ ? stmt_->columnIndex(column) : -1;
}

bool ResultSet::isNull(int index) const { return !stmt_ || index < 0 || stmt_->isNull(index); }
bool ResultSet::isNull(const std::string& column) const { return isNull(indexOf(column)); }

int64_t ResultSet::int64At(int index) const {
  return (stmt_ && index >= 0) ? stmt_->int64At(index) : 0;
}
int64_t ResultSet::int64For(const std::string& column) const { return int64At(indexOf(column)); }

double ResultSet::doubleAt(int index) const {
  return (stmt_ && index >= 0) ? stmt_->doubleAt(index) : 0;
}

std::optional<std::string> ResultSet::stringAt(int index) const {
  if (!stmt_ || index < 0) return std::nullopt;
  return stmt_->stringAt(index);
}
std::optional<std::string> ResultSet::stringFor(const std::string& column) const {
  return stringAt(indexOf(column));
}

std::optional<Date> ResultSet::dateAt(int index) const {
  if (!stmt_ || index < 0) return std::nullopt;
  return stmt_->dateAt(index);
}
std::optional<Date> ResultSet::dateFor(const std::string& column) const {
  return dateAt(indexOf(column));
}

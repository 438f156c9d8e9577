/*
 * Wraps one sqlite3_stmt from binding through stepping to reading, and finalizes it on
 * destruction. Values are bound first, step() then moves to each row, the column readers look at
 * the row it stopped on, and reset() or rewind() makes the statement ready for another run. step()
 * also counts rows, which takeWork() reports beside SQLite's own counters. Errors come back as
 * SQLite result codes.
 */
#include "platform/sqlite/Statement.h"

#include <sqlite3.h>
#include <strings.h>

Statement::~Statement() { sqlite3_finalize(stmt_); }

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

int Statement::bind(int index, const SqlValue& value) {
  const auto& s = value.storage();
  if (std::holds_alternative<int64_t>(s))
    return sqlite3_bind_int64(stmt_, index, std::get<int64_t>(s));
  if (std::holds_alternative<double>(s))
    return sqlite3_bind_double(stmt_, index, std::get<double>(s));
  if (std::holds_alternative<std::string>(s)) {
    const auto& text = std::get<std::string>(s);
    // SQLITE_TRANSIENT makes SQLite take its own copy, so value may go away right after the call;
    // bindText() below keeps only the pointer.
    return sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
  }
  return sqlite3_bind_null(stmt_, index);
}

int Statement::bindInt64(int index, int64_t value) {
  return sqlite3_bind_int64(stmt_, index, value);
}

int Statement::bindText(int index, std::string_view text) {
  return sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int Statement::bindTextOrNull(int index, const std::optional<std::string>& text) {
  return text ? bindText(index, std::string_view(*text)) : sqlite3_bind_null(stmt_, index);
}

int Statement::bindAll(const SqlArgs& args) {
  // The count is checked before anything is bound: two values for three parameters give
  // SQLITE_RANGE and leave the bindings untouched.
  if (static_cast<int>(args.size()) != parameterCount()) return SQLITE_RANGE;
  for (size_t i = 0; i < args.size(); ++i) {
    int rc = bind(static_cast<int>(i) + 1, args[i]);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

int Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) ++rows_;
  return rc;
}

Statement::Work Statement::takeWork() {
  // The final 1 makes SQLite zero each counter as it is read; rows_ is cleared by hand to match.
  Work work{sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_VM_STEP, 1),
            sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1), rows_};
  rows_ = 0;
  return work;
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps the bindings, so they are cleared separately; this also drops pointers to
  // text bound without a copy.
  sqlite3_clear_bindings(stmt_);
}

void Statement::rewind() { sqlite3_reset(stmt_); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int index) const {
  const char* name = sqlite3_column_name(stmt_, index);
  return name ? name : "";
}

int Statement::columnIndex(const std::string& name) const {
  int n = columnCount();
  for (int i = 0; i < n; ++i) {
    const char* c = sqlite3_column_name(stmt_, i);
    // When two columns share a name, the one further left wins.
    if (c && strcasecmp(c, name.c_str()) == 0) return i;
  }
  return -1;
}

bool Statement::isNull(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

int64_t Statement::int64At(int index) const { return sqlite3_column_int64(stmt_, index); }

double Statement::doubleAt(int index) const { return sqlite3_column_double(stmt_, index); }

std::optional<std::string> Statement::stringAt(int index) const {
  if (isNull(index)) return std::nullopt;
  // The text is fetched before its length because this call may convert the value to UTF-8, and
  // the byte count must describe the converted form: an integer 42 gives "42" and 2 bytes.
  const unsigned char* text = sqlite3_column_text(stmt_, index);
  int bytes = sqlite3_column_bytes(stmt_, index);
  // A zero-length blob gives a null pointer though the column is not NULL, so it reads as empty
  // text and not as absent.
  if (!text) return std::string();
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

std::optional<Date> Statement::dateAt(int index) const {
  if (isNull(index)) return std::nullopt;
  return Date(sqlite3_column_double(stmt_, index));
}

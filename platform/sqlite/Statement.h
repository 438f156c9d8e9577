// One prepared SQL statement of a Database connection: typed binds by position ("?", 1-based) and
// typed reads of the current row by column index (0-based). Owned by its Database (which may cache
// it for reuse); used on the connection's thread only and never after the Database is gone.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/sqlite/SqlValue.h"

struct sqlite3_stmt;

class Statement {
 public:
  Statement(sqlite3_stmt* stmt, std::string sql) : stmt_(stmt), sql_(std::move(sql)) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  const std::string& sql() const { return sql_; }
  int parameterCount() const;

  // Returns the SQLite result code (SQLITE_OK on success).
  int bind(int index, const SqlValue& value);
  // Binds every value in order; fails when the count does not match the statement's "?" count.
  int bindAll(const SqlArgs& args);
  // Typed binds for statements run many times. The text is not copied: it must stay as it is
  // until the statement has run and been reset.
  int bindInt64(int index, int64_t value);
  int bindText(int index, std::string_view text);
  int bindTextOrNull(int index, const std::optional<std::string>& text);
  int step();     // SQLITE_ROW, SQLITE_DONE or an error code
  void reset();   // resets and clears the bindings
  void rewind();  // resets and keeps the bindings

  // The work of the run since the last reset: virtual machine steps, forward steps of full table
  // scans, and rows returned. Reading it starts the counts again.
  struct Work {
    int64_t vmSteps = 0, fullScanSteps = 0, rows = 0;
  };
  Work takeWork();

  int columnCount() const;
  std::string columnName(int index) const;
  int columnIndex(const std::string& name) const;  // -1 when absent (case-insensitive)
  bool isNull(int index) const;
  int64_t int64At(int index) const;                      // NULL reads 0
  double doubleAt(int index) const;                      // NULL reads 0
  std::optional<std::string> stringAt(int index) const;  // NULL reads absent
  std::optional<Date> dateAt(int index) const;           // NULL reads absent; seconds since 1970

  bool inUse() const { return inUse_; }
  void setInUse(bool v) { inUse_ = v; }

 private:
  sqlite3_stmt* stmt_;
  std::string sql_;
  bool inUse_ = false;
  int64_t rows_ = 0;
};

// The rows of one query, stepped one at a time with next(), read by column index or name.
// Holds its statement until closed or destroyed; must not outlive its Database and is used on the
// thread that runs the query. An invalid result set (the query failed to prepare) has no rows.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Date.h"

class Statement;
class Database;

class ResultSet {
 public:
  ResultSet() = default;
  ResultSet(Database* db, std::shared_ptr<Statement> stmt);
  ~ResultSet();
  ResultSet(ResultSet&& other) noexcept;
  ResultSet& operator=(ResultSet&& other) noexcept;
  ResultSet(const ResultSet&) = delete;
  ResultSet& operator=(const ResultSet&) = delete;

  bool valid() const { return stmt_ != nullptr; }
  explicit operator bool() const { return valid(); }
  // Moves to the next row; false at the end or on an error (hadError() tells which).
  bool next();
  bool hadError() const { return error_; }
  void close();

  int columnCount() const;
  bool isNull(int index) const;
  bool isNull(const std::string& column) const;
  int64_t int64At(int index) const;
  int64_t int64For(const std::string& column) const;
  int intAt(int index) const { return static_cast<int>(int64At(index)); }
  bool boolAt(int index) const { return int64At(index) != 0; }
  bool boolFor(const std::string& column) const { return int64For(column) != 0; }
  double doubleAt(int index) const;
  std::optional<std::string> stringAt(int index) const;
  std::optional<std::string> stringFor(const std::string& column) const;
  std::optional<Date> dateAt(int index) const;
  std::optional<Date> dateFor(const std::string& column) const;

 private:
  int indexOf(const std::string& column) const;

  Database* db_ = nullptr;
  std::shared_ptr<Statement> stmt_;
  bool error_ = false;
  bool done_ = false;
};

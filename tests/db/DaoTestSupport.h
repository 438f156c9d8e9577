// Helpers for DAO tests: a DAO on a fresh file in the test home, and builders of records.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Classes/Service/DAO.h"
#include "platform/sqlite/Database.h"

namespace daotest {

inline Ref<TimeInterval> interval(double from, double to, std::optional<std::string> guid = {}) {
  auto i = std::make_shared<TimeInterval>();
  i->guid = guid;
  i->range = DateRange::dateRangeFrom(Date(from), Date(to));
  return i;
}

inline Ref<TimeLog> log(const std::string& guid, const std::string& type,
                        std::vector<Ref<TimeInterval>> intervals = {},
                        std::optional<std::string> comment = {}) {
  auto l = std::make_shared<TimeLog>();
  l->guid = guid;
  l->setCategoryGuid(type);
  l->comment = comment;
  l->timeIntervals = std::move(intervals);
  l->modifiedBy = "device-1";
  return l;
}

inline Ref<LogCategory> type(const std::string& guid, const std::string& name) {
  auto c = DAO::categoryWithName(name, 0x112233, "cat_1");
  c->guid = guid;
  return c;
}

// A second, plain connection to the DAO's file for checking rows directly.
inline std::unique_ptr<Database> peek(const DAO& dao) { return Database::open(dao.path()); }

}  // namespace daotest

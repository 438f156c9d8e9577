// Shared set-up of the statistics, formatting and goal tests: a fresh database behind the real
// services, and one-line helpers for activity types, groups and stopped activities.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/DateExtension.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "tests/support/ZentrelTest.h"

class StatisticsTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    dao = UserService::sharedInstance().dao();
    ASSERT_TRUE(dao && dao->isReady());
    dao->setSecondsPrecision(true);
  }

  // A type (or a group) under `parent`, stored; the tree is rebuilt on the next look-up.
  std::string type(const std::string& name, const std::optional<std::string>& parent = {},
                   bool group = false) {
    Ref<LogCategory> c =
        group ? std::make_shared<CategoryGroup>() : std::make_shared<LogCategory>();
    c->guid = generateGUID();
    c->name = name;
    c->imageGuid = "cat_1";
    c->parentGuid = parent;
    EXPECT_TRUE(dao->saveCategory(c));
    CategoryService::sharedInstance().cleanCache();
    return *c->guid;
  }
  std::string group(const std::string& name, const std::optional<std::string>& parent = {}) {
    return type(name, parent, true);
  }

  // A stopped activity of the type with one interval per pair of dates.
  Ref<TimeLog> activity(const std::string& typeGuid,
                        const std::vector<std::pair<Date, Date>>& spans,
                        const std::optional<std::string>& comment = {}) {
    auto log = std::make_shared<TimeLog>();
    log->guid = generateGUID();
    log->setCategoryGuid(typeGuid);
    log->comment = comment;
    for (const auto& [from, to] : spans) {
      auto i = std::make_shared<TimeInterval>();
      i->range = DateRange::dateRangeFrom(from, to);
      i->categoryGuid = typeGuid;
      log->timeIntervals.push_back(i);
    }
    EXPECT_TRUE(dao->saveLog(log));
    LogService::sharedInstance().cleanCache();
    return log;
  }

  // A running activity of the type started at `start` (optionally with closed intervals).
  Ref<TimeLog> running(const std::string& typeGuid, Date start,
                       const std::vector<std::pair<Date, Date>>& spans = {}) {
    auto run = std::make_shared<TimeLog>();
    run->guid = generateGUID();
    run->setCategoryGuid(typeGuid);
    run->state = ActivityState::kRunning;
    run->startDate = start;
    for (const auto& [from, to] : spans) {
      auto i = std::make_shared<TimeInterval>();
      i->range = DateRange::dateRangeFrom(from, to);
      run->timeIntervals.push_back(i);
    }
    EXPECT_TRUE(dao->saveLog(run));
    LogService::sharedInstance().cleanCache();
    return run;
  }

  Ref<DAO> dao;
};

// A wall-clock time in the test's zone.
inline Date at(long y, long mo, long d, long h = 0, long mi = 0, long s = 0) {
  DateComponents c = DateComponents::ymd(y, mo, d);
  c.hour = h;
  c.minute = mi;
  c.second = s;
  return DateExtension::dateFromComponents(c);
}

inline Ref<DateRange> span(Date from, Date to) { return DateRange::dateRangeFrom(from, to); }

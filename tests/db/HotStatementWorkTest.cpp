// The statements run at every start, pause, resume and stop, by the widget and intent reads, and
// by the History and statistics reads of a period, on a history of five years: each may only do
// work in proportion to the rows it returns. A plan that walks every activity or every interval
// (a poor index choice) does tens of thousands of steps here and fails.
#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "Classes/Model/MonthInterval.h"
#include "Classes/Model/WeekInterval.h"
#include "Classes/Model/YearInterval.h"
#include "Classes/Service/StatisticsService.h"
#include "platform/foundation/Clock.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace {

constexpr int kYears = 5;
constexpr int kPerDay = 4;
constexpr int kTypes = 24;

class HotStatementWorkTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    for (int t = 0; t < kTypes; ++t) typeList.push_back(newType("Type " + std::to_string(t)));
    loadHistory();
    logs().cleanCache();
  }
  void TearDown() override {
    Database::setWorkObserver(nullptr);
    BridgeTest::TearDown();
  }

  // Stopped activities of one interval each, kPerDay a day for kYears up to yesterday, and two
  // paused ones; written in one transaction straight into the tables.
  void loadHistory() {
    const int64_t today = static_cast<int64_t>(kPinnedNow) / 86400 * 86400;
    const int64_t days = kYears * 365;
    const bool stored = dao->dbQueue()->inTransaction([&](Database& db, bool& rollback) {
      int n = 0;
      for (int64_t d = days; d >= 1; --d) {
        for (int k = 0; k < kPerDay; ++k, ++n) {
          const int64_t from = today - d * 86400 + 7 * 3600 + k * 3 * 3600;
          if (!store(db, n, from, from + 5400 + (n % 7) * 60, 0)) rollback = true;
        }
      }
      for (int p = 0; p < 2; ++p, ++n)
        if (!store(db, n, today - 86400 + 20 * 3600 + p * 600,
                   today - 86400 + 20 * 3600 + p * 600 + 300, 2))
          rollback = true;
    });
    ASSERT_TRUE(stored);
    activityCount = number("SELECT COUNT(*) FROM logs");
  }
  bool store(Database& db, int n, int64_t from, int64_t to, int state) {
    const std::string guid = "L" + std::to_string(n), type = *typeList[n % kTypes]->guid;
    return db.executeUpdate(
               "INSERT INTO logs (guid, state, category_guid, sync_status, is_deleted, updated_on) "
               "VALUES (?, ?, ?, 0, 0, ?)",
               {guid, state, type, to}) &&
           db.executeUpdate(
               "INSERT INTO time_intervals (guid, start, finish, start_m, finish_m, log_guid, "
               "sync_status, is_deleted, category_guid, updated_on) VALUES (?, ?, ?, ?, ?, ?, 0, "
               "0, ?, ?)",
               {"I" + std::to_string(n), from, to, from / 60 * 60, to / 60 * 60, guid, type, to});
  }

  // Runs `step` while recording every statement of the process, then checks each one's work.
  void expectBoundedWork(const std::string& what, const std::function<void()>& step) {
    SCOPED_TRACE(what);
    std::map<std::string, Statement::Work> worst;
    Database::setWorkObserver([&](const std::string& sql, const Statement::Work& work) {
      auto [it, first] = worst.emplace(sql, work);
      auto& w = it->second;
      if (!first && work.vmSteps - 64 * work.rows > w.vmSteps - 64 * w.rows) w = work;
    });
    step();
    Database::setWorkObserver(nullptr);
    ASSERT_FALSE(worst.empty());
    for (const auto& [sql, work] : worst) {
      // A few hundred steps of set-up, and a few dozen per row read or written; walking the
      // history costs several steps for each of its thousands of rows.
      EXPECT_LE(work.vmSteps, 600 + 64 * work.rows)
          << sql << "\n  rows " << work.rows << ", full-scan steps " << work.fullScanSteps;
    }
  }

  std::vector<Ref<LogCategory>> typeList;
  int64_t activityCount = 0;
};

TEST_F(HotStatementWorkTest, StateChangesOfTheApplication) {
  ASSERT_GT(activityCount, kYears * 365 * kPerDay);
  Ref<TimeLog> log;
  expectBoundedWork("start", [&] {
    log = logs().startForCategory(typeList[3], std::string("device"),
                                  LogService::OnStart::kPauseOthers, 0);
  });
  ASSERT_TRUE(log);
  Clock::pin(Date(kPinnedNow + 120));
  expectBoundedWork("pause", [&] { EXPECT_TRUE(logs().pause(log, 0)); });
  expectBoundedWork("resume", [&] { EXPECT_TRUE(logs().resume(log)); });
  Clock::pin(Date(kPinnedNow + 240));
  expectBoundedWork("stop", [&] { EXPECT_TRUE(logs().stop(log, 0)); });
  expectBoundedWork("current activities", [&] {
    logs().cleanCache();
    EXPECT_EQ(logs().currentActivities().size(), 2u);  // the two paused ones
  });
}

TEST_F(HotStatementWorkTest, StateChangesAndReadsOfTheExtensions) {
  auto m = manager();
  expectBoundedWork("types", [&] { EXPECT_EQ(m.findCategoriesOnly().size(), size_t{kTypes}); });
  expectBoundedWork("start", [&] { EXPECT_TRUE(m.startActivity(*typeList[5]->guid, 2, nullptr)); });
  Ref<WidgetActivity> running;
  expectBoundedWork("open activities", [&] {
    auto open = m.findActivities();
    EXPECT_EQ(open.size(), 3u);
    if (!open.empty()) running = open.front();
  });
  ASSERT_TRUE(running);
  ASSERT_EQ(running->state, 1);
  Clock::pin(Date(kPinnedNow + 120));
  expectBoundedWork("pause", [&] { EXPECT_TRUE(m.pauseActivity(running)); });
  expectBoundedWork("resume",
                    [&] { EXPECT_TRUE(m.resumeActivity(open(*running->guid), 0, nullptr)); });
  Clock::pin(Date(kPinnedNow + 240));
  expectBoundedWork("stop", [&] { EXPECT_TRUE(m.stopActivity(open(*running->guid))); });
}

TEST_F(HotStatementWorkTest, PeriodReadsOfHistoryAndStatistics) {
  const Date now = Clock::now();
  const std::vector<std::pair<const char*, Ref<DateRange>>> periods = {
      {"last week", WeekInterval(now.dateByAddingTimeInterval(-7 * 86400)).dateRange()},
      {"this month", MonthInterval(now).dateRange()},
      {"this year", YearInterval(now).dateRange()},
      {"last month",
       MonthInterval(MonthInterval(now).dateRange()->fromDate()->dateByAddingTimeInterval(-1))
           .dateRange()},
  };
  for (const auto& [name, range] : periods) {
    expectBoundedWork(std::string("history of ") + name,
                      [&] { EXPECT_FALSE(logs().logsForDateRange(range).empty()); });
    expectBoundedWork(std::string("statistics of ") + name, [&] {
      EXPECT_GT(StatisticsService::logStatisticsForDateRange(range)->loggedDuration, 0);
    });
    // The pie chart reads the period's spans alone.
    expectBoundedWork(std::string("pie chart of ") + name, [&] {
      EXPECT_GT(StatisticsService::logTotalsForDateRange(range)->loggedDuration, 0);
    });
    // As a goal over every type counts a period of its history.
    expectBoundedWork(std::string("statistics of every type for ") + name, [&] {
      EXPECT_GT(StatisticsService::logStatisticsForDateRange(range, typeList, false)->loggedDuration,
                0);
    });
  }
}

// A type's whole history reads that type's rows, not every interval in time order.
TEST_F(HotStatementWorkTest, AWholeHistoryOfOneType) {
  expectBoundedWork("history of one type", [&] {
    EXPECT_FALSE(
        logs().logsForDateRange(nullptr, std::vector<Ref<LogCategory>>{typeList[3]}).empty());
  });
}

// Storing a download matches its rows against the GUIDs read once, never by a scan per row; a
// row the history already holds is updated, a new one inserted.
TEST_F(HotStatementWorkTest, StoringADownload) {
  std::vector<Ref<TimeLog>> activities;
  std::vector<Ref<TimeInterval>> intervals;
  const std::string type = *typeList[2]->guid;
  for (int n = 0; n < 500; ++n) {
    auto log = std::make_shared<TimeLog>();
    log->guid = n < 100 ? "L" + std::to_string(n * 7) : "NEW-" + std::to_string(n);
    log->setCategoryGuid(type);
    log->state = 0;
    log->revision = 40;
    activities.push_back(log);
    auto i = std::make_shared<TimeInterval>();
    i->guid = n < 100 ? "I" + std::to_string(n * 7) : "NEW-I" + std::to_string(n);
    i->logGuid = log->guid;
    i->range = DateRange::dateRangeFrom(Date(kPinnedNow - 86400 * 3000.0 + n * 600),
                                        Date(kPinnedNow - 86400 * 3000.0 + n * 600 + 300));
    i->revision = 40;
    intervals.push_back(i);
  }
  expectBoundedWork("store", [&] {
    EXPECT_TRUE(dao->syncTypesToUpdateOnServer({}, {}, {}, activities, {}, intervals, {}, {}, false,
                                               40));
  });
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs"), activityCount + 400);
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals"), activityCount + 400);
  EXPECT_EQ(number("SELECT revision FROM time_intervals WHERE guid = 'I7'"), 40);
  EXPECT_EQ(number("SELECT revision FROM logs WHERE guid = 'L693'"), 40);
}

// Removing a month of the history: one transaction, each statement in proportion to its rows;
// a failure on the way leaves every interval as it was.
TEST_F(HotStatementWorkTest, RemovingAPeriod) {
  const auto month =
      MonthInterval(MonthInterval(Clock::now()).dateRange()->fromDate()->dateByAddingTimeInterval(-1))
          .dateRange();
  const auto listed = logs().logsForDateRange(month);
  ASSERT_GT(listed.size(), 100u);
  const Date start = *month->fromDate(), end = *month->toDate();
  const int64_t live = number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0");

  // The GUIDs are this test's own ("L<n>").
  exec("CREATE TRIGGER refuse BEFORE UPDATE OF is_deleted ON logs WHEN NEW.guid = '" +
       *listed[listed.size() / 2]->logGuid + "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  int transactions = 0;
  Database::setWorkObserver([&](const std::string& sql, const Statement::Work&) {
    if (sql.rfind("BEGIN", 0) == 0) ++transactions;
  });
  Error error;
  EXPECT_FALSE(logs().removeRange(listed, start, end, std::string("device"), &error));
  Database::setWorkObserver(nullptr);
  EXPECT_EQ(transactions, 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0"), live);
  exec("DROP TRIGGER refuse");

  expectBoundedWork("remove a month", [&] {
    EXPECT_TRUE(logs().removeRange(listed, start, end, std::string("device"), nullptr));
  });
  EXPECT_EQ(number("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0"),
            live - int64_t(listed.size()));
}

// The statements steered with a unary plus return what they return without it: the same rows,
// in the same order where they ask for one.
TEST_F(HotStatementWorkTest, SteeredStatementsReturnTheRowsOfThePlainOnes) {
  exec("UPDATE logs SET state = 1, is_deleted = 1 WHERE guid = 'L5'");  // deleted, still "running"
  exec("UPDATE logs SET state = 1, start_date = ? WHERE guid = 'L6'", {kPinnedNow - 60});
  const auto range = MonthInterval(Clock::now().dateByAddingTimeInterval(-40 * 86400)).dateRange();
  std::set<std::string> steered;
  Database::setWorkObserver([&](const std::string& sql, const Statement::Work&) {
    if (std::regex_search(sql, std::regex("\\+[a-z]"))) steered.insert(sql);
  });
  logs().cleanCache();
  logs().currentActivities();
  manager().findActivities();
  logs().logsForDateRange(range);
  Database::setWorkObserver(nullptr);
  ASSERT_GE(steered.size(), 3u);

  const SqlValue from(range->fromDate()), to(range->toDate());
  auto rowsOf = [&](const std::string& sql) {
    std::vector<std::string> rows;
    const SqlArgs args =
        sql.find('?') == std::string::npos ? SqlArgs{} : SqlArgs{from, to, from, to, from, to};
    dao->dbQueue()->inDatabase([&](Database& db) {
      ResultSet rs = db.executeQuery(sql, args);
      EXPECT_TRUE(rs.valid()) << sql;
      while (rs.next()) {
        std::string row;
        for (int c = 0; c < rs.columnCount(); ++c) row += rs.stringAt(c).value_or("NULL") + "|";
        rows.push_back(row);
      }
    });
    if (sql.find("ORDER BY") == std::string::npos) std::sort(rows.begin(), rows.end());
    return rows;
  };
  for (const auto& sql : steered) {
    const std::string plain = std::regex_replace(sql, std::regex("\\+([a-z])"), "$1");
    const auto rows = rowsOf(sql);
    EXPECT_FALSE(rows.empty()) << sql;
    EXPECT_EQ(rows, rowsOf(plain)) << sql;
  }
}

}  // namespace

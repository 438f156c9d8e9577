// Fixture of the service tests: a fresh home whose composition root (UserService) made the real
// DAO on "database.sqlite" and handed it to the services; the default types removed so that each
// case builds the types it needs; every activity and type notification recorded.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/DatabaseQueue.h"
#include "tests/support/ZentrelTest.h"

class ServiceTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    dao = UserService::sharedInstance().dao();
    ASSERT_TRUE(dao && dao->isReady());
    dao->setSecondsPrecision(true);
    exec("DELETE FROM categories");
    types().cleanCache();
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(kLogAddedNotification, this,
                       [this](const Notification& n) { logEvents.push_back(n.userInfo); });
    center.addObserver(kCategoryUpdatedNotification, this,
                       [this](const Notification& n) { typeEvents.push_back(n.userInfo); });
  }
  void TearDown() override {
    NotificationCenter::defaultCenter().removeObserver(this);
    dao.reset();
    ZentrelTest::TearDown();
  }

  static CategoryService& types() { return CategoryService::sharedInstance(); }
  static LogService& logs() { return LogService::sharedInstance(); }

  void exec(const std::string& sql, const SqlArgs& args = {}) {
    bool ok = false;
    dao->dbQueue()->inDatabase([&](Database& db) { ok = db.executeUpdate(sql, args); });
    ASSERT_TRUE(ok) << sql;
  }
  int64_t number(const std::string& sql, const SqlArgs& args = {}) {
    int64_t n = -1;
    dao->dbQueue()->inDatabase([&](Database& db) { n = db.int64ForQuery(sql, args).value_or(-1); });
    return n;
  }
  // The first column of the first row as a real number (times keep their fractions); -1 for none.
  double real(const std::string& sql, const SqlArgs& args = {}) {
    double v = -1;
    dao->dbQueue()->inDatabase([&](Database& db) {
      ResultSet rs = db.executeQuery(sql, args);
      if (rs.next()) v = rs.doubleAt(0);
    });
    return v;
  }
  // Stored intervals that end before they start.
  int64_t backwards() { return number("SELECT COUNT(*) FROM time_intervals WHERE finish < start"); }

  // A type or group saved through the service.
  Ref<LogCategory> newType(const std::string& name, std::optional<std::string> parent = {}) {
    auto t = std::make_shared<LogCategory>();
    return saved(t, name, std::move(parent));
  }
  Ref<LogCategory> newGroup(const std::string& name, std::optional<std::string> parent = {}) {
    auto g = std::make_shared<CategoryGroup>();
    return saved(g, name, std::move(parent));
  }

  // A wall-clock time of the pinned day (UTC).
  static Date at(int h, int m, double s = 0) {
    return Date(kPinnedNow - 9 * 3600 + h * 3600 + m * 60 + s);
  }
  static Ref<TimeInterval> iv(Date from, Date to, std::optional<std::string> guid = {}) {
    auto i = std::make_shared<TimeInterval>();
    i->range = DateRange::dateRangeFrom(from, to);
    i->guid = std::move(guid);
    return i;
  }
  // A stopped activity with these intervals, stored directly.
  Ref<TimeLog> storedLog(const Ref<LogCategory>& type,
                         const std::vector<std::pair<Date, Date>>& ranges) {
    auto log = std::make_shared<TimeLog>();
    log->guid = generateGUID();
    log->setCategoryGuid(type->guid);
    for (const auto& [from, to] : ranges) log->timeIntervals.push_back(iv(from, to));
    EXPECT_TRUE(dao->saveLog(log));
    for (const auto& i : log->timeIntervals) i->logGuid = log->guid;
    return log;
  }

  Ref<DAO> dao;
  std::vector<Value> logEvents;
  std::vector<Value> typeEvents;

 private:
  Ref<LogCategory> saved(const Ref<LogCategory>& c, const std::string& name,
                         std::optional<std::string> parent) {
    c->name = name;
    c->imageGuid = "cat_1";
    c->parentGuid = std::move(parent);
    Error error;
    EXPECT_TRUE(types().saveOrUpdate(c, &error)) << error.failureReason;
    return c;
  }
};

inline Value eventInfo(const char* event) { return Value(Value::Dictionary{{"event", event}}); }

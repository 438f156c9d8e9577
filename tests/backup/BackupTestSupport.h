// Shared set-up of the backup tests: the composed services on a fresh home (ZentrelTest), a
// database filled with every kind of data a backup carries or leaves out, and read-outs of the
// database taken with plain SQL (never with the backup reader under test).
#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/Goal.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/Backup/XMLWriter.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/DatabaseQueue.h"
#include "tests/support/ZentrelTest.h"

class BackupTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    UserService::sharedInstance();  // composes the DAO and hands it to the services
    // Backups carry whole seconds; read them back as such.
    dao()->setSecondsPrecision(true);
    observeRestores();
  }
  // Counts "BackupRestoredNotification" (again after a reset of the shared instances).
  void observeRestores() {
    restored_ = NotificationCenter::defaultCenter().addObserver(
        kBackupRestoredNotification, [this](const auto&) { ++restoredPosts_; });
  }
  void TearDown() override {
    NotificationCenter::defaultCenter().removeObserver(restored_);
    ZentrelTest::TearDown();
  }

  static BackupService& service() { return BackupService::sharedInstance(); }
  static Ref<DAO> dao() { return UserService::sharedInstance().dao(); }

  // Every row of the query, columns joined by "|" (NULL as "NULL").
  static std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    dao()->dbQueue()->inDatabase([&](Database& db) {
      ResultSet rs = db.executeQuery(sql);
      EXPECT_TRUE(rs.valid()) << sql;
      while (rs.next()) {
        std::string row;
        for (int i = 0; i < rs.columnCount(); ++i)
          row += (rs.isNull(i) ? std::string("NULL") : rs.stringAt(i).value_or("")) + "|";
        out.push_back(row);
      }
    });
    return out;
  }

  // The data a backup carries, as the database holds it.
  struct Snapshot {
    std::vector<std::string> types, logs, intervals;
    bool operator==(const Snapshot&) const = default;
    friend void PrintTo(const Snapshot& s, std::ostream* os) {
      for (const auto* part : {&s.types, &s.logs, &s.intervals}) {
        for (const auto& row : *part) *os << "\n  " << row;
        *os << "\n  --";
      }
    }
  };
  static Snapshot carried() {
    return {rows("SELECT guid, name, color, COALESCE(image_guid, ''), is_group, parent_guid FROM "
                 "categories WHERE is_deleted = 0 ORDER BY guid"),
            rows("SELECT guid, category_guid, COALESCE(comment, '') FROM logs l WHERE "
                 "is_deleted = 0 AND EXISTS (SELECT 1 FROM time_intervals t WHERE t.log_guid = "
                 "l.guid AND t.is_deleted = 0) ORDER BY guid"),
            rows("SELECT guid, log_guid, start, finish, start_m, finish_m, category_guid, "
                 "COALESCE(comment, '') FROM time_intervals WHERE is_deleted = 0 ORDER BY guid")};
  }
  // Everything, deleted rows, sync columns, tables and indexes included.
  static std::vector<std::string> everything() {
    std::vector<std::string> all =
        rows("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
    for (const char* table : {"categories", "logs", "time_intervals", "goals", "goal_category"}) {
      auto r = rows(std::string("SELECT * FROM ") + table + " ORDER BY 1, 2");
      all.push_back(table);
      all.insert(all.end(), r.begin(), r.end());
    }
    return all;
  }

  static Ref<TimeInterval> interval(int64_t from, int64_t to) {
    auto i = std::make_shared<TimeInterval>();
    i->range = DateRange::dateRangeFrom(Date(double(from)), Date(double(to)));
    return i;
  }
  static Ref<LogCategory> saveType(const std::string& guid, const std::string& name,
                                   std::optional<std::string> parent = {}, bool group = false,
                                   std::optional<std::string> icon = "cat_3") {
    Ref<LogCategory> c =
        group ? std::make_shared<CategoryGroup>() : std::make_shared<LogCategory>();
    c->guid = guid;
    c->name = name;
    c->color = 0x3366CC;
    c->imageGuid = icon;
    c->parentGuid = parent;
    EXPECT_TRUE(dao()->saveCategory(c));
    return c;
  }
  static Ref<TimeLog> saveLog(const std::string& guid, const std::string& type, int32_t state,
                              std::vector<Ref<TimeInterval>> intervals,
                              std::optional<std::string> comment = {}) {
    auto l = std::make_shared<TimeLog>();
    l->guid = guid;
    l->setCategoryGuid(type);
    l->state = state;
    l->comment = comment;
    l->timeIntervals = std::move(intervals);
    if (state == 1) l->startDate = Date(1772440000.0);
    EXPECT_TRUE(dao()->saveLog(l));
    return l;
  }

  // Types, a group with a nested group, stopped, paused and running activities, a plan, a
  // deleted activity and a goal.
  static void fillDatabase() {
    saveType("T-WORK", "Work & <Play> \"ü\"");
    saveType("T-NOICON", "No icon", {}, false, std::nullopt);
    saveType("G-SPORT", "Sport", {}, true);
    saveType("T-RUN", "Run", "G-SPORT");
    saveType("G-BALL", "Ball", "G-SPORT", true);
    saveType("T-TENNIS", "Tennis", "G-BALL");
    saveType("G-EMPTY", "Empty group", {}, true);
    saveLog("L-STOPPED", "T-WORK", 0,
            {interval(1772000005, 1772003607), interval(1772010000, 1772013000)},
            "notes <&> ]]> done");
    saveLog("L-PAUSED", "T-RUN", 2, {interval(1772100000, 1772101800)});
    saveLog("L-RUNNING", "T-TENNIS", 1, {interval(1772200000, 1772200100)}, "running");
    saveLog("L-FRESH", "T-TENNIS", 1, {});  // running in its first interval: not in a backup
    saveLog("L-PLANNED", "T-NOICON", 0, {interval(1772300000, 1772303600)});
    dao()->dbQueue()->inDatabase([](Database& db) {
      db.executeUpdate("UPDATE logs SET plan_type = 2, planned_finish = 1772310000 WHERE guid = ?",
                       {std::string("L-PLANNED")});
    });
    saveLog("L-DELETED", "T-WORK", 0, {interval(1772400000, 1772400600)});
    dao()->dbQueue()->inDatabase([](Database& db) {
      db.executeUpdate("UPDATE logs SET is_deleted = 1 WHERE guid = 'L-DELETED'");
      db.executeUpdate("UPDATE time_intervals SET is_deleted = 1 WHERE log_guid = 'L-DELETED'");
    });
    auto goal = std::make_shared<Goal>();
    goal->guid = "GOAL-1";
    goal->name = "Focus";
    goal->duration = 3600;
    goal->categories = std::vector<std::string>{"T-WORK"};
    EXPECT_TRUE(dao()->saveGoal(goal));
    CategoryService::sharedInstance().cleanCache();
  }

  // No types at all (the new database's default types removed).
  static void emptyDatabase() {
    dao()->dbQueue()->inDatabase([](Database& db) { db.executeUpdate("DELETE FROM categories"); });
    CategoryService::sharedInstance().cleanCache();
  }

  static std::string documentsFile(const std::string& name) {
    return Home::documents() + "/" + name;
  }
  static void writeFile(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  int restoredPosts_ = 0;

 private:
  NotificationCenter::Token restored_;
};

// What the editors store, through the real `zentrel`: dates only from the first to the last moment
// that backups and the sync accept, backups holding older dates, goals longer than the duration
// wheel's usual 359 hours, goals whose type was deleted, and a day format the preferences hold but
// no settings row offers.
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/UserDefaults.h"
#include "platform/sqlite/Database.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace {

class StoredValuesThroughTheShellTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    ASSERT_EQ(runZentrel(home(), "tap Continue\nquit\n").status, 0);
  }
  ZentrelRun run(const std::string& script, const std::string& env = "") {
    ZentrelRun r = runZentrel(home(), script + "quit\n", "", env);
    EXPECT_EQ(r.status, 0) << r.out;
    return r;
  }
  std::string databasePath() const { return home() + "/group.com.quillmoss.zentrel2/database.sqlite"; }
  std::optional<int64_t> query(const std::string& sql) {
    auto db = Database::open(databasePath(), nullptr, Database::OpenMode::kReadOnly);
    return db ? db->int64ForQuery(sql) : std::nullopt;
  }
  void exec(const std::string& sql) {
    auto db = Database::open(databasePath());
    ASSERT_TRUE(db && db->executeUpdate(sql)) << sql;
  }
};

// A new interval of Work made in the activity editor, with the interval editor's steps between.
std::string newWorkInterval(const std::string& steps) {
  return "tab 2\ntap #5\ntap Select activity type\ntap Work\ntap #10\n" + steps +
         "tap Save\ntap Save\n";
}

// A zone west and one east of UTC, with the first and the last moment the editors offer (the
// times 0 and 253402300799, which backups and the sync accept) as they read there.
struct Zone {
  const char* name;
  const char* first;
  const char* last;
};
const Zone kZones[] = {{"America/New_York", "Dec 31, 1969 07:00 pm", "Dec 31, 9999 06:59 pm"},
                       {"Asia/Tokyo", "Jan 01, 1970 09:00 am", "Jan 01, 10000 08:59 am"}};
constexpr int64_t kLastTime = 253402300799;

TEST_F(StoredValuesThroughTheShellTest, TheIntervalEditorStoresOnlyTimesBackupsAndTheSyncAccept) {
  for (const Zone& zone : kZones) {
    SCOPED_TRACE(zone.name);
    const std::string tz = std::string("TZ=") + zone.name;
    auto count = [this](const std::string& where) {
      return query("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0 AND " + where);
    };
    const auto atFirst = count("start = 0"), atLast = count("finish = 253402300799");
    // The wheels stop at the first and the last moment.
    run(newWorkInterval("tap From\npick 1960-01-01 10:00\ntap To\npick 1970-01-02 11:00\n"), tz);
    EXPECT_EQ(count("start = 0"), *atFirst + 1);
    run(newWorkInterval("tap From\npick 9999-12-31 10:00\ntap To\npick 10001-01-01 12:00\n"), tz);
    EXPECT_EQ(count("finish = 253402300799"), *atLast + 1);
    EXPECT_EQ(query("SELECT MAX(finish) FROM time_intervals"), kLastTime);

    // The duration wheel moves one end past them: refused with the moment in local time, nothing
    // stored.
    const auto before = query("SELECT COUNT(*) FROM time_intervals");
    const std::pair<std::string, std::string> refusals[] = {
        {"tap From\npick 1970-01-01 11:00\ntap To\npick 1970-01-01 12:00\ntap Duration\npick 20h\n",
         std::string("Dates before ") + zone.first},
        {"tap To\npick 9999-12-31 11:00\ntap From\npick 9999-12-31 10:00\ntap Duration\npick 23h\n",
         std::string("Dates after ") + zone.last}};
    for (const auto& [steps, message] : refusals) {
      ZentrelRun refused = run(newWorkInterval(steps), tz);
      EXPECT_NE(refused.out.find("[Alert] Save error\n  " + message + " cannot be saved"),
                std::string::npos)
          << refused.out;
    }
    EXPECT_EQ(query("SELECT COUNT(*) FROM time_intervals"), before);
  }
  // And every backup of what the editors stored restores.
  ZentrelRun restored =
      run("tab 5\ntap Backup/Restore\ntap +\ntap Save\ntap #3\ntap #6\nalert Restore\n");
  EXPECT_EQ(restored.out.find("Restore failed"), std::string::npos) << restored.out;
  EXPECT_EQ(query("SELECT COUNT(*) FROM time_intervals WHERE is_deleted = 0"), 4);
}

TEST_F(StoredValuesThroughTheShellTest, TheStartDateEditorStoresOnlyTimesBackupsAndTheSyncAccept) {
  for (const Zone& zone : kZones) {
    SCOPED_TRACE(zone.name);
    const std::string tz = std::string("TZ=") + zone.name;
    // A running activity's start moved on its editor's wheel far past the last moment, then far
    // before the first: the wheel stops at each.
    ZentrelRun late =
        run("tap Work\nalert Start\ntap #3\ntap #10\npick 10001-01-01 10:00\nshow\n"
            "tap Save\nalert Save\ntap Save\n",
            tz);
    EXPECT_EQ(query("SELECT start_date FROM logs WHERE state = 1 AND is_deleted = 0"), kLastTime)
        << late.out;
    ZentrelRun early =
        run("tap #3\ntap #10\npick 1960-01-01 10:00\nshow\ntap Save\ntap Save\n", tz);
    EXPECT_EQ(query("SELECT start_date FROM logs WHERE state = 1 AND is_deleted = 0"), 0)
        << early.out;
    run("tap #5\nalert Stop\n", tz);
  }
}

// What an earlier version let through, or a sync brought, still comes back from a backup.
TEST_F(StoredValuesThroughTheShellTest, ABackupHoldingAnIntervalOf1960Restores) {
  run(newWorkInterval("tap From\npick 2026-01-01 10:00\ntap To\npick 2026-01-01 11:00\n"));
  exec("UPDATE time_intervals SET start = -315619200, finish = -315615600");  // 1960-01-01
  ZentrelRun restored = run(
      "tab 5\ntap Backup/Restore\ntap +\ntap Save\ntap #3\ntap #6\nalert Restore\n");
  EXPECT_EQ(restored.out.find("Restore failed"), std::string::npos) << restored.out;
  EXPECT_EQ(query("SELECT start FROM time_intervals WHERE is_deleted = 0"), -315619200);
}

// A goal longer than the wheel's usual 359 hours (it came by sync) is shown on its own row, and
// turning only the minutes keeps its hours; past the wheel's reach it shows no hours row.
TEST_F(StoredValuesThroughTheShellTest, AGoalOf360HoursOrMoreKeepsItsHours) {
  run("tab Goals\ntap +\ntap Activity type\ntap Work\ntap Save\ntap Save\n");
  struct Case {
    int64_t hours;
    const char* wheel;
  };
  const Case cases[] = {{400, "[picker 400h | 0 min]"},
                        {10000, "[picker 10000h | 0 min]"},
                        {200000, "[picker - | 0 min]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hours);
    exec("UPDATE goals SET duration = " + std::to_string(c.hours * 3600));
    ZentrelRun edit = run(
        "tab Goals\ntap Work\ntap Edit\ntap Goal duration\npick 5 min\ntap Save\ntap Save\n");
    EXPECT_NE(edit.after("tap Goal duration").find(c.wheel), std::string::npos) << edit.out;
    EXPECT_EQ(query("SELECT duration FROM goals"), c.hours * 3600 + 300);
  }
  // Hours picked on the stretched wheel are what is stored.
  exec("UPDATE goals SET duration = 1440000");
  run("tab Goals\ntap Work\ntap Edit\ntap Goal duration\npick 3h | 0 min\ntap Save\ntap Save\n");
  EXPECT_EQ(query("SELECT duration FROM goals"), 3 * 3600);
}

// A type deleted on the Types tab while the goals list stood open leaves every goal at once, as it
// does after a new start: the editor lists only the goal's remaining types, and a goal left with
// none is refused rather than stored counting nothing.
TEST_F(StoredValuesThroughTheShellTest, AGoalLosesADeletedTypeAtOnceAndIsNeverStoredWithNone) {
  const std::string deleteWork =
      "tab Types\ntap Continue\ntap Continue\ntap Work\ntap Edit\ntap Delete\nalert Delete\n";
  struct Case {
    const char* types;  // picked in the goal's type picker
    const char* goal;   // the goal's row
    const char* shown;  // the editor's type row afterwards
    bool stored;
  };
  const Case cases[] = {
      {"tap Work\n", "Work", "#3 Activity type >\n", false},
      {"tap Work\ntap Sleep\n", "Sleep, Work", "#3 Activity type | Sleep >\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goal);
    TempDir device;
    const std::string database = device.path() + "/group.com.quillmoss.zentrel2/database.sqlite";
    auto query = [&](const std::string& sql) {
      auto db = Database::open(database, nullptr, Database::OpenMode::kReadOnly);
      return db ? db->int64ForQuery(sql) : std::nullopt;
    };
    auto session = [&](const std::string& script) {
      ZentrelRun r = runZentrel(device.path(), script + "quit\n");
      EXPECT_EQ(r.status, 0) << r.out;
      return r;
    };
    session("tap Continue\ntab Goals\ntap +\ntap Activity type\n" + std::string(c.types) +
            "tap Save\ntap Save\n");
    const auto updated = query("SELECT updated_on FROM goals");
    ZentrelRun r = session("tab Goals\n" + deleteWork + "tab Goals\ntap " + c.goal +
                           "\ntap Edit\nshow\ntap Save\n");
    const std::string editor = r.after("show");
    EXPECT_NE(editor.find(c.shown), std::string::npos) << r.out;
    EXPECT_EQ(editor.find("Unknown"), std::string::npos) << editor;
    const std::string saved = r.after("tap Save");
    const auto links = query(
        "SELECT COUNT(*) FROM goal_category gc JOIN goals g ON g.guid = gc.goal_guid WHERE "
        "g.is_deleted = 0");
    if (c.stored) {
      EXPECT_EQ(saved.find("[Alert]"), std::string::npos) << saved;
      EXPECT_EQ(links, 1);
    } else {
      EXPECT_NE(saved.find("[Alert] Save error\n  At least one activity type must be selected"),
                std::string::npos)
          << r.out;
      EXPECT_EQ(links, 0);
      EXPECT_EQ(query("SELECT updated_on FROM goals"), updated);
    }
  }
}

// A day format no row offers (written by hand or by a later version) formats as the default one:
// the CSV date keeps its day instead of turning empty.
TEST_F(StoredValuesThroughTheShellTest, AnUnknownDayFormatFormatsAsTheDefault) {
  UserDefaults::standardUserDefaults().setInteger(7, "dateFormat");
  UserDefaults::standardUserDefaults().synchronize();
  ZentrelRun reports = run("tab 5\ntap Settings\ntap Reports\n");
  const std::string screen = reports.after("tap Reports");
  const size_t row = screen.find("Custom CSV format | ");
  ASSERT_NE(row, std::string::npos) << reports.out;
  const std::string detail = screen.substr(row + 20, screen.find('\n', row) - row - 20);
  EXPECT_NE(detail.front(), ' ') << detail;
  char month[16];
  std::time_t now = std::time(nullptr);
  std::strftime(month, sizeof month, "%b", std::localtime(&now));
  EXPECT_NE(detail.find(month), std::string::npos) << detail;
}

}  // namespace

// A backup restored on one of three devices of an account, through the shipped `zentrel` and the
// local sync server: the restore is that device's alone, and after one synchronisation on each
// device every device holds the same, with nothing recorded on another device lost. The
// restored copy of an activity that runs on another device is a conflict for the account's
// strategy, never a silent stop.
#include <set>
#include <sstream>
#include <string>

#include "platform/sqlite/Database.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/SyncTestServer.h"

namespace {

constexpr const char* kEmail = "ann@example.com";
constexpr const char* kPassword = "secret1";

class RestoreAcrossDevicesTest : public ZentrelTest {
 protected:
  std::string device(const std::string& name) const { return home() + "/" + name; }

  ZentrelRun run(const std::string& name, const std::string& script) {
    ZentrelRun r = runZentrel(device(name), script + "quit\n", "",
                              "ZENTREL_SYNC_SERVER=" + server.baseAddress());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("\n? "), std::string::npos) << r.out;  // no command refused
    return r;
  }

  // Signs a new device in; its first synchronisation runs (and takes the account's rows when
  // the device holds none of its own).
  void signIn(const std::string& name) {
    run(name, std::string("tap Continue\ntab 5\ntap Synchronization\ntap Sign in\ntype #3 ") +
                  kEmail + "\ntype #5 " + kPassword + "\ntap #6\nsleep 2\n");
  }

  // `first`, then a synchronisation from the Synchronization screen, then `then`.
  ZentrelRun sync(const std::string& name, const std::string& first = "",
                  const std::string& then = "") {
    return run(name, first + "tab 5\ntap Synchronization\ntap Synchronize\nsleep 2\n" + then);
  }

  // What a person sees of the device's records: each live activity with its type, state and
  // start, each live interval with its activity's type and its ends.
  std::string records(const std::string& name) const {
    auto db = Database::open(device(name) + "/group.com.quillmoss.zentrel2/database.sqlite");
    if (!db) return "no database";
    std::ostringstream out;
    ResultSet logs = db->executeQuery(
        "SELECT c.name, l.state, IFNULL(l.start_date, 0), l.guid FROM logs l JOIN categories c ON "
        "c.guid = l.category_guid WHERE l.is_deleted = 0 ORDER BY l.guid");
    while (logs.next())
      out << "activity " << logs.stringAt(0).value_or("") << " state " << logs.int64At(1)
          << " from " << logs.int64At(2) << " " << logs.stringAt(3).value_or("") << "\n";
    ResultSet intervals = db->executeQuery(
        "SELECT c.name, i.start, i.finish, i.guid FROM time_intervals i JOIN logs l ON l.guid = "
        "i.log_guid JOIN categories c ON c.guid = l.category_guid WHERE i.is_deleted = 0 ORDER BY "
        "i.guid");
    while (intervals.next())
      out << "interval " << intervals.stringAt(0).value_or("") << " " << intervals.int64At(1)
          << "-" << intervals.int64At(2) << " " << intervals.stringAt(3).value_or("") << "\n";
    ResultSet types = db->executeQuery(
        "SELECT name, guid FROM categories WHERE is_deleted = 0 ORDER BY guid");
    while (types.next())
      out << "type " << types.stringAt(0).value_or("") << " " << types.stringAt(1).value_or("")
          << "\n";
    return out.str();
  }

  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  SyncTestServer server;
};

TEST_F(RestoreAcrossDevicesTest, AfterOneSyncOnEachDeviceAllHoldTheSameAndNothingIsLost) {
  server.addAccount(kEmail, kPassword);
  // A records an hour of Work; B runs Sport for a minute, pauses and resumes it; A takes that
  // and keeps a backup of what it holds (a running activity is kept with its closed stretches).
  signIn("A");
  sync("A", "tab 1\ntap Work\nalert Start\nwait 3600\ntap btnStop\nalert Stop\n");
  signIn("B");
  sync("B", "tab 5\ntap Settings\ntap Activities\ntap Action on start\ntap None\nback\nback\n"
            "tab 1\ntap Sport\nalert Start\nwait 60\ntap ac_btnPause_ios7\nalert Pause\n"
            "tap ac_btnPlay_ios7\nalert Resume\n");
  sync("A", "", "alert Close\nback\ntap Backup/Restore\ntap #2\ntype b1\ntap Save\nsleep 1\n");
  // Then B starts Eat beside it, and C joins the account.
  sync("B", "tab 1\ntap Eat\nalert Start\n");
  signIn("C");
  const std::string before = records("C");
  ASSERT_EQ(count(before, "activity Sport state 1"), 1) << before;
  ASSERT_EQ(count(before, "activity Eat state 1"), 1) << before;
  ASSERT_EQ(records("B"), before);
  sync("A");  // A holds Eat too, and its revision is past it
  ASSERT_EQ(records("A"), before);

  // A restores the backup, which knows Sport only as it was kept (its minute, restored stopped)
  // and Eat not at all.
  const std::string restore = "open file://" + device("A") + "/Documents/b1.znr2bkp";
  ZentrelRun restored = run("A", restore + "\nalert Restore\nsleep 1\n");
  EXPECT_NE(restored.after("sleep 1").find("Restore complete"), std::string::npos) << restored.out;
  EXPECT_EQ(count(records("A"), "activity Eat"), 0);

  // Its synchronisation asks about Sport (the account's strategy is to ask), and the person
  // keeps the running one.
  ZentrelRun asked = sync("A", "", "tap Remote\ntap Continue\nsleep 2\n");
  const std::string conflicts = asked.after("sleep 2");
  EXPECT_NE(conflicts.find("Conflicts"), std::string::npos) << asked.out;
  EXPECT_NE(conflicts.find("Sport"), std::string::npos) << conflicts;
  EXPECT_NE(asked.after("sleep 2", 2).find("Synced successfully"), std::string::npos) << asked.out;

  // One synchronisation on each of the others, and every device holds what C held before: the
  // restore removed nothing on the others and A has everything back.
  sync("B");
  sync("C");
  for (const char* name : {"A", "B", "C"}) EXPECT_EQ(records(name), before) << name;

  // And the next synchronisation anywhere finds them level.
  for (const char* name : {"A", "B"})
    EXPECT_NE(sync(name).after("sleep 2").find("Nothing was changed"), std::string::npos) << name;
}

}  // namespace

// Goal alerts through the real `zentrel` when the application closes between the start of an
// activity and the alert's time: the system keeps the alert, the next launch schedules it again
// (once), and one whose time passed while nothing ran is delivered at that launch.
#include <fstream>
#include <regex>
#include <string>

#include "platform/sqlite/Database.h"
#include "tests/app/ZentrelRun.h"
#include "tests/support/ZentrelTest.h"

namespace {

constexpr const char* kAlert = "Attention! Time limit of the goal 'Short shopping' has just been reached.";

class AlertsAcrossLaunchesTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    // A goal of one minute on Shop, its alert on as made; then Shop is started and the
    // application closes.
    ZentrelRun setup = runZentrel(
        home(),
        "tap Continue\ntab Goals\ntap +\ntap Activity type\ntap Shop\ntap Save\n"
        "type #5 Short shopping\ntap Goal duration\npick 0h | 1 min\ntap Save\ntap Save\n"
        "tab 1\ntap Shop\nalert Start\nquit\n");
    ASSERT_EQ(setup.status, 0) << setup.out;
    ASSERT_NE(pending().find("Short shopping"), std::string::npos) << setup.out;
  }
  std::string pending() const { return slurp(home() + "/System/PendingNotifications.json"); }
  static size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(AlertsAcrossLaunchesTest, AnAlertSetBeforeTheApplicationClosedStillComesOnce) {
  ZentrelRun later = runZentrel(home(), "background\nwait 75\nnotification\nquit\n");
  ASSERT_EQ(later.status, 0) << later.out;
  EXPECT_EQ(count(later.after("notification"), kAlert), 1u) << later.out;
  // Delivered, it is no longer pending.
  EXPECT_EQ(pending().find("Short shopping"), std::string::npos) << pending();
}

// Two minutes pass with nothing running: the activity started two minutes earlier and the
// system's alert came due meanwhile. The launch delivers it, and not a second time later.
TEST_F(AlertsAcrossLaunchesTest, AnAlertDueWhileNothingRanIsDeliveredAtTheNextLaunch) {
  {
    auto db = Database::open(home() + "/group.com.quillmoss.zentrel2/database.sqlite");
    ASSERT_TRUE(db && db->executeUpdate("UPDATE logs SET start_date = start_date - 120"));
  }
  std::string held = pending();
  std::smatch due;
  ASSERT_TRUE(std::regex_search(held, due, std::regex("\"fireDate\": ?(\\d+)"))) << held;
  held.replace(size_t(due.position(1)), size_t(due.length(1)),
               std::to_string(std::stoll(due[1].str()) - 120));
  std::ofstream(home() + "/System/PendingNotifications.json", std::ios::trunc) << held;

  ZentrelRun next = runZentrel(home(), "notification\nbackground\nwait 75\nnotification\nquit\n");
  ASSERT_EQ(next.status, 0) << next.out;
  EXPECT_EQ(count(next.after("notification"), kAlert), 1u) << next.out;
  EXPECT_EQ(count(next.after("notification", 2), kAlert), 1u) << next.out;
  EXPECT_EQ(pending().find("Short shopping"), std::string::npos) << pending();
}

}  // namespace

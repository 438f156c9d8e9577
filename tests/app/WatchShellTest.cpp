// The paired watch and the widget links as a person drives them through the real `zentrel` (and
// the extensions beside it): every answer of the phone's watch protocol can be seen, a change on
// the watch carries its own time, and links are read without regard to letter case.
#include <algorithm>
#include <string>

#include "platform/sqlite/Database.h"
#include "tests/app/ZentrelRun.h"

namespace {

class WatchShellTest : public ZentrelTest {
 protected:
  std::vector<int64_t> states() {
    std::vector<int64_t> out;
    auto db = Database::open(home() + "/group.com.quillmoss.zentrel2/database.sqlite");
    if (!db) return out;
    ResultSet rs = db->executeQuery("SELECT state FROM logs WHERE is_deleted = 0");
    while (rs.next()) out.push_back(rs.int64At(0));
    return out;
  }
};

// The watch paused Work at minute 10; the phone stopped it at minute 15. The watch's batch, sent
// later, is older than the stop and leaves it stopped.
TEST_F(WatchShellTest, APhoneStopAfterTheWatchsChangeStaysStopped) {
  ZentrelRun run = runZentrel(home(),
                              "tap Continue\ntap Work\nalert Start\nwait 600\nwatch pause Work\n"
                              "wait 300\ntap #5\nalert Stop\nwait 60\nwatch send\nshow\nquit\n");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.after("watch send").find("sent 1, the phone answered success"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.after("show").find("Work |"), std::string::npos) << run.after("show");
  EXPECT_EQ(states(), std::vector<int64_t>{0});
}

TEST_F(WatchShellTest, EveryAnswerOfThePhoneIsSeenFromTheWatch) {
  ZentrelRun run = runZentrel(home(),
                              "tap Continue\nwatch start Work\nwatch send\nwatch repeat\n"
                              "watch send\nwatch images Work\nwatch images Nope\nwatch post\n"
                              "watch action fly\nwatch action\nquit\n");
  ASSERT_EQ(run.status, 0);
  struct Case {
    const char* command;
    int occurrence;
    const char* answer;
  };
  const Case cases[] = {
      {"watch send", 1, "sent 1, the phone answered success\n"},
      {"watch repeat", 1, "the phone answered processedBefore\n"},
      // Nothing new on either side: merged, nothing kept back.
      {"watch send", 2, "sent 0, the phone answered noChanges\n"},
      {"watch images Work", 1, "the phone answered success, 1 of 1 icons\n  Work: PNG 60x60 ("},
      {"watch images Nope", 1, "the watch has no type named Nope\n"},
      {"watch post", 1, "the phone answered success\n"},
      {"watch action fly", 1, "the phone answered action not found\n"},
      {"watch action", 1, "the phone answered action not found\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string answer = run.after(c.command, c.occurrence);
    EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << answer;
    EXPECT_EQ(answer.find("kept to send again"), std::string::npos) << answer;
  }
  EXPECT_NE(run.after("watch action").find("  Work | running | on the phone\n"), std::string::npos);
}

TEST_F(WatchShellTest, WidgetLinksAreReadWithoutRegardToLetterCase) {
  ASSERT_EQ(runZentrel(home(), "tap Continue\nquit\n").status, 0);
  const std::vector<std::pair<std::string, std::string>> env{{"ZENTREL_HOME", home()}};
  for (const char* link : {"zentrel:///widget?type=running&action=STOP&activity=",
                           "ZENTREL:///WIDGET?TYPE=RUNNING&ACTION=STOP&ACTIVITY="}) {
    SCOPED_TRACE(link);
    ASSERT_EQ(runBinary(home(), "extensions/kickvane", "start Work").status, 0);
    const std::string entry = runBinary(home(), "extensions/tickwell", "timeline").out;
    const size_t at = entry.find("guid=") + 5;
    const std::string guid = entry.substr(at, entry.find(' ', at) - at);
    ASSERT_EQ(guid.size(), 36u) << entry;
    runZentrel(home(), "open " + std::string(link) + guid + "\nquit\n");
    EXPECT_EQ(runBinary(home(), "extensions/tickwell", "timeline").out.rfind("entry guid= name= ", 0),
              0u);
  }
  // Stopped (or, as a stint under the minimum duration, removed): nothing is left running.
  const auto left = states();
  EXPECT_EQ(std::count(left.begin(), left.end(), 1), 0);
}

}  // namespace

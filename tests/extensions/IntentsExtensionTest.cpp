#include <filesystem>
#include <sstream>

#include "bridge/Kickvane.h"
#include "bridge/KickvaneHandling.h"
#include "bridge/ResumeIntent.h"
#include "extensions/intents/lib/IntentHandler.h"
#include "extensions/intents/lib/IntentHost.h"
#include "extensions/intents/lib/KickvaneCommand.h"
#include "extensions/intents/lib/PauseIntentHandler.h"
#include "tests/extensions/ExtensionTestSupport.h"

namespace {

class IntentsExtensionTest : public ExtensionTest {
 protected:
  void SetUp() override {
    ExtensionTest::SetUp();
    read = newType("Read");
  }
  // kickvane as a function call: exit status and output.
  std::pair<int, std::string> kickvane(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = KickvaneCommand::run(args, out, err);
    return {status, out.str()};
  }
  Ref<LogCategory> read;
};

TEST_F(IntentsExtensionTest, PauseFromTheIntentReachesTheApplicationThroughTheSharedDatabase) {
  auto log = appStart(read);
  clearFlag();
  auto [status, out] = kickvane({"pause"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "confirm 1\nhandle 4 Read\n");
  EXPECT_EQ(stateOf(log), 2);
  EXPECT_EQ(number("SELECT sync_status FROM logs WHERE guid = ?", {log->guid}), 1);
  EXPECT_TRUE(flagRaised());
  // Nothing runs any more.
  EXPECT_EQ(kickvane({"pause"}), (std::pair<int, std::string>{1, "confirm 100\n"}));
}

TEST_F(IntentsExtensionTest, TheRealBinaryPausesTheApplicationsActivity) {
  auto log = appStart(read);
  clearFlag();
  Run run = runBinary("kickvane", "pause");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "confirm 1\nhandle 4 Read\n");
  EXPECT_EQ(stateOf(log), 2);
  EXPECT_TRUE(flagRaised());
  EXPECT_EQ(runBinary("kickvane", "start 'No such type'").out, "confirm 5 No such type\n");
  EXPECT_EQ(runBinary("kickvane", "bogus").status, 2);
}

TEST_F(IntentsExtensionTest, StartAppliesTheActionOnNewActivity) {
  struct Case {
    const char* name;
    Value action;  // null: absent
    Value pauseEnabled;
    int64_t oldState;
  };
  const Case cases[] = {
      {"absent pauses", Value(), Value(), 2},
      {"2 pauses", 2, true, 2},
      {"1 stops", 1, Value(), 0},
      {"0 leaves it running", 0, Value(), 1},
      {"2 with pauses disabled stops", 2, false, 0},
      {"absent with pauses disabled stops", Value(), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM logs");
    exec("DELETE FROM time_intervals");
    setGroup("actionOnNewActivity", c.action);
    setGroup("pauseEnabled", c.pauseEnabled);
    auto old = appStartedAgo(read, 120);
    // Spoken in another case: the type still matches, the answer repeats what was said.
    auto [status, out] = kickvane({"start", "READ"});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "confirm 1\nhandle 4 READ\n");
    EXPECT_EQ(stateOf(old), c.oldState);
    EXPECT_EQ(count("state = 1 AND guid <> '" + *old->guid + "'"), 1);
  }
}

TEST_F(IntentsExtensionTest, StartOfAGroupUsesTheGroupsGuid) {
  auto work = newGroup("Work");
  auto [status, out] = kickvane({"start", "work"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE state = 1 AND category_guid = ?", {work->guid}),
            1);
}

TEST_F(IntentsExtensionTest, StopNamesTheEarliestStartedType) {
  auto write = newType("Write");
  auto a = appStartedAgo(read, 600);
  setGroup("actionOnNewActivity", 0);
  auto b = appStartedAgo(write, 60);
  auto [status, out] = kickvane({"stop"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "confirm 1\nhandle 4 Read\n");
  EXPECT_EQ(stateOf(a), 0);
  EXPECT_EQ(stateOf(b), 0);
  EXPECT_EQ(kickvane({"stop"}).second, "confirm 100\n");
}

TEST_F(IntentsExtensionTest, PauseIsRefusedWithoutAWriteWhilePausesAreDisabled) {
  auto log = appStart(read);
  setGroup("pauseEnabled", false);
  clearFlag();
  EXPECT_EQ(kickvane({"pause"}).second, "confirm 6\n");
  // Handled directly, as a system skipping the confirm step would.
  PauseIntentHandler handler;
  int64_t code = 0;
  handler.handlePause(std::make_shared<siri::PauseIntent>(),
                      [&](const auto& response) { code = response->code(); });
  EXPECT_EQ(code, IntentResponse::kCodeFailureRequiringAppLaunch);
  EXPECT_EQ(stateOf(log), 1);
  EXPECT_FALSE(flagRaised());
}

TEST_F(IntentsExtensionTest, ResumeFollowsTheFirstOpenActivityOfTheType) {
  auto write = newType("Write");
  auto paused = appStartedAgo(read, 300);
  ASSERT_TRUE(logs().pause(paused, 0));
  // Nothing of that type, or no type at all.
  EXPECT_EQ(kickvane({"resume", "Sleep"}).second, "confirm 101 Sleep\n");
  EXPECT_EQ(IntentHost::run(std::make_shared<siri::ResumeIntent>()).confirmCode, 101);

  auto running = appStart(write);
  EXPECT_EQ(kickvane({"resume", "write"}).second, "confirm 100 write\n");
  // Resuming Read pauses Write first (absent action: pause).
  auto [status, out] = kickvane({"resume", "read"});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "confirm 1\nhandle 4 read\n");
  EXPECT_EQ(stateOf(paused), 1);
  EXPECT_EQ(stateOf(running), 2);
}

TEST_F(IntentsExtensionTest, EachIntentGetsANewHandlerOfItsKind) {
  auto principal = std::make_shared<IntentHandler>();
  auto first = principal->handlerForIntent(std::make_shared<siri::Kickvane>());
  auto second = principal->handlerForIntent(std::make_shared<siri::Kickvane>());
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::dynamic_pointer_cast<siri::KickvaneHandling>(first));
  struct Unknown : Intent {
    std::string intentName() const override { return "Unknown"; }
  };
  EXPECT_EQ(principal->handlerForIntent(std::make_shared<Unknown>()), principal);
}

TEST_F(IntentsExtensionTest, WithoutADatabaseNothingIsFound) {
  std::filesystem::remove(WidgetManager::defaultDatabasePath());
  EXPECT_EQ(kickvane({"start", "Read"}).second, "confirm 5 Read\n");
  EXPECT_EQ(kickvane({"stop"}).second, "confirm 100\n");
  EXPECT_EQ(kickvane({"resume", "Read"}).second, "confirm 101 Read\n");
}

}  // namespace

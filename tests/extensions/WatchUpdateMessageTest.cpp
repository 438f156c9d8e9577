// The application and the Today widget share one home here, as they share the app-group container
// on a device: a batch merged from the watch must wake the widget through the message channel.
#include <sstream>

#include "bridge/WatchManager.h"
#include "extensions/today/lib/DawnpaneShell.h"
#include "platform/foundation/Home.h"
#include "platform/notifications/AppGroupMessageChannel.h"
#include "platform/watch/WatchSession.h"
#include "tests/extensions/ExtensionTestSupport.h"

namespace {

class WatchUpdateMessageTest : public ExtensionTest {
 protected:
  void SetUp() override {
    ExtensionTest::SetUp();
    read = newType("Read");
    session = WatchSession::defaultSession();
    WatchManager::sharedInstance();  // the session's delegate from here on
  }
  // One running activity recorded on the watch.
  Value batch(const std::string& guid, const std::string& messageId = "") {
    Value::Dictionary activity{{"guid", guid},     {"typeId", *read->guid},
                               {"state", 1},       {"start", kPinnedNow - 600},
                               {"lastUpdated", 0}, {"intervals", Value(Value::Array{})}};
    Value::Dictionary b{
        {"data", Value(Value::Dictionary{{"activities", Value(Value::Array{Value(activity)})}})}};
    if (!messageId.empty()) {
      b["action"] = "syncData";
      b["messageId"] = messageId;
      b["maxUpdated"] = 0;
    }
    return Value(std::move(b));
  }
  static size_t stored() { return manager().findActivities().size(); }

  Ref<LogCategory> read;
  Ref<WatchSession> session;
};

TEST_F(WatchUpdateMessageTest, AMergedWatchBatchReloadsTheTodayWidget) {
  DawnpaneShell shell;
  auto& widget = shell.controller();
  ASSERT_TRUE(widget.activities.empty());

  EXPECT_EQ(session->counterpartSendMessage(
                batch("a1b2c3d4-0000-4000-8000-000000000001", "m-1"))["status"],
            Value("success"));
  ASSERT_EQ(stored(), 1u);
  EXPECT_TRUE(widget.activities.empty());  // nothing reloads before the message is heard
  std::ostringstream out;
  shell.execute("show", out);  // the application's main queue runs, then the widget checks
  EXPECT_EQ(widget.activities.size(), 1u);

  // A second listener on the same home hears the same message once.
  int heard = 0;
  AppGroupMessageChannel other(Home::kAppGroup);
  other.listenForMessageWithIdentifier("watchUpdate", [&] { ++heard; });
  session->counterpartSendMessage(batch("a1b2c3d4-0000-4000-8000-000000000002", "m-2"));
  shell.execute("show", out);
  other.checkForMessages();
  other.checkForMessages();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(widget.activities.size(), stored());
}

TEST_F(WatchUpdateMessageTest, OnlyAFreshMessageBatchSendsTheMessage) {
  DawnpaneShell shell;
  auto& widget = shell.controller();
  std::ostringstream out;
  session->counterpartSendMessage(batch("a1b2c3d4-0000-4000-8000-000000000001", "m-1"));
  shell.execute("show", out);
  ASSERT_EQ(widget.activities.size(), 1u);

  // The database changes behind the widget's back; what follows must not wake it.
  appStart(newType("Write"));
  ASSERT_EQ(stored(), 2u);
  // A batch merged before is skipped.
  EXPECT_EQ(session->counterpartSendMessage(
                batch("a1b2c3d4-0000-4000-8000-000000000001", "m-1"))["status"],
            Value("processedBefore"));
  shell.execute("show", out);
  EXPECT_EQ(widget.activities.size(), 1u);
  // The application context is merged without telling the widget.
  session->counterpartUpdateApplicationContext(batch("a1b2c3d4-0000-4000-8000-000000000003"));
  shell.execute("show", out);
  EXPECT_EQ(widget.activities.size(), 1u);
  EXPECT_EQ(stored(), 3u);
}

}  // namespace

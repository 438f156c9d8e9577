// The watch after a merge of its batch that met a phone change of the same second, through the
// application and its stand-in watch: by the message path and by the application context, the
// watch then shows what the phone holds.
#include "tests/bridge/BridgeTestSupport.h"
#include "tests/support/BinaryRun.h"

namespace {

class WatchInStepTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    newType("Work");
  }
};

TEST_F(WatchInStepTest, AfterAMergeInTheSecondOfAPhoneChangeTheWatchShowsWhatThePhoneHolds) {
  for (const std::string path : {"send", "send context"}) {
    SCOPED_TRACE(path);
    exec("DELETE FROM time_intervals");
    exec("DELETE FROM logs");
    // Work runs; the watch pauses it; on the phone its comment is saved in the same second as
    // the watch's batch arrives.
    const BinaryRun app = runBinary(home(), "app/zentrel", "",
                                    "tap Continue\ntap Work\nalert Start\nwait 120\nwatch show\n"
                                    "watch pause Work\nwait 30\ntap #2\ntap Comment\n"
                                    "type phone note\ntap Save\ntap Save\nwatch " +
                                        path + "\nquit\n");
    ASSERT_EQ(app.status, 0) << app.err;
    const auto sent = app.out.rfind("> watch " + path);
    ASSERT_NE(sent, std::string::npos) << app.out;
    const std::string after = app.out.substr(sent);
    EXPECT_NE(after.find("Work | paused | on the phone"), std::string::npos) << after;
    EXPECT_EQ(after.find("Work | running"), std::string::npos) << after;
    // Both sides' changes are kept.
    EXPECT_EQ(number("SELECT COUNT(*) FROM logs WHERE state = 2 AND comment = 'phone note'"), 1);
  }
}

}  // namespace

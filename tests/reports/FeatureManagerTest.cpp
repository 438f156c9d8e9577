/*
 * Runs the feature request against a test server and checks what its answer may change in the app:
 * stored preferences, usage events, messages and the log. A test usually queues an answer with
 * reply(), sends the request with deliver(), and then looks at the defaults, the recorded events
 * or the captured log. The stamp under kLastSentRequestKey ties it together: it holds back a
 * second request within a day, and its reappearance tells the tests that a request has finished,
 * whether it succeeded or failed. The answer therefore has to be queued before the request is
 * sent.
 */
#include <nlohmann/json.hpp>
#include <string>

#include "Classes/Service/FeatureManager.h"
#include "Classes/Service/Sync/SyncService.h"
#include "platform/foundation/AlertRecorder.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Bundle.h"
#include "platform/services/UsageAnalytics.h"
#include "tests/support/SyncTestServer.h"
#include "tests/support/ZentrelTest.h"

using nlohmann::json;

class FeatureManagerTest : public ZentrelTest {
 protected:
  // The server has to exist before its address can be handed to SyncService, and both have to be
  // in place before the first delivery.
  void SetUp() override {
    ZentrelTest::SetUp();
    Keychain::useMemoryStore(true);
    capture = Log::addCaptureLogger();
    server = std::make_unique<SyncTestServer>();
    SyncService::setServerAddress(server->baseAddress());
  }
  void TearDown() override {
    Log::removeAllLoggers();
    server.reset();
    ZentrelTest::TearDown();
  }

  UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }
  // The next features reply is `body` with status 200.
  void reply(const json& body) { server->fault({{"path", "features"}, {"body", body.dump()}}); }
  // Delivers and runs the main loop until the request was answered (or failed).
  void deliver() {
    // Removing the stamp does two jobs: it lifts the limit of one request a day, and it lets the
    // wait below recognise the new stamp. With an old stamp left in place the wait would end at
    // once.
    defaults().removeObjectForKey(FeatureManager::kLastSentRequestKey);
    FeatureManager::sharedInstance().deliverFeatures("first-run");
    // A timeout here ends this helper but not the calling test, which goes on and may report
    // further failures.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return !defaults().objectForKey(FeatureManager::kLastSentRequestKey).isNull(); },
        20));
    EXPECT_EQ(defaults().integerForKey(FeatureManager::kLastSentRequestKey),
              Clock::now().seconds());
  }
  // The standard defaults without the request stamp.
  Value::Dictionary settingsSnapshot() {
    // The stamp is taken out because each delivery writes one; otherwise a snapshot from before a
    // request would differ from one taken after it even when the answer changed nothing.
    auto all = defaults().dictionaryRepresentation();
    all.erase(FeatureManager::kLastSentRequestKey);
    return all;
  }
  // Picks the feature requests out of the server's traffic and parses their bodies, in the order
  // they arrived. A body that is not JSON throws and fails the test.
  json featureRequests() {
    json out = json::array();
    for (const auto& r : server->requests())
      if (r["path"] == "features") out.push_back(json::parse(r["body"].get<std::string>()));
    return out;
  }

  std::shared_ptr<LogCapture> capture;
  std::unique_ptr<SyncTestServer> server;
};

TEST_F(FeatureManagerTest, RequestCarriesTheAppAndDeviceFields) {
  deliver();
  const json sent = featureRequests();
  ASSERT_EQ(sent.size(), 1u);
  // Compares the whole object, so an additional field fails as well. There is no lastSentRequest
  // because deliver() has just removed the stamp.
  EXPECT_EQ(sent[0], (json{{"app", "zentrel-ios"},
                           {"version", Bundle::buildVersion()},
                           {"context", "first-run"},
                           {"userId", "unknown"},
                           {"activities", 0},
                           {"language", "en"},
                           {"country", "US"}}));
}

TEST_F(FeatureManagerTest, RequestIsMadeOnlyWhenADayHasPassed) {
  // Read once, so that the stamps of the cases and the expected new stamp are measured from the
  // same moment.
  const int64_t now = Clock::now().seconds();
  struct Case {
    const char* name;
    int64_t stamp;
    bool sent;
  };
  // A day is 86400 seconds: at 86399 the request is still held back, at 86400 it goes out. A stamp
  // in the future does not hold it back, or a device whose clock was set back would stay silent
  // until the clock caught up.
  const Case cases[] = {
      {"one second short of a day", now - 86399, false},
      {"exactly a day", now - 86400, true},
      {"just now", now, false},
      {"in the future (clock set back)", now + 3600, true},
  };
  for (const Case& c : cases) {
    // Clears the traffic and the log so that an earlier case cannot satisfy or spoil the checks of
    // this one.
    server->clearRequests();
    capture->clear();
    // Calls the manager directly, because deliver() would remove the very stamp under test.
    defaults().setInteger(c.stamp, FeatureManager::kLastSentRequestKey);
    FeatureManager::sharedInstance().deliverFeatures("first-run");
    if (c.sent) {
      // Waits for the stamp to become now instead of merely being present, since the case has
      // already put an old one there.
      ASSERT_TRUE(RunLoop::main().runUntil(
          [&] { return defaults().integerForKey(FeatureManager::kLastSentRequestKey) == now; }, 20))
          << c.name;
      const json sent = featureRequests();
      ASSERT_EQ(sent.size(), 1u) << c.name;
      // The request carries the previous stamp, not the one written when it finished.
      EXPECT_EQ(sent[0]["lastSentRequest"], c.stamp) << c.name;
    } else {
      // Gives a request that should not have been made the chance to go out before the traffic is
      // checked.
      RunLoop::main().runUntilIdle();
      EXPECT_TRUE(featureRequests().empty()) << c.name;
      EXPECT_TRUE(capture->contains("Skip deliverFeatures as it was sent less than 24 hours ago"))
          << c.name;
      // A skipped request leaves the stamp alone; renewing it would push the next request further
      // away with each try.
      EXPECT_EQ(defaults().integerForKey(FeatureManager::kLastSentRequestKey), c.stamp);
    }
  }
}

TEST_F(FeatureManagerTest, AGoodAnswerApplies) {
  // One answer with both kinds of content: a dictionary that is stored whole under its own key,
  // and preferences that are written one by one.
  reply({{"mixpanelProperties", {{"plan", "trial"}, {"n", 2}}},
         {"action", "update-property"},
         {"preferences",
          {{"show_upgrade_more_tab", true},
           {"show-upgrade-more-tab", true},
           {"forbid_signup", true},
           {"forbid_signup_reason", "Closed for maintenance"}}}});
  deliver();
  // The spellings with underscores and with hyphens are two separate keys, and both are written.
  EXPECT_TRUE(defaults().boolForKey("show_upgrade_more_tab"));
  EXPECT_TRUE(defaults().boolForKey("show-upgrade-more-tab"));
  EXPECT_TRUE(defaults().boolForKey("forbid_signup"));
  EXPECT_EQ(defaults().stringForKey("forbid_signup_reason"), "Closed for maintenance");
  EXPECT_EQ(defaults().objectForKey("mixpanelProperties"),
            Value(Value::Dictionary{{"plan", Value("trial")}, {"n", Value(2)}}));
  EXPECT_EQ(UsageAnalytics::first().events(),
            (std::vector<AnalyticsEvent>{
                {"show-upgrade-message", Value(Value::Dictionary{{"", Value("")}})}}));

  // The other action of this kind: it adds an event with the app's name and version. Events pile
  // up within the test, so this one is at index 1.
  reply({{"action", "upgrade-message"}});
  deliver();
  ASSERT_EQ(UsageAnalytics::first().events().size(), 2u);
  EXPECT_EQ(UsageAnalytics::first().events()[1].properties,
            Value(Value::Dictionary{{"app", Value("zentrel-ios")},
                                    {"version", Value(Bundle::buildVersion())}}));
}

TEST_F(FeatureManagerTest, OnlyAllowedPreferencesOfTheRightTypeAreWritten) {
  // One accepted and one refused preference in the same answer: the refusal does not hold back the
  // other.
  reply({{"action", "update-property"},
         {"preferences", {{"show_upgrade_more_tab", true}, {"autoBackup", 3}}}});
  deliver();
  EXPECT_EQ(UsageAnalytics::first().events().size(), 1u);
  EXPECT_TRUE(defaults().boolForKey("show_upgrade_more_tab"));
  // The refused key is not created at all, not even with a default value.
  EXPECT_TRUE(defaults().objectForKey("autoBackup").isNull());
  EXPECT_TRUE(capture->contains("Ignored remote preference autoBackup"));
}

TEST_F(FeatureManagerTest, MalformedOrHostileAnswersChangeNothing) {
  // Set to true so that the false in the first answer would show up in the snapshot if it were
  // written.
  defaults().setBool(true, "runBefore");
  // The answers go from wrong details to a wrong shape. The first has two keys that may not be set
  // and three permitted ones with the wrong type; a 1 does not pass for true. After it come
  // preferences that are a list or absent, an action that is a number or unknown, and bodies that
  // are not objects.
  const json hostile[] = {
      {{"action", "update-property"},
       {"preferences",
        {{"runBefore", false},
         {"syncServerAddress", "https://evil.example/"},
         {"forbid_signup", "yes"},
         {"show_upgrade_more_tab", 1},
         {"forbid_signup_reason", json::array({"x"})}}}},
      {{"action", "update-property"}, {"preferences", json::array({"runBefore", false})}},
      {{"action", "update-property"}},
      {{"action", 7}, {"preferences", {{"forbid_signup", true}}}},
      {{"action", "something-else"}, {"preferences", {{"forbid_signup", true}}}},
      json::array({1, 2}),
      "just text",
  };
  // Taken once, after runBefore is set, and used for all the answers, so a change that slipped
  // through would also fail the answers after it.
  const Value::Dictionary before = settingsSnapshot();
  for (const json& body : hostile) {
    capture->clear();
    reply(body);
    deliver();
    EXPECT_EQ(settingsSnapshot(), before) << body.dump();
  }
  // Not JSON at all.
  server->fault({{"path", "features"}, {"body", "{\"action\": \"update-property\", "}});
  // The cut-off body is queued directly, because reply() turns a JSON value into text and so
  // cannot produce a broken one.
  capture->clear();
  deliver();
  EXPECT_TRUE(capture->contains("Error "));
  EXPECT_EQ(settingsSnapshot(), before);
  // Several of these answers name update-property, yet no event is recorded, unlike in the test
  // above, where one preference was accepted.
  EXPECT_TRUE(UsageAnalytics::first().events().empty());
  EXPECT_TRUE(AlertRecorder::sharedInstance().alerts().empty());
}

TEST_F(FeatureManagerTest, HostileAnswersAreLogged) {
  // One key that may not be set and one permitted key with the wrong type: both refusals are
  // logged in the same words with the name of the key.
  reply({{"action", "update-property"},
         {"preferences", {{"runBefore", false}, {"forbid_signup", "yes"}}}});
  deliver();
  EXPECT_TRUE(capture->contains("Ignored remote preference runBefore"));
  EXPECT_TRUE(capture->contains("Ignored remote preference forbid_signup"));
}

TEST_F(FeatureManagerTest, NoAnswerLeavesTheAppAsItWas) {
  const Value::Dictionary before = settingsSnapshot();
  // The error status comes first because the second round stops the server, and nothing starts it
  // again.
  for (bool serverGone : {false, true}) {
    capture->clear();
    if (serverGone) {
      server->stop();
    } else {
      server->fault({{"path", "features"}, {"status", 500}, {"body", "{}"}});
    }
    deliver();  // the failed request still counts as the day's
    // An error status and an unreachable server end up as the same kind of logged error.
    EXPECT_TRUE(capture->contains("Error Error Domain=NSURLErrorDomain")) << serverGone;
    EXPECT_EQ(settingsSnapshot(), before);
  }
}

TEST_F(FeatureManagerTest, MessagesOfferOnlyHttpsLinks) {
  std::vector<RecordedAlert> shown;
  std::vector<std::function<void()>> actions;
  std::vector<std::string> opened;
  FeatureManager& manager = FeatureManager::sharedInstance();
  // Recorders take the place of showing the message and opening the link, so the test can press
  // the button itself.
  manager.setMessagePresenter([&](const RecordedAlert& a, std::function<void()> onAction) {
    shown.push_back(a);
    actions.push_back(std::move(onAction));
  });
  manager.setURLOpener([&](const std::string& url) { opened.push_back(url); });

  reply({{"action", "message"},
         {"message",
          {{"text", "A new version"}, {"action", "Open"}, {"link", "https://example.com/new"}}}});
  deliver();
  ASSERT_EQ(shown.size(), 1u);
  // The title and the Cancel button do not come from the answer; its "action" text becomes the
  // label of the second button.
  EXPECT_EQ(shown[0].title, "Warning");
  EXPECT_EQ(shown[0].message, "A new version");
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Cancel", "Open"}));
  // Checked before the call, since an empty function would throw. The link opens when the button
  // is pressed, not when the message is shown.
  ASSERT_TRUE(actions[0]);
  actions[0]();
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/new"});

  // Each link breaks the rule in its own way: the app's own scheme, plain http, a script, https
  // without a host, and a space in the path.
  for (const char* link : {"zentrel://reset", "http://example.com/", "javascript:alert(1)",
                           "https:///nohost", "https://example.com/a b"}) {
    shown.clear();
    actions.clear();
    reply({{"action", "message"},
           {"message", {{"text", "Tap"}, {"action", "Open"}, {"link", link}}}});
    deliver();
    // The message is still shown; what goes is the button and its action, so Cancel is all that
    // remains.
    ASSERT_EQ(shown.size(), 1u) << link;
    EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"Cancel"}) << link;
    EXPECT_FALSE(actions[0]) << link;
  }
  // Still the one link from the first half of the test.
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(FeatureManagerTest, RequestFromABackgroundQueueSnapshotsOnTheMainThread) {
  std::thread background([] { FeatureManager::sharedInstance().deliverFeatures("first-run"); });
  // Joining makes sure the call has returned before the traffic is checked, so the empty list is
  // not just a matter of timing.
  background.join();
  EXPECT_TRUE(featureRequests().empty());  // waits for the main thread
  // Running the main loop lets the waiting work go ahead; the stamp again marks the end of the
  // request.
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return !defaults().objectForKey(FeatureManager::kLastSentRequestKey).isNull(); }, 20));
  EXPECT_EQ(featureRequests().size(), 1u);
}

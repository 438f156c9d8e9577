#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/Model/SettingsKeys.h"
#include "Classes/Model/User.h"
#include "Classes/Service/Sync/SyncService.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/SyncTestServer.h"
#include "tests/support/ZentrelTest.h"

namespace {
constexpr const char* kEmail = "ann@example.com";
constexpr const char* kPassword = "Pa55-secret-word";

std::optional<std::string> storedPassword(const std::string& account) {
  return Keychain::passwordForService(SettingsKeys::kAccountItemIdentifier, account);
}
}  // namespace

class SyncAccountTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    Keychain::useMemoryStore(true);
    capture = Log::addCaptureLogger();
    server = std::make_unique<SyncTestServer>();
    server->addAccount(kEmail, kPassword, false, "Ann", "Lee");
    SyncService::setServerAddress(server->baseAddress());
  }
  void TearDown() override {
    Log::removeAllLoggers();
    server.reset();
    ZentrelTest::TearDown();
  }
  // Runs the main loop until the handler has run.
  template <class F>
  void await(F start) {
    bool done = false;
    start(done);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }, 20));
  }
  SyncService& sync() { return SyncService::sharedInstance(); }

  std::shared_ptr<LogCapture> capture;
  std::unique_ptr<SyncTestServer> server;
};

TEST_F(SyncAccountTest, SignInStoresCredentialsAndNames) {
  Ref<User> user;
  std::optional<Error> error;
  await([&](bool& done) {
    sync().loginWithUsername(kEmail, kPassword, [&](Ref<User> u, std::optional<Error> e) {
      user = u;
      error = e;
      done = true;
    });
  });
  ASSERT_FALSE(error) << error->description;
  ASSERT_TRUE(user);
  EXPECT_EQ(user->firstName, "Ann");
  EXPECT_EQ(user->lastName, "Lee");
  EXPECT_EQ(storedPassword(kEmail), kPassword);
}

TEST_F(SyncAccountTest, AuthenticationFailuresMapTo401And402) {
  sync().saveUsername(kEmail, kPassword);
  server->addAccount("off@example.com", "pw", /*disabled=*/true);
  struct Case {
    std::string user, password;
    long code;
  } cases[] = {{kEmail, "wrong", 401}, {"off@example.com", "pw", 402}};
  for (const auto& c : cases) {
    std::optional<Error> error;
    await([&](bool& done) {
      sync().loginWithUsername(c.user, c.password, [&](Ref<User>, std::optional<Error> e) {
        error = e;
        done = true;
      });
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, c.code);
    EXPECT_EQ(error->domain, "");
  }
  // The 401 cleared the stored password; the disabled account did not touch it again.
  EXPECT_EQ(storedPassword(kEmail), "");
}

TEST_F(SyncAccountTest, AccountRequestsSendTheirFieldsAndMapRefusals) {
  auto user = std::make_shared<User>();
  user->username = "new@example.com";
  user->password = "another-secret";
  user->firstName = "Bo";
  user->lastName = "Ng";
  std::optional<Error> error;
  Ref<User> back;
  auto call = [&](auto fn) {
    await([&](bool& done) {
      (sync().*fn)(user, [&](Ref<User> u, std::optional<Error> e) {
        back = u;
        error = e;
        done = true;
      });
    });
  };
  call(&SyncService::createUser);
  ASSERT_FALSE(error);
  EXPECT_EQ(back, user);
  EXPECT_TRUE(server->state("new@example.com")["exists"].get<bool>());
  call(&SyncService::createUser);  // the same e-mail again
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 403);
  EXPECT_EQ(error->description, "User with this e-mail already exists");

  sync().saveUsername(user->username, user->password);
  user->notifyByEmail = true;
  call(&SyncService::updateNotifications);
  ASSERT_FALSE(error);
  EXPECT_EQ(server->state("new@example.com")["notify"], true);
  call(&SyncService::deleteUser);
  ASSERT_FALSE(error);
  EXPECT_FALSE(server->state("new@example.com")["exists"].get<bool>());

  auto log = server->requests();
  std::vector<std::string> paths;
  for (const auto& r : log) paths.push_back(r["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"oauth/register", "oauth/register",
                                             "oauth/api/user/subscribe", "sync/deleteAccount"}));
  EXPECT_FALSE(log[0]["headers"].contains("Authorization"));
  EXPECT_TRUE(log[2]["headers"].contains("Authorization"));
  EXPECT_EQ(nlohmann::json::parse(log[2]["body"].get<std::string>()),
            (nlohmann::json{{"email", "new@example.com"}, {"notify", true}}));
}

TEST_F(SyncAccountTest, ServerGoneAndMalformedRepliesPassTransportErrors) {
  sync().saveUsername(kEmail, kPassword);
  server->fault({{"path", "sync/userInfo"}, {"status", 200}, {"body", "<html>"}});
  std::optional<Error> error;
  await([&](bool& done) {
    sync().getServerSyncInfo([&](Value, std::optional<Error> e) {
      error = e;
      done = true;
    });
  });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, -1016);
  server->stop();
  await([&](bool& done) {
    sync().getServerSyncInfo([&](Value, std::optional<Error> e) {
      error = e;
      done = true;
    });
  });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, -1004);
}

TEST_F(SyncAccountTest, PasswordOnlyInTheAuthorizationHeader) {
  await([&](bool& done) {
    sync().loginWithUsername(kEmail, "wrong-" + std::string(kPassword),
                             [&](Ref<User>, std::optional<Error>) { done = true; });
  });
  await([&](bool& done) {
    sync().loginWithUsername(kEmail, kPassword,
                             [&](Ref<User>, std::optional<Error>) { done = true; });
  });
  await([&](bool& done) {
    sync().getServerSyncInfo([&](Value, std::optional<Error>) { done = true; });
  });
  for (const auto& line : capture->lines()) {
    EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
  }
  for (const auto& r : server->requests()) {
    EXPECT_EQ(r["path"].get<std::string>().find(kPassword), std::string::npos);
    EXPECT_EQ(r["body"].get<std::string>().find(kPassword), std::string::npos);
    for (const auto& [name, value] : r["headers"].items()) {
      if (name != "Authorization") {
        EXPECT_EQ(value.get<std::string>().find(kPassword), std::string::npos) << name;
      }
    }
  }
  namespace fs = std::filesystem;
  for (const auto& entry : fs::recursive_directory_iterator(Home::preferences())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find(kPassword), std::string::npos) << entry.path();
  }
}

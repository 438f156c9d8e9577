#include <nlohmann/json.hpp>
#include <thread>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "tests/support/SyncTestServer.h"
#include "tests/support/ZentrelTest.h"

using nlohmann::json;

class HttpClientTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    server = std::make_unique<SyncTestServer>();
    server->addAccount("ann@example.com", "s3cret pass");
  }
  HttpClient client(bool auth = true) {
    HttpClient c(server->baseAddress());
    c.setDefaultHeader("Accept", "application/json");
    c.setTimeout(5);
    if (auth) c.setBasicAuth("ann@example.com", "s3cret pass");
    return c;
  }
  std::unique_ptr<SyncTestServer> server;
};

TEST_F(HttpClientTest, SendsBasicAuthAcceptAndJsonBody) {
  auto [resp, err] =
      client().sendSynchronously("POST", "sync/applyChanges", R"({"updateRevision":1})");
  ASSERT_FALSE(err) << err->description;
  EXPECT_EQ(resp.statusCode, 200);
  EXPECT_TRUE((*resp.json)["success"].get<bool>());
  auto log = server->requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0]["headers"]["Accept"], "application/json");
  EXPECT_EQ(log[0]["headers"]["Content-Type"], "application/json");
  EXPECT_EQ(log[0]["headers"]["Authorization"], "Basic YW5uQGV4YW1wbGUuY29tOnMzY3JldCBwYXNz");
  EXPECT_EQ(log[0]["body"], R"({"updateRevision":1})");
}

TEST_F(HttpClientTest, FailuresCarryResponseAndUrlErrorCodes) {
  struct Case {
    json fault;
    long code;
    long status;
  } cases[] = {
      {{{"path", "sync/userInfo"}, {"status", 500}, {"body", "{}"}}, -1011, 500},
      {{{"path", "sync/userInfo"}, {"status", 200}, {"body", "not json"}}, -1016, 200},
      {{{"path", "sync/userInfo"}, {"status", 200}, {"body", ""}}, -1016, 200},
      {{{"path", "sync/userInfo"}, {"drop", true}}, -1005, 0},
  };
  for (const auto& c : cases) {
    server->fault(c.fault);
    auto [resp, err] = client().sendSynchronously("GET", "sync/userInfo", "");
    ASSERT_TRUE(err) << c.fault.dump();
    EXPECT_EQ(err->domain, "NSURLErrorDomain");
    EXPECT_EQ(err->code, c.code) << c.fault.dump();
    EXPECT_EQ(resp.statusCode, c.status);
  }
  // A 401 keeps the header fields for the caller's mapping.
  server->addAccount("off@example.com", "pw", /*disabled=*/true);
  HttpClient c = client(false);
  c.setBasicAuth("off@example.com", "pw");
  auto [resp, err] = c.sendSynchronously("GET", "sync/userInfo", "");
  ASSERT_TRUE(err);
  EXPECT_EQ(resp.statusCode, 401);
  EXPECT_EQ(resp.headerField("Authentication_Fail_Reason"), "disabled");
}

TEST_F(HttpClientTest, ServerGoneIsCannotConnect) {
  HttpClient c = client();
  server->stop();
  auto [resp, err] = c.sendSynchronously("GET", "sync/userInfo", "");
  ASSERT_TRUE(err);
  EXPECT_EQ(err->code, -1004);
}

TEST_F(HttpClientTest, RefusesPlainHttpAndCredentialsInAddress) {
  HttpClient::setAllowsInsecureLoopback(false);
  auto [r1, e1] = client().sendSynchronously("GET", "sync/userInfo", "");
  ASSERT_TRUE(e1);
  EXPECT_EQ(e1->code, -1022);
  HttpClient::setAllowsInsecureLoopback(true);
  HttpClient remote("http://example.com/");
  auto [r2, e2] = remote.sendSynchronously("GET", "features", "");
  ASSERT_TRUE(e2);
  EXPECT_EQ(e2->code, -1022);
  HttpClient withUser("http://ann:pw@127.0.0.1:" + std::to_string(server->port()) + "/");
  auto [r3, e3] = withUser.sendSynchronously("GET", "features", "");
  ASSERT_TRUE(e3);
  EXPECT_EQ(e3->code, -1022);
  HttpClient empty("");
  auto [r4, e4] = empty.sendSynchronously("GET", "features", "");
  ASSERT_TRUE(e4);
  EXPECT_TRUE(server->requests().empty());
}

TEST_F(HttpClientTest, AsyncCompletesOnMainQueueAndCancels) {
  bool onMain = false;
  std::optional<Error> got;
  bool done = false;
  client().GET("sync/userInfo", [&](const HttpResponse&, const std::optional<Error>& e) {
    onMain = DispatchQueue::isMainThread();
    got = e;
    done = true;
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }, 10));
  EXPECT_TRUE(onMain);
  EXPECT_FALSE(got);

  server->fault({{"path", "sync/userInfo"}, {"delay", 3}, {"status", 200}, {"body", "{}"}});
  done = false;
  auto task =
      client().GET("sync/userInfo", [&](const HttpResponse&, const std::optional<Error>& e) {
        got = e;
        done = true;
      });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  task->cancel();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done; }, 10));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->code, -999);
}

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

TEST_F(HttpClientTest, PlainHttpGoesOnlyToThisMachineAndNeverWithCredentialsInTheAddress) {
  const std::string port = std::to_string(server->port());
  struct Case {
    std::string address;
    long code;  // 0: the server answered
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + port + "/", 0},
      {"http://localhost:" + port + "/", 0},
      // The rest of 127.0.0.0/8 and ::1 are this machine too; nothing listens there.
      {"http://127.1.2.3:1/", -1004},
      {"http://[::1]:1/", -1004},
      {"http://example.com/", -1022},
      {"http://128.0.0.1/", -1022},
      {"http://127.0.0.1.example.com/", -1022},
      {"ftp://127.0.0.1/", -1022},
      {"http://ann:pw@127.0.0.1:" + port + "/", -1022},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    auto [response, error] = HttpClient(c.address).sendSynchronously("GET", "features", "");
    EXPECT_EQ(error ? error->code : 0, c.code) << (error ? error->description : "");
  }
  auto [r, refused] = HttpClient("http://example.com/").sendSynchronously("GET", "features", "");
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->description.find("only to this machine"), std::string::npos);
  auto [r4, e4] = HttpClient("").sendSynchronously("GET", "features", "");
  ASSERT_TRUE(e4);
  EXPECT_EQ(server->requests().size(), 2u);  // the two loopback requests above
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

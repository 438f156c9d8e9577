/*
 * Runs the static helpers of Utils on tables of inputs and compares what they return: template
 * filling, query parsing, system version checks, paths, flags and the device id. Values the
 * helpers look up for themselves are put in place first through Device and UserDefaults. The last
 * test swaps the shared social transport for a fake that records requests and answers at once, so
 * posting can be checked without a network.
 */
#include <map>
#include <string>

#include "Classes/Service/Utils.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Device.h"
#include "tests/support/ZentrelTest.h"

class UtilsTest : public ZentrelTest {};

TEST_F(UtilsTest, TemplatesFillEveryPlaceholderInOnePass) {
  struct Case {
    const char* text;
    std::map<std::string, std::string> parameters;
    const char* expected;
  };
  const Case cases[] = {
      {"%activity% for %duration% (%activity%)",
       {{"activity", "Reading"}, {"duration", "1h"}},
       "Reading for 1h (Reading)"},
      {"At %time%: %comment%", {}, "At %time%: %comment%"},
      // Inserted text is never scanned again, whatever the order of the keys.
      {"%comment% at %time%",
       {{"comment", "see %time% and %activity%"}, {"time", "10:00"}, {"activity", "Run"}},
       "see %time% and %activity% at 10:00"},
      {"100% done at %time%", {{"time", "9:00"}}, "100% done at 9:00"},
      {"%unknown% %time%%time%", {{"time", "T"}}, "%unknown% TT"},
      {"50%", {{"", "empty"}}, "50%"},
      {"%%", {{"", "empty"}}, "empty"},
  };
  // In "100% done at %time%" the first two percent signs enclose " done at ", which is no key. The
  // second sign must therefore stay free to open %time%. A sign with no partner stays as it is,
  // while two in a row enclose the empty name, which counts as a key if one is given.
  for (const Case& c : cases)
    EXPECT_EQ(Utils::stringFromTemplate(c.text, c.parameters), c.expected) << c.text;
}

TEST_F(UtilsTest, QueryParsing) {
  using Dict = std::map<std::string, std::string>;
  struct Case {
    const char* url;
    Dict expected;
  };
  // A name without an equals sign is its own value, a pair with an empty key is dropped and the
  // last of several equal keys wins. The fragment is cut off, a plus sign stays a plus, and a
  // second question mark does not begin a new pair. %E0%A4 is an incomplete UTF-8 sequence, so it
  // cannot be decoded.
  const Case cases[] = {
      {"zentrel://start", {}},
      {"x?a=1&b=%20c#frag", {{"a", "1"}, {"b", " c"}}},
      {"x?=1", {}},
      {"x?flag&a=b=c&a=2", {{"flag", "flag"}, {"a", "2"}}},
      {"x?name=caf%C3%A9&plus=a+b", {{"name", "caf\xC3\xA9"}, {"plus", "a+b"}}},
      // A key that does not decode drops its pair; a value that does not decode stays as written.
      {"x?bad%zz=1&k=%E0%A4&ok=1", {{"k", "%E0%A4"}, {"ok", "1"}}},
      {"x?k=%", {{"k", "%"}}},
      {"x?a=1?b=2", {{"a", "2"}}},
      {"x?&&", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utils::parseUrlQueryToDictionary(c.url), c.expected) << c.url;
}

TEST_F(UtilsTest, SystemVersionTests) {
  struct Case {
    const char* version;
    bool ios10, ios11, ios13;
  };
  // Versions compare as numbers: as text "8.4" would come after "10". The entries 11.0 and 13.0
  // show that the limit itself counts as reached.
  const Case cases[] = {
      {"17.2", true, true, true},   {"12.4", true, true, false}, {"8.4", false, false, false},
      {"10.3", true, false, false}, {"11.0", true, true, false}, {"13.0", true, true, true},
  };
  for (const Case& c : cases) {
    // The version changes for each case, so the helpers must read it on each call and not keep the
    // first answer.
    Device::setSystemVersion(c.version);
    EXPECT_EQ(Utils::ios10(), c.ios10) << c.version;
    EXPECT_EQ(Utils::ios11(), c.ios11) << c.version;
    EXPECT_EQ(Utils::ios13(), c.ios13) << c.version;
  }
  EXPECT_TRUE(Utils::ios7());
}

TEST_F(UtilsTest, PathsFlagsAndDeviceId) {
  EXPECT_EQ(Utils::groupedPathByAppendingFileName("today.plist"),
            Home::appGroup() + "/today.plist");
  // With nothing stored the flag is false. It then follows the value kept under this key, so
  // renaming the key would make migrated data look new.
  EXPECT_FALSE(Utils::migratedZentrelFreeData());
  UserDefaults::standardUserDefaults().setBool(true, "Zentrel2FreeMigrated");
  EXPECT_TRUE(Utils::migratedZentrelFreeData());
  const std::string id = Utils::currentDeviceId();
  // 36 characters is the length of a UUID in text form. The second call must return the same id
  // and not make a new one.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(Utils::currentDeviceId(), id);
}

namespace {
// Answers inside perform, before it returns. The test can therefore read the results straight
// after the call, and the handler may use local variables by reference.
class FakeSocialTransport : public SocialRequestTransport {
 public:
  void perform(const SocialRequest& request, SocialRequestHandler handler) override {
    requests.push_back(request);
    SocialResponse response;
    response.statusCode = 403;
    handler("{\"errors\":[]}", response, std::nullopt);
  }
  std::vector<SocialRequest> requests;
};
}  // namespace

TEST_F(UtilsTest, StatusUpdateGoesThroughTheSignedRequestSeam) {
  // The test keeps its own reference, so the recorded requests can still be read after the fake
  // has been handed over.
  auto fake = std::make_shared<FakeSocialTransport>();
  SocialRequestTransport::setShared(fake);
  const SocialAccount account{"acc-1", "ann"};

  long status = 0;
  std::optional<Error> error;
  // Both variables are overwritten by each answer, so the error from the refused address is gone
  // once the second post succeeds in being sent.
  auto handler = [&](const std::string&, const SocialResponse& r, const std::optional<Error>& e) {
    status = r.statusCode;
    error = e;
  };
  // No https base address: nothing is sent.
  UserDefaults::standardUserDefaults().setObject(Value("http://api.example.com/"),
                                                 Utils::kSocialApiAddressKey);
  // The handler is called even though nothing is sent, so a caller learns of the failure in the
  // same way as of an answer.
  Utils::postToTwitter("Reading for 1h", account, handler);
  EXPECT_TRUE(fake->requests.empty());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, -1002);

  UserDefaults::standardUserDefaults().setObject(Value("https://api.example.com"),
                                                 Utils::kSocialApiAddressKey);
  Utils::postToTwitter("Reading for 1h", account, handler);
  // Stops the test if nothing was recorded, because the next line takes the first element.
  ASSERT_EQ(fake->requests.size(), 1u);
  const SocialRequest& sent = fake->requests[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.url, "https://api.example.com/1/statuses/update.json");
  EXPECT_EQ(sent.parameters, (std::map<std::string, std::string>{{"status", "Reading for 1h"}}));
  EXPECT_EQ(sent.account.username, "ann");
  // A refusal by the server arrives as its status code, and the error stays empty.
  EXPECT_EQ(status, 403);
  EXPECT_FALSE(error);
}

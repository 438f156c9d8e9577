/*
 * Exercises the password store against a real file under the test home: which items come back,
 * which modes the file and folder get, and which error code a refusal carries. Several cases
 * change the file behind the Keychain's back, by mode, link, truncation or foreign text, and then
 * call it again, so a call has to judge the file as it now is. An item must be stored first, since
 * that is what creates the file they change.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/foundation/Home.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {
// Returns the bytes unchanged and follows a link; a file that cannot be opened reads as an empty
// string, not as an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Masks the mode down to the nine read, write and execute bits, so it can be compared with plain
// owner permissions.
fs::perms modeOf(const std::string& path) {
  return fs::status(path).permissions() & fs::perms::all;
}
}  // namespace

class KeychainTest : public ZentrelTest {};

TEST_F(KeychainTest, ItemsByServiceAndAccountLiveInAPrivateFile) {
  // The explicit length keeps the bytes after the embedded NUL, and \xff is not valid UTF-8, so
  // the store must hand back bytes and not text.
  const std::string binary("p\0w\xff Ünï", 9);
  ASSERT_TRUE(Keychain::setPassword("first", "password", "ann@example.com"));
  ASSERT_TRUE(Keychain::setPassword(binary, "password", "ann@example.com"));  // replaces
  ASSERT_TRUE(Keychain::setPassword("NO", "service", "Zentrel - passcode_on"));
  // An empty password is still an item: it reads back as "", while a missing one gives nullopt.
  ASSERT_TRUE(Keychain::setPassword("", "service", "Zentrel - erase_data_on"));

  EXPECT_EQ(Keychain::passwordForService("password", "ann@example.com"), binary);
  EXPECT_EQ(Keychain::passwordForService("service", "Zentrel - erase_data_on"), "");
  // Accounts come back sorted by name, not in the order they were stored.
  EXPECT_EQ(Keychain::accountsForService("service"),
            (std::vector<std::string>{"Zentrel - erase_data_on", "Zentrel - passcode_on"}));
  EXPECT_TRUE(Keychain::accountsForService("nothing").empty());

  // 0600 for the file and 0700 for its folder, the owner alone; StoreOpenToOthersIsRefused covers
  // what happens with wider modes.
  EXPECT_EQ(modeOf(Keychain::path()), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(modeOf(Home::keychain()), fs::perms::owner_all);
  EXPECT_EQ(fs::path(Keychain::path()).parent_path(), fs::path(Home::keychain()));

  Error error;
  EXPECT_EQ(Keychain::passwordForService("password", "bob@example.com", &error), std::nullopt);
  EXPECT_EQ(error.code, Keychain::kItemNotFoundError);
  ASSERT_TRUE(Keychain::deletePasswordForService("password", "ann@example.com"));
  // Cleared so that the code checked next comes from this call and not from the failed lookup,
  // which sets the same one.
  error = {};
  EXPECT_FALSE(Keychain::deletePasswordForService("password", "ann@example.com", &error));
  EXPECT_EQ(error.code, Keychain::kItemNotFoundError);
  EXPECT_FALSE(Keychain::setPassword("x", "", "account", &error));
  EXPECT_EQ(error.code, Keychain::kParameterError);

  // Another process (here: the state after a reset) reads the same items.
  SharedInstances::resetAll();
  EXPECT_EQ(Keychain::passwordForService("service", "Zentrel - passcode_on"), "NO");
  EXPECT_EQ(modeOf(Keychain::path()), fs::perms::owner_read | fs::perms::owner_write);
}

// Each case loosens one thing on a freshly made store, then checks that reading, listing and
// writing are all refused with the same code.
TEST_F(KeychainTest, StoreOpenToOthersIsRefused) {
  struct Case {
    const char* name;
    std::function<void()> loosen;
  } cases[] = {
      {"file readable by all", [] { chmod(Keychain::path().c_str(), 0644); }},
      {"file readable by the group", [] { chmod(Keychain::path().c_str(), 0640); }},
      {"folder open to all", [] { chmod(Home::keychain().c_str(), 0755); }},
      {"file is a link",
       [] {
         // The moved file keeps its private mode and stays in the private folder, so the refusal
         // can only come from the link itself.
         fs::rename(Keychain::path(), Home::keychain() + "/elsewhere");
         fs::create_symlink(Home::keychain() + "/elsewhere", Keychain::path());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chmod(Home::keychain().c_str(), 0700);
    // Drops what the round before left, such as the link or a 0644 file, so setPassword has to
    // make folder and file anew with private modes.
    fs::remove_all(Home::keychain());
    ASSERT_TRUE(Keychain::setPassword("hunter2", "password", "ann"));
    c.loosen();
    // Taken after the loosening, so the comparison at the end of the round shows only what the
    // Keychain itself did.
    const std::string before = readFile(Keychain::path());

    Error error;
    EXPECT_EQ(Keychain::passwordForService("password", "ann", &error), std::nullopt);
    EXPECT_EQ(error.code, Keychain::kInsecureStoreError);
    error = {};
    EXPECT_TRUE(Keychain::accountsForService("password", &error).empty());
    EXPECT_EQ(error.code, Keychain::kInsecureStoreError);
    error = {};
    EXPECT_FALSE(Keychain::setPassword("other", "password", "bob", &error));
    EXPECT_EQ(error.code, Keychain::kInsecureStoreError);
    EXPECT_EQ(readFile(Keychain::path()), before);  // nothing written either
  }
  chmod(Home::keychain().c_str(), 0700);
}

TEST_F(KeychainTest, SecretsAppearInNoOtherFileAndNoMessage) {
  const std::string secret = "s3cr3t-Pässwörd";
  // Both the log and stderr are watched from before the secret is stored, so a message on either
  // way out would be seen.
  auto log = Log::addCaptureLogger();
  testing::internal::CaptureStderr();
  ASSERT_TRUE(Keychain::setPassword(secret, "password", "ann@example.com"));
  UserDefaults::standardUserDefaults().setObject("ann@example.com", "firstName");
  UserDefaults::initWithSuiteName(Home::kAppGroup)->setBool(true, "widgetUpdatedActivity");
  chmod(Keychain::path().c_str(), 0644);
  EXPECT_FALSE(Keychain::passwordForService("password", "ann@example.com"));
  // The mode is put right again so that the next read gets past the permission check and reaches
  // the decoder.
  chmod(Keychain::path().c_str(), 0600);
  // Half a property list no longer parses, and the part that is left may still hold the secret,
  // which the error texts must not quote.
  fs::resize_file(Keychain::path(), fs::file_size(Keychain::path()) / 2);
  Error error;
  EXPECT_FALSE(Keychain::passwordForService("password", "ann@example.com", &error));
  EXPECT_EQ(error.code, Keychain::kDecodeError);
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(messages.find("s3cr3t"), std::string::npos) << messages;
  EXPECT_TRUE(log->contains("could not be read"));
  EXPECT_FALSE(log->contains("s3cr3t"));
  EXPECT_EQ(error.description.find("s3cr3t"), std::string::npos);

  // Neither in clear nor in the Base64 form that a property list gives data.
  std::string base64 = JSON::writeJSON(Value::data(secret));
  // Strips the quotes that JSON puts around the string, leaving the bare Base64 text to search
  // for.
  base64 = base64.substr(1, base64.size() - 2);
  for (const auto& entry : fs::recursive_directory_iterator(home())) {
    // The Keychain folder is the one place that may hold the secret, so its files are skipped.
    if (!entry.is_regular_file() || entry.path().parent_path() == fs::path(Home::keychain()))
      continue;
    const std::string content = readFile(entry.path().string());
    EXPECT_EQ(content.find("s3cr3t"), std::string::npos) << entry.path();
    EXPECT_EQ(content.find(base64), std::string::npos) << entry.path();
  }
}

TEST_F(KeychainTest, DamagedStoreIsSetAsideAndTheKeychainGoesOn) {
  ASSERT_TRUE(Keychain::setPassword("1", "service", "a"));
  std::ofstream(Keychain::path(), std::ios::trunc) << "not a property list";
  Error error;
  // The first write after the damage fails and moves the file aside, named after the pinned clock
  // (2 March 2026, 09:00:00). Repeating the same write then starts an empty store, which is why
  // only "b" is listed.
  EXPECT_FALSE(Keychain::setPassword("2", "service", "b", &error));
  EXPECT_EQ(error.code, Keychain::kDecodeError);
  EXPECT_TRUE(fs::exists(Keychain::path() + ".corrupt-20260302-090000"));
  ASSERT_TRUE(Keychain::setPassword("2", "service", "b"));
  EXPECT_EQ(Keychain::accountsForService("service"), std::vector<std::string>{"b"});
}

TEST_F(KeychainTest, MemoryStoreWritesNoFileUntilReset) {
  Keychain::useMemoryStore(true);
  ASSERT_TRUE(Keychain::setPassword("pw", "password", "ann"));
  EXPECT_EQ(Keychain::passwordForService("password", "ann"), "pw");
  EXPECT_FALSE(fs::exists(Keychain::path()));
  // The reset drops both the items in memory and the memory mode, so the next password goes to the
  // file.
  SharedInstances::resetAll();
  EXPECT_EQ(Keychain::passwordForService("password", "ann"), std::nullopt);
  ASSERT_TRUE(Keychain::setPassword("pw", "password", "ann"));
  EXPECT_TRUE(fs::exists(Keychain::path()));
}

TEST_F(KeychainTest, PasscodesAreKeptAsSaltedHashes) {
  const std::string hash = Keychain::hashPasscode("1234");
  ASSERT_FALSE(hash.empty());
  EXPECT_EQ(hash.find("1234"), std::string::npos);
  // The salt makes each hash differ, so a passcode can be checked only with verifyPasscode, not by
  // hashing it again and comparing.
  EXPECT_NE(Keychain::hashPasscode("1234"), hash);  // salted
  EXPECT_TRUE(Keychain::verifyPasscode("1234", hash));
  for (const char* wrong : {"1235", ""})
    EXPECT_FALSE(Keychain::verifyPasscode(wrong, hash)) << wrong;
  // An empty or malformed hash matches no passcode; it gives false like a wrong code.
  EXPECT_FALSE(Keychain::verifyPasscode("1234", ""));
  EXPECT_FALSE(Keychain::verifyPasscode("1234", "garbage"));
}

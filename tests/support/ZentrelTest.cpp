#include "tests/support/ZentrelTest.h"

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestHooks.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "zentrel-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void ZentrelTest::SetUp() {
  std::string tmpl = (fs::temp_directory_path() / "zentrel-home-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  ASSERT_NE(made, nullptr);
  home_ = made;
  SharedInstances::resetAll();
  Home::setRoot(home_);
  Clock::pin(Date(kPinnedNow));
  testhooks::pinZone("UTC");
  // Cases start as a returning user who has seen the one-time what's-new sheet, so scripted runs
  // of the application begin on the Activities screen; asNewInstallation() undoes it.
  markWhatsNewSeen(home_);
}

void markWhatsNewSeen(const std::string& home) {
  const std::string folder = home + "/Library/Preferences";
  fs::create_directories(folder);
  // A device home's folders are its owner's only.
  for (const std::string& made : {home + "/Library", folder})
    fs::permissions(made, fs::perms::owner_all, fs::perm_options::replace);
  UserDefaults defaults(UserDefaults::kStandardSuiteName,
                        folder + "/" + UserDefaults::kStandardSuiteName + ".plist");
  defaults.setObject(Value(std::string(ZentrelTest::kWhatsNewVersion)),
                     ZentrelTest::kWhatsNewSeenKey);
  defaults.synchronize();
}

void ZentrelTest::asNewInstallation() {
  UserDefaults::standardUserDefaults().removeObjectForKey(kWhatsNewSeenKey);
  UserDefaults::standardUserDefaults().synchronize();
}

void ZentrelTest::TearDown() {
  SharedInstances::resetAll();
  testhooks::pinZone("UTC");
  Clock::unpin();
  Home::setRoot("");
  std::error_code ec;
  fs::remove_all(home_, ec);
}

void ZentrelTest::setZone(const std::string& olsonName) { testhooks::pinZone(olsonName); }

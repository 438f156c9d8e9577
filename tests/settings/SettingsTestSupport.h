// Shared set-up of the settings tests: a fresh home (from ZentrelTest), the en_US locale, and
// direct access to the stored suites so that tests can check exact keys and plant damaged files.
#pragma once
#include <string>

#include "Classes/Model/SettingsKeys.h"
#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "tests/support/ZentrelTest.h"

class SettingsTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    Locale::setCurrentLocale(Locale("en_US"));
  }
  void TearDown() override {
    Locale::resetCurrentLocale();
    ZentrelTest::TearDown();
  }

  static UserService& service() { return UserService::sharedInstance(); }
  static UserDefaults& standard() { return UserDefaults::standardUserDefaults(); }
  static Ref<UserDefaults> group() {
    return UserDefaults::initWithSuiteName(SettingsKeys::kAppGroupSuite);
  }
  // What a later start of the application would read: nothing kept in memory. The reset also
  // forgets the locale and the cached clock style, so the device's locale is set again.
  static Ref<User> reloadedUser(const char* locale = "en_US") {
    SharedInstances::resetAll();
    Locale::setCurrentLocale(Locale(locale));
    return UserService::sharedInstance().user();
  }
};

// The "Twitter" screen: post on start and on stop (each opening its template screen), the
// compose sheet switch, the activity types whose starts and stops are posted, and the account.
// Every screen of the area edits one copy of the settings; the copy is written into the User
// whenever this screen disappears, by its back button or any other route. Main thread only.
#pragma once
#include <functional>
#include <optional>

#include "Classes/Model/TwitterSettings.h"
#include "Classes/UI/More/Settings/SettingsTableController.h"
#include "platform/foundation/Error.h"
#include "platform/services/SocialRequest.h"

class CategoryRule;

class TwitterSettingsViewController : public SettingsTableController {
 public:
  static constexpr const char* kSignInSuccessEvent = "TwitterSignInSuccess";
  static constexpr const char* kSignInFailureEvent = "TwitterSignInFailure";

  using SignInCompletion =
      std::function<void(std::optional<SocialAccount> account, std::optional<Error> error)>;
  // The client kit's sign-in, over `from`. This device's kit asks for the user name only and
  // signs its session in under it; cancelling, or a name with blanks, fails. Tests may replace it.
  static std::function<void(ui::ViewController& from, SignInCompletion)> signIn;

  TwitterSettingsViewController();
  std::string kind() const override { return "TwitterSettingsViewController"; }

  Ref<TwitterSettings> twitterSettings;
  Ref<CategoryRule> categoryRule;

  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // Writes the edited copy into the User and saves it.
  void save();
  void signInTapped();

 protected:
  void buildSections() override;
};

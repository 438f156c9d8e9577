// The sign-in screen: an account name (e-mail) and a password, or only a new password for the
// stored account name. A successful sign-in is handed to the delegate, which stores the account,
// closes this screen and starts the first synchronisation. The typed password stays in the
// secure field; it is never shown, logged or kept elsewhere by this screen. Main thread only.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NameViewCell.h"
#include "Classes/UI/More/Sync/LoginDelegate.h"
#include "platform/foundation/Error.h"

class LoginController : public AbstractViewController {
 public:
  // The standard-defaults key of the account web site's address; the password-restore page is
  // that address followed by "#/restore".
  static constexpr const char* kAccountSiteKey = "accountSiteAddress";
  static constexpr const char* kDefaultAccountSite = "https://account.zentrel.app/";

  LoginController() : AbstractViewController(ui::TableViewStyle::Grouped) {}
  std::string kind() const override { return "LoginController"; }

  std::optional<std::string> userName;  // set when only the password is asked for
  std::weak_ptr<LoginDelegate> delegate;
  Ref<NameViewCell> loginCell;
  Ref<NameViewCell> passwordCell;

  void viewDidLoad() override;
  bool shouldAutorotate() override { return false; }
  unsigned supportedInterfaceOrientations() override { return ui::kOrientationPortrait; }

  int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 2 : 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  void onSignIn();
  void onForgotPassword();
  // The alert message for a failed sign-in.
  static std::string messageForError(const Error& error);

 private:
  Ref<DefaultViewCell> nameCell_;
};

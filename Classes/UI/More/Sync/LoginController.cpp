/*
 * Collects an account name and a password, passes them to the sync service and either shows why it
 * failed or hands the user to the delegate. The input cells are built once in viewDidLoad and
 * reused on each reload, so they hold the typed text until onSignIn reads it. When userName is
 * set, the first row shows it as fixed text and sign-in uses it in place of the e-mail field.
 */
#include "Classes/UI/More/Sync/LoginController.h"

#include "Classes/Model/User.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/Application.h"

void LoginController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });

  loginCell = std::make_shared<NameViewCell>("LoginCellId");
  loginCell->titleLabel->text = L("Your email");
  loginCell->nameValueField->keyboardType = ui::KeyboardType::EmailAddress;
  loginCell->nameValueField->autocorrection = false;
  passwordCell = std::make_shared<NameViewCell>("PasswordCellId");
  passwordCell->titleLabel->text = L("Password");
  passwordCell->nameValueField->secureTextEntry = true;
  // userName must be set before the view loads: nameCell_ is created only in this branch, yet the
  // table returns it whenever userName has a value.
  if (userName) {
    nameCell_ = std::make_shared<DefaultViewCell>("NameCellId");
    nameCell_->titleLabel->text = L("Name");
    nameCell_->detailLabel->text = *userName;
    passwordCell->nameValueField->becomeFirstResponder();
  } else {
    loginCell->nameValueField->becomeFirstResponder();
  }
}

Ref<ui::TableViewCell> LoginController::cellForRowAtIndexPath(ui::TableView& table,
                                                              ui::IndexPath path) {
  if (path.section == 0) {
    // Row 1 is the password in both modes; only row 0 depends on userName. The stored cells are
    // prepared again for their position, not rebuilt, which keeps what was typed.
    Ref<AbstractGroupedCell> cell = path.row == 1 ? Ref<AbstractGroupedCell>(passwordCell)
                                    : userName    ? Ref<AbstractGroupedCell>(nameCell_)
                                                  : Ref<AbstractGroupedCell>(loginCell);
    cell->prepareForTableView(table, path);
    return cell;
  }
  auto cell = std::make_shared<ActionViewCell>("ActionCellId");
  cell->setActionType(ActionViewCell::kActionTypeAction);
  cell->setTitle(path.section == 1 ? L("Sign in") : L("Forgot password"));
  return cell;
}

void LoginController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  if (path.section == 0) {
    if (path.row == 1) {
      passwordCell->nameValueField->becomeFirstResponder();
    } else if (!userName) {
      loginCell->nameValueField->becomeFirstResponder();
    }
  } else if (path.section == 1) {
    onSignIn();
  } else {
    onForgotPassword();
  }
}

void LoginController::onForgotPassword() {
  UsageAnalytics::second().track("RestorePassword");
  // A missing key falls back to the default address; a stored one is used as it stands, with the
  // fragment appended directly.
  std::string site = UserDefaults::standardUserDefaults()
                         .stringForKey(kAccountSiteKey)
                         .value_or(kDefaultAccountSite);
  ui::Application::sharedApplication().openURL(site + "#/restore");
}

std::string LoginController::messageForError(const Error& error) {
  // Three codes have fixed texts. For the rest the reason wins over the description: code 500 with
  // both filled in shows the reason, and with both empty the last line keeps the alert from being
  // blank.
  switch (error.code) {
    case 401:
      return L("Invalid login/password");
    case 402:
      return L("Please activate your account. Check your email");
    case -1004:
      return L("No response from server");
    default:
      // Say why (no address, refused address, certificate, unreadable reply) where one is known.
      if (!error.failureReason.empty()) return error.failureReason;
      if (!error.description.empty()) return error.description;
      return "Unknown error";
  }
}

void LoginController::onSignIn() {
  const std::string name = userName ? *userName : loginCell->nameValueField->text;
  const std::string password = passwordCell->nameValueField->text;
  // An empty field would only earn a refusal from the server, and a refusal clears the stored
  // password of the account.
  if (name.empty() || password.empty()) {
    showAlertTitle(L("Login failed"), L("Enter your email and password"));
    return;
  }
  loginCell->nameValueField->resignFirstResponder();
  passwordCell->nameValueField->resignFirstResponder();
  syncscreens::beginBusy(L("Signing in..."));
  auto weak =
      std::weak_ptr<LoginController>(std::static_pointer_cast<LoginController>(shared_from_this()));
  SyncService::sharedInstance().loginWithUsername(
      name, password, [weak](Ref<User> user, std::optional<Error> error) {
        // Comes before the check on self, so the busy state ends even if the screen was closed
        // during the request.
        syncscreens::endBusy();
        auto self = weak.lock();
        if (!self) return;
        if (error) {
          self->showAlertTitle(L("Login failed"), messageForError(*error));
          return;
        }
        // This screen does not pop itself on success; closing it is left to the delegate, which is
        // held weakly and may already be gone.
        if (auto d = self->delegate.lock()) d->didLoginSuccessfully(user);
      });
}

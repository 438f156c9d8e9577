/*
 * Gathers the sign-up form, checks it locally and asks the sync service to create the account. The
 * cells made in viewDidLoad hold the form's state: the table only places them, and onGo reads the
 * text and the consent switch back from them. Both the Go button and Return in the last field end
 * in onGo, which reports the first problem found or sends the request. On success the delegate is
 * told before the screen pops itself; on failure the form stays open with its contents.
 */
#include "Classes/UI/More/Sync/SignUpController.h"

#include <regex>

#include "Classes/Model/User.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/Localization.h"
#include "platform/graphics/Font.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/NavigationController.h"

std::function<Ref<ui::ViewController>()> SignUpController::privacyPolicyControllerFactory;

namespace {
// Builds one text row of the form. Autocorrection is off for all three, since it could alter an
// address or a password while it is typed.
Ref<NameViewCell> fieldCell(const std::string& id, const std::string& title, bool secure) {
  auto cell = std::make_shared<NameViewCell>(id);
  cell->titleLabel->text = title;
  cell->nameValueField->secureTextEntry = secure;
  cell->nameValueField->autocorrection = false;
  return cell;
}
}  // namespace

void SignUpController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  UsageAnalytics::first().track("signup-present");
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Go"), [this] { onGo(); });

  emailCell = fieldCell("EmailCellId", L("Your email"), false);
  emailCell->nameValueField->keyboardType = ui::KeyboardType::EmailAddress;
  passwordCell = fieldCell("PasswordCellId", L("Password"), true);
  repeatPasswordCell = fieldCell("RepeatPasswordCellId", L("Repeat password"), true);
  // Return moves on to the next field; in the last one it sends the form.
  emailCell->nameValueField->returnKeyType = ui::ReturnKeyType::Next;
  passwordCell->nameValueField->returnKeyType = ui::ReturnKeyType::Next;
  repeatPasswordCell->nameValueField->returnKeyType = ui::ReturnKeyType::Join;
  // The field callbacks capture a bare pointer because the controller owns these cells; a shared
  // pointer here would form a cycle and keep the screen alive.
  emailCell->nameValueField->shouldReturn = [this](ui::TextField&) {
    passwordCell->nameValueField->becomeFirstResponder();
    return true;
  };
  passwordCell->nameValueField->shouldReturn = [this](ui::TextField&) {
    repeatPasswordCell->nameValueField->becomeFirstResponder();
    return true;
  };
  repeatPasswordCell->nameValueField->shouldReturn = [this](ui::TextField& field) {
    field.resignFirstResponder();
    onGo();
    return true;
  };
  privacyPolicyLinkCell = std::make_shared<DefaultViewCell>("PrivacyCellId");
  privacyPolicyLinkCell->titleLabel->text = L("View privacy policy");
  privacyPolicyLinkCell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  acceptPrivacyPolicy = std::make_shared<SwitchViewCell>("AcceptCellId");
  acceptPrivacyPolicy->titleLabel->text = L("Accept privacy policy");
  // Consent starts switched off, and onGo refuses the form until the person turns it on.
  acceptPrivacyPolicy->switchControl->setOn(false);
  emailCell->nameValueField->becomeFirstResponder();
}

Ref<ui::TableViewCell> SignUpController::cellForRowAtIndexPath(ui::TableView& table,
                                                               ui::IndexPath path) {
  // The order of this array defines the rows. The row count of 5 and the cases in
  // didSelectRowAtIndexPath rely on the same positions, so the three must change together.
  Ref<AbstractGroupedCell> cells[] = {emailCell, passwordCell, repeatPasswordCell,
                                      privacyPolicyLinkCell, acceptPrivacyPolicy};
  Ref<AbstractGroupedCell> cell = cells[path.row];
  cell->prepareForTableView(table, path);
  return cell;
}

void SignUpController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  switch (path.row) {
    case 0:
      emailCell->nameValueField->becomeFirstResponder();
      break;
    case 1:
      passwordCell->nameValueField->becomeFirstResponder();
      break;
    case 2:
      repeatPasswordCell->nameValueField->becomeFirstResponder();
      break;
    case 3:
      // The push needs an installed factory, a navigation controller and a screen actually
      // returned by the factory; if one is absent, the tap has no effect beyond the deselection.
      if (privacyPolicyControllerFactory && navigationController()) {
        if (auto policy = privacyPolicyControllerFactory())
          navigationController()->pushViewController(policy, true);
      }
      break;
    // Row 4 is the consent row, which changes only through its switch, not by a tap on the row.
    default:
      break;
  }
}

bool SignUpController::validateEmailWithString(const std::string& email) {
  // Compiled once, on the first call. regex_match must cover the whole string, so surrounding
  // spaces fail, and the part after the last dot must be two to four letters.
  static const std::regex kPattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
  const bool endsWithCon = email.size() >= 4 && email.compare(email.size() - 4, 4, ".con") == 0;
  return std::regex_match(email, kPattern) && !endsWithCon;
}

void SignUpController::onGo() {
  const std::string email = emailCell->nameValueField->text;
  const std::string password = passwordCell->nameValueField->text;
  std::string problem;
  // The checks form one chain, so only the first problem is reported, in the order of the fields
  // on the screen.
  if (!validateEmailWithString(email)) {
    problem = "Invalid email";
  } else if (ui::Font::codePoints(password) <= 3) {  // characters, not UTF-8 bytes
    // Four characters is the least accepted: "abc" counts 3 and stops here, "abcd" goes on to the
    // comparison with the repeated password.
    problem = "Password too short";
  } else if (password != repeatPasswordCell->nameValueField->text) {
    problem = "Password and Repeat Password do not match";
  } else if (!acceptPrivacyPolicy->switchControl->isOn()) {
    problem = "You must accept privacy policy to continue registration";
  }
  if (!problem.empty()) {
    // The problem is held as an untranslated key and looked up only here, so rewording a text
    // above also changes its localisation key.
    syncscreens::alert(*this, L("Error"), L(problem), L("Ok"));
    return;
  }
  syncscreens::beginBusy(L("Signing in..."));
  auto user = std::make_shared<User>();
  user->username = email;
  user->password = password;
  user->firstName = "";
  user->lastName = "";
  user->notifyByEmail = false;
  auto weak = std::weak_ptr<SignUpController>(
      std::static_pointer_cast<SignUpController>(shared_from_this()));
  SyncService::sharedInstance().createUser(
      user, [weak](Ref<User> created, std::optional<Error> error) {
        // Ends the busy state first, whether or not the screen still exists to show the outcome.
        syncscreens::endBusy();
        auto self = weak.lock();
        if (!self) return;
        if (error) {
          syncscreens::alert(*self, L("Warning"),
                             error->failureReason.empty() ? error->description
                                                          : error->failureReason,
                             L("Ok"));
          return;
        }
        UsageAnalytics::first().track("signup-created");
        // The delegate runs while this screen is still on the stack, and the pop follows. The
        // strong self taken above keeps the controller alive through both steps.
        if (auto d = self->delegate.lock()) d->didSignUpSuccessfully(created);
        if (auto* nav = self->navigationController()) nav->popViewControllerAnimated(true);
      });
}

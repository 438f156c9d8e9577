/*
 * Lets the user change the account's settings, sign out or delete the account. The rows are built
 * from currentUser(), and the two choosers write into that user, store it, announce the change and
 * reload the table. The e-mail switch instead waits for the server's reply before it stores the
 * user. Signing out goes through the delegate, at once for a log-out and only after the server's
 * confirmation for a deletion. Server replies are moved to the main queue and can arrive after the
 * screen has closed, so their handlers hold it or its delegate weakly.
 */
#include "Classes/UI/More/Sync/SyncInfoDetailsController.h"

#include "Classes/Model/SyncSettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "Classes/UI/Common/SwitchViewCell.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/uikit/NavigationController.h"

namespace {
UserService& users() { return UserService::sharedInstance(); }

// Stores the user before posting, so that an observer that reads the settings in response finds
// the new values. The two choosers use it; the e-mail switch stores the user without this
// notification.
void settingsChanged(const Ref<User>& user) {
  users().updateUser(user);
  NotificationCenter::defaultCenter().post(kGlobalSettingsChangedNotification);
}
}  // namespace

void SyncInfoDetailsController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Account"));
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Back"), [this] { onCancel(); });
}

Ref<ui::TableViewCell> SyncInfoDetailsController::cellForRowAtIndexPath(ui::TableView& table,
                                                                        ui::IndexPath path) {
  Ref<User> user = currentUser();
  if (path.section > 0) {
    auto cell = std::make_shared<ActionViewCell>("ActionCellId");
    cell->setActionType(ActionViewCell::kActionTypeDelete);
    cell->setTitle(path.section == 1 ? L("Log out") : L("Delete account"));
    return cell;
  }
  if (path.row == 2) {
    // Kept in a member because a failed update has to move the switch back later. Each reload
    // builds a new cell and replaces the member, so it refers to the row built last.
    notifyCell_ = std::make_shared<SwitchViewCell>("NotifyCellId");
    notifyCell_->titleLabel->text = L("Email notifications");
    // The state is set before the handler is attached, so building the row cannot itself start a
    // server update.
    notifyCell_->switchControl->setOn(user->notifyByEmail);
    notifyCell_->switchControl->addTarget(ui::kValueChanged, [this](ui::Control& sender) {
      notifyEmailChange(static_cast<ui::Switch&>(sender).isOn());
    });
    notifyCell_->prepareForTableView(table, path);
    return notifyCell_;
  }
  auto cell = std::make_shared<DefaultViewCell>("DetailCellId");
  if (path.row == 0) {
    cell->titleLabel->text = L("Sync frequency");
    cell->detailLabel->text = user->syncOptions->frequencyTitle();
    cell->setSeparatorOffset(cell->titleLabel->frame().x());
  } else {
    cell->titleLabel->text = L("Conflict resolving");
    cell->detailLabel->text = user->syncOptions->conflictResolvingTitle();
  }
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->prepareForTableView(table, path);
  return cell;
}

double SyncInfoDetailsController::heightForFooterInSection(ui::TableView&, int section) {
  return section == 0 ? 0 : section == 1 ? 10 : 20;
}

void SyncInfoDetailsController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  if (path.section == 0) {
    if (path.row == 0) chooseFrequency();
    if (path.row == 1) chooseConflictStrategy();
    return;
  }
  if (path.section == 1) {
    // The delegate is told first and the screen closes afterwards. Nothing happens until the user
    // confirms, and if the delegate no longer exists the screen just closes.
    syncscreens::confirm(*this, L("Warning"), L("Are you sure you want to logout?"), L("Log out"),
                         [this] {
                           if (auto d = delegate.lock()) d->didLogout();
                           onCancel();
                         });
    return;
  }
  // The screen closes as soon as the request has been started, without waiting for the answer.
  // That is why deleteAccount must not depend on this controller in its reply.
  syncscreens::confirm(*this, L("Warning"),
                       L("Are you sure you want to delete your account from server?"),
                       L("Delete account"), [this] {
                         deleteAccount();
                         onCancel();
                       });
}

void SyncInfoDetailsController::chooseFrequency() {
  auto chooser = std::make_shared<SelectValueViewController>();
  chooser->values = {L("On every change"), L("Manual")};
  chooser->descriptions = {
      L("Syncs with server every time change occurs."),
      L("Syncs with server only if you press 'Synchronize' in 'More' → 'Synchronization'")};
  // Two rows stand for the stored frequency: 0 selects the first and any other value the second.
  // The handler maps back the same way, row 0 to SyncFrequencyOnEveryChange and row 1 to
  // SyncFrequencyManual.
  chooser->selectedIndex = currentUser()->syncOptions->frequency == 0 ? 0 : 1;
  chooser->handlerBlock = [this](int index) {
    // Fetched again when the user picks a value, so the change goes into the user that is current
    // at that moment, not the one the chooser was opened with.
    Ref<User> user = currentUser();
    user->syncOptions->frequency = index != 0 ? SyncFrequencyManual : SyncFrequencyOnEveryChange;
    settingsChanged(user);
    tableView->reloadData();
  };
  if (auto* nav = navigationController()) nav->pushViewController(chooser, true);
}

void SyncInfoDetailsController::chooseConflictStrategy() {
  auto chooser = std::make_shared<SelectValueViewController>();
  chooser->values = {L("Local"), L("Remote"), L("Manual")};
  chooser->descriptions = {L("When a conflict occurs the local data gets preserved"),
                           L("When a conflict occurs the remote data gets preserved"),
                           L("When a conflict occurs the user chooses which data to preserve "
                             "manually")};
  // The stored strategy is used directly as a row index, and the handler stores the picked index
  // unchanged. The order of the values is therefore the stored format: 0 is Local, 1 is Remote, 2
  // is Manual. Reordering the rows would change the meaning of settings already saved.
  chooser->selectedIndex = currentUser()->syncOptions->conflictResolveStrategy;
  chooser->handlerBlock = [this](int index) {
    Ref<User> user = currentUser();
    user->syncOptions->conflictResolveStrategy = index;
    settingsChanged(user);
    tableView->reloadData();
  };
  if (auto* nav = navigationController()) nav->pushViewController(chooser, true);
}

// Writes the new choice to the user object and the defaults at once, then sends it to the server;
// users().updateUser runs only when the reply is in.
void SyncInfoDetailsController::notifyEmailChange(bool on) {
  Ref<User> user = currentUser();
  user->notifyByEmail = on;
  UserDefaults::standardUserDefaults().setBool(on, kNotifyEmailKey);
  UserDefaults::standardUserDefaults().synchronize();
  // The reply handler holds the screen weakly but the user strongly, so the result is still stored
  // when the screen has been closed in the meantime.
  auto weak = std::weak_ptr<SyncInfoDetailsController>(
      std::static_pointer_cast<SyncInfoDetailsController>(shared_from_this()));
  SyncService::sharedInstance().updateNotifications(
      user, [weak, user](Ref<User>, std::optional<Error> error) {
        DispatchQueue::main().async([weak, user, error] {
          if (error) {
            // Undoes the change by negating the flag: after a failed request to turn the e-mails
            // on, true becomes false again, provided nothing else changed it while the request was
            // running.
            user->notifyByEmail = !user->notifyByEmail;
            users().updateUser(user);
            // The switch follows the setting it stands for.
            if (auto self = weak.lock()) {
              if (self->notifyCell_) self->notifyCell_->switchControl->setOn(user->notifyByEmail);
              self->showAlertTitle("Error while updating notification settings",
                                   "Please contact support");
            } else {
              syncscreens::alertFromKeyWindow("Error while updating notification settings",
                                              "Please contact support");
            }
            return;
          }
          // Stored whether or not the screen still exists; only the confirmation alert needs it.
          users().updateUser(user);
          if (auto self = weak.lock()) {
            self->showAlertTitle(L("Warning"), L("Notification settings updated"));
          }
        });
      });
}

// Asks the server to delete the account and signs the device out only once that has succeeded;
// after an error the device stays signed in. The delegate is copied out beforehand because the
// reply cannot count on this screen.
void SyncInfoDetailsController::deleteAccount() {
  std::weak_ptr<SyncInfoDetailsControllerDelegate> weakDelegate = delegate;
  SyncService::sharedInstance().deleteUser(
      currentUser(), [weakDelegate](Ref<User>, std::optional<Error> error) {
        DispatchQueue::main().async([weakDelegate, error] {
          if (error) {
            // This screen has gone by now; the alert goes over whatever is shown.
            syncscreens::alertFromKeyWindow("Error while delete account", "Please contact support");
            return;
          }
          if (auto d = weakDelegate.lock()) {
            d->didLogout();
          } else {
            // The account is gone on the server; sign the device out even with no screen left.
            SyncService::sharedInstance().logout();
            users().logout();
          }
        });
      });
}

/*
 * Shows the account's state and runs its synchronisations. Rows and taps follow the account
 * status, leading to sign-up, sign-in, account details or onSync. With a non-zero revision onSync
 * goes directly to a two-sided sync; with zero it first fetches the server's counts to choose
 * between merging, downloading and asking the person. Synchronisations take turns through
 * whenNoSynchronisationRuns, and each turn must be closed by endSynchronisation, in
 * doDoubleSideSync or in finish. Callbacks hold the controller weakly and move to the main queue
 * before touching the screen, and outcomes are stored through recordStatus.
 */
#include "Classes/UI/More/Sync/SyncController.h"

#include "Classes/Model/User.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DefaultTypes.h"
#include "Classes/Service/GoalService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/Sync/SyncService.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/More/Sync/ConflictResolverController.h"
#include "Classes/UI/More/Sync/LoginController.h"
#include "Classes/UI/More/Sync/SignUpController.h"
#include "Classes/UI/More/Sync/SyncInfoCell.h"
#include "Classes/UI/More/Sync/SyncInfoController.h"
#include "Classes/UI/More/Sync/SyncInfoDetailsController.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Device.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"

std::function<void(ui::ViewController&)> SyncController::migrationNoticePresenter;

namespace {
SyncService& syncService() { return SyncService::sharedInstance(); }

// The four counts of the first-sync comparison, in the order the choice screen lists them.
const char* const kCountKeys[] = {"types", "activities", "intervals", "goals"};

bool systemAtLeast15() {
  const std::string version = Device::systemVersion();
  // atoi stops at the first dot, so "15.4.1" gives 15 and "9.3" gives 9, where a comparison of
  // strings would rank "9.3" higher. Text without a leading number gives 0 and so counts as older.
  return std::atoi(version.c_str()) >= 15;
}
}  // namespace

// The controller must already be owned by a shared pointer, so this cannot be used from its
// constructor.
std::weak_ptr<SyncController> SyncController::weakSelf() {
  return std::static_pointer_cast<SyncController>(shared_from_this());
}

void SyncController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  setTitle(L("Synchronization"));
  tableView->separatorStyle = ui::TableViewSeparatorStyle::None;
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("More"), [this] { onCancel(); });
}

// Read anew on each call and not cached here, so reloading the table after the user is saved or
// logged out is enough to switch its rows.
int SyncController::accountStatus() {
  return UserService::sharedInstance().user()->accountStatus();
}

int SyncController::numberOfSectionsInTableView(ui::TableView&) {
  return accountStatus() < 3 ? 2 : 0;
}

Ref<ui::TableViewCell> SyncController::cellForRowAtIndexPath(ui::TableView& table,
                                                             ui::IndexPath path) {
  const int status = accountStatus();
  // Without an account both sections are actions, sign up and then sign in; a signed-in account
  // has an action only in its second section. What falls through is the info row or, for the
  // remaining status, the password row.
  if (status == AccountStatusNone || (status == AccountStatusSignedIn && path.section == 1)) {
    auto cell = std::make_shared<ActionViewCell>("ActionCellId");
    cell->setActionType(ActionViewCell::kActionTypeAction);
    cell->setTitle(status == AccountStatusSignedIn ? L("Synchronize")
                   : path.section == 0             ? L("Sign up")
                                                   : L("Sign in"));
    return cell;
  }
  if (path.section == 0) {
    auto cell = std::make_shared<SyncInfoCell>("SyncInfoCellId");
    cell->setupWithSyncInfo(syncService().syncInfo());
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->prepareForTableView(table, path);
    return cell;
  }
  auto cell = std::make_shared<DefaultViewCell>("UpdatePasswordCellId");
  cell->titleLabel->text = L("Update password");
  cell->prepareForTableView(table, path);
  return cell;
}

double SyncController::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  // Mirrors cellForRowAtIndexPath: the info row appears only in section 0 of an existing account.
  // Its height is worked out from the same sync info that fills the cell and from the table's
  // current width.
  if (accountStatus() == AccountStatusNone || path.section != 0) return 44;
  return SyncInfoCell::heightForSyncInfo(syncService().syncInfo(), table.frame().width());
}

void SyncController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  const int status = accountStatus();
  if (status == AccountStatusNone) {
    if (path.section == 0) {
      onSignUp();
    } else {
      openLogin(std::nullopt);
    }
    return;
  }
  if (status != AccountStatusSignedIn && status != AccountStatusWithoutPassword) return;
  if (path.section == 0) {
    auto details = std::make_shared<SyncInfoDetailsController>();
    details->delegate = weakSelf();
    if (auto* nav = navigationController()) nav->pushViewController(details, true);
  } else if (status == AccountStatusSignedIn) {
    onSync();
  } else {
    // Passing the stored name makes the sign-in screen ask only for a password, while the nullopt
    // above makes it ask for both.
    openLogin(User::storedAccount().name);
  }
}

void SyncController::openLogin(std::optional<std::string> userName) {
  auto login = std::make_shared<LoginController>();
  login->userName = std::move(userName);
  login->delegate = weakSelf();
  if (auto* nav = navigationController()) nav->pushViewController(login, true);
}

void SyncController::onSignUp() {
  if (systemAtLeast15()) {
    Value forbid = UserDefaults::standardUserDefaults().objectForKey(kForbidSignupKey);
    // A missing key counts as forbidden: on system 15 and later, sign-up opens only when the key
    // is stored as false. Otherwise the method ends here, whether or not a presenter is installed.
    if (forbid.isNull() || forbid.asBool()) {
      UsageAnalytics::first().track("migration-notice-present");
      if (migrationNoticePresenter) migrationNoticePresenter(*this);
      return;
    }
    UsageAnalytics::first().track("migration-notice-not-present");
  }
  auto signUp = std::make_shared<SignUpController>();
  signUp->delegate = weakSelf();
  if (auto* nav = navigationController()) nav->pushViewController(signUp, true);
}

// --- Account delegates ---

void SyncController::didLoginSuccessfully(const Ref<User>& user) {
  // The user is stored first because the reload and the sync below depend on it: the table takes
  // its status from UserService.
  UserService::sharedInstance().saveUser(user);
  syncService().resetSyncInfo();
  reloadTableView();
  if (auto* nav = navigationController()) {
    // Pops only when the sign-in screen is on top, so a call made while another screen is showing
    // does not close that one.
    if (nav->topViewController() && nav->topViewController()->kind() == "LoginController")
      nav->popViewControllerAnimated(true);
  }
  onSync();
}

// Unlike the sign-in handler this pops nothing, because SignUpController pops itself once this
// call returns.
void SyncController::didSignUpSuccessfully(const Ref<User>& user) {
  UserService::sharedInstance().saveUser(user);
  syncService().resetSyncInfo();
  ui::ProgressOverlay::showSuccessWithStatus(L("User successfully created"));
  reloadTableView();
  onSync();
}

void SyncController::didLogout() {
  syncService().logout();
  UserService::sharedInstance().logout();
  reloadTableView();
}

void SyncController::didResolveConflicts(const Ref<SyncResult>& result) {
  // The turn of the merge that found the conflicts ended before the resolver opened, so this
  // upload has to wait for a turn of its own.
  pushChangeToServer(result);
}

// --- Synchronisation ---

int32_t SyncController::statusForError(const Error& error) {
  // 401 and 402 get their own status, the same two codes for which the sign-in screen has special
  // messages; all other codes are stored as a general failure.
  if (error.code == 401) return LastSyncStatusWrongPassword;
  if (error.code == 402) return LastSyncStatusNotActivated;
  return LastSyncStatusFailed;
}

// Stores an outcome in the sync info. The time is set on failures too, so it marks the last
// recorded attempt and not the last success. The reload comes last, so the info row and its height
// are worked out after the save.
void SyncController::recordStatus(int32_t status) {
  Ref<SyncInfo> info = syncService().syncInfo();
  info->lastSyncTime = Clock::now();
  info->lastSyncStatus = status;
  syncService().saveSyncInfo(info);
  syncService().resetSyncInfo();
  reloadTableView();
}

void SyncController::showError(const Error& error) {
  showAlertTitle(error.description, error.failureReason);
}

void SyncController::onSync() {
  // A revision of zero stands for a device that has not yet synchronised with this account, which
  // needs the comparison of counts below first.
  if (syncService().syncInfo()->syncRevision != 0) {
    doDoubleSideSync();
    return;
  }
  syncscreens::beginBusy(L("Connecting to server..."));
  auto weak = weakSelf();
  syncService().getServerSyncInfo([weak](Value reply, std::optional<Error> error) {
    DispatchQueue::main().async([weak, reply = std::move(reply), error] {
      // Ended before the weak pointer is tried, so the busy state does not outlast a closed
      // screen.
      syncscreens::endBusy();
      if (auto self = weak.lock()) self->continueFirstSync(reply, error);
    });
  });
}

void SyncController::continueFirstSync(const Value& reply, const std::optional<Error>& error) {
  // Without the server's counts there is no telling whether a merge would push this device's
  // rows into an account full of other data: stop and let the person try again.
  if (error) {
    recordStatus(statusForError(*error));
    showError(*error);
    return;
  }
  ZLOG_INFO("Automatic backup of sql file");
  Error copyError;
  // The copy is made before any path below can merge or download. Older backups are removed only
  // once the new copy exists, so a failed copy costs none of them; the failure is logged and the
  // sync goes on.
  if (BackupService::sharedInstance().saveDBFileInDocuments(&copyError)) {
    BackupService::sharedInstance().removeOldBackups();
  } else {
    ZLOG_ERROR("Error while copying sql file");
  }

  Value::Dictionary remote, local;
  // A count absent from the reply reads as 0, so a reply without "types" is handled like an
  // account with no types.
  for (const char* key : kCountKeys) remote[key] = Value(reply[key].asInteger(0));
  // With no types on the server there is no existing data set to weigh against this device's, so
  // the merge starts without a question.
  if (remote["types"].asInteger() < 1) {
    doDoubleSideSync();
    return;
  }
  local["types"] = Value(CategoryService::sharedInstance().numberOfCategories());
  local["activities"] = Value(LogService::sharedInstance().numberOfActivities());
  local["intervals"] = Value(LogService::sharedInstance().numberOfIntervals());
  local["goals"] = Value(int64_t(GoalService::sharedInstance().goals().size()));
  // Untouched means the default number of types, no activities, intervals or goals here, and at
  // least one interval on the server. Such a device downloads without asking. A single local goal,
  // or a server with types but no intervals, leads to the choice screen instead.
  const bool untouched = local["types"].asInteger() == DefaultTypes::count() &&
                         local["activities"].asInteger() == 0 &&
                         local["intervals"].asInteger() == 0 && local["goals"].asInteger() == 0 &&
                         remote["intervals"].asInteger() >= 1;
  if (untouched) {
    downloadServerData();
    return;
  }
  auto info = std::make_shared<SyncInfoController>();
  info->diffDictionary =
      Value(Value::Dictionary{{"remote", Value(remote)}, {"local", Value(local)}});
  auto weak = weakSelf();
  // The choice screen stores this block, so it holds the controller weakly. Choice 1 merges both
  // sides; any other value downloads the server's data.
  info->handlerBlock = [weak](int choice) {
    auto self = weak.lock();
    if (!self) return;
    if (choice == 1) {
      self->doDoubleSideSync();
    } else {
      self->downloadServerData();
    }
  };
  presentViewController(std::make_shared<ui::NavigationController>(info), true);
}

// Each of the three below is one synchronisation: it waits, under its progress overlay, for any
// other (a silent one started by an edit, say) to end, and ends its own on every outcome.

void SyncController::downloadServerData() {
  syncscreens::beginBusy(L("Downloading data..."));
  auto weak = weakSelf();
  syncService().whenNoSynchronisationRuns([weak] {
    // The result is not used here, because finish needs only the error. It also runs when the
    // controller is gone, as the turn has to be ended either way.
    syncService().getChanges([weak](Ref<SyncResult>, std::optional<Error> error) {
      DispatchQueue::main().async([weak, error] {
        finish(weak, error, L("Sync finished"), L("Synced successfully"));
      });
    });
  });
}

void SyncController::doDoubleSideSync() {
  syncscreens::beginBusy(L("Downloading data..."));
  auto weak = weakSelf();
  syncService().whenNoSynchronisationRuns([weak] {
    ZLOG_INFO("Getting changes");
    // The merged result arrives on a background queue; everything below touches the screen.
    syncService().getChangesAndMerge([weak](Ref<SyncResult> result, std::optional<Error> error) {
      DispatchQueue::main().async([weak, result, error] {
        // Closes the download overlay on every outcome; the upload below opens one of its own.
        syncscreens::endBusy();
        auto self = weak.lock();
        // The result can be null, for instance beside an error, so it is tested before either set
        // of changes is read.
        const bool anyChange =
            result && ((result->clientChanges && result->clientChanges->hasChanges()) ||
                       (result->serverChanges && result->serverChanges->hasChanges()));
        // Uploads at once only if no conflict needs a decision and at least one side has changes.
        // This branch returns without ending the turn, which finish does after the upload.
        if (self && !error && result->conflicts.empty() && anyChange) {
          // The upload belongs to this synchronisation: nothing may upload in between.
          upload(weak, result);
          return;
        }
        // Each path that does not upload ends its turn here, before the check on self, so a closed
        // screen cannot keep other synchronisations waiting. A merge whose screen has gone ends
        // here too, without an upload.
        syncService().endSynchronisation();
        if (!self) return;
        if (error) {
          self->showError(*error);
          self->recordStatus(statusForError(*error));
          return;
        }
        if (!result->conflicts.empty()) {
          // Recorded before the resolver opens, so leaving that screen without choosing keeps the
          // conflict status in the stored info.
          self->recordStatus(LastSyncStatusConflicts);
          auto resolver = std::make_shared<ConflictResolverController>();
          resolver->syncResult = result;
          resolver->delegate = weak;
          if (auto* nav = self->navigationController()) nav->pushViewController(resolver, true);
          return;
        }
        self->recordStatus(LastSyncStatusSuccess);
        self->showAlertTitle(L("Synced successfully"), L("Nothing was changed"));
      });
    });
  });
}

void SyncController::pushChangeToServer(const Ref<SyncResult>& result) {
  syncscreens::beginBusy(L("Pushing changes to server..."));
  auto weak = weakSelf();
  // The result is captured by value, which keeps it alive while the upload waits for its turn.
  syncService().whenNoSynchronisationRuns([weak, result] { upload(weak, result); });
}

// Takes no turn itself: the caller must already hold one, as doDoubleSideSync and
// pushChangeToServer do, and finish gives it back on success and on failure.
void SyncController::upload(const std::weak_ptr<SyncController>& weak,
                            const Ref<SyncResult>& result) {
  syncscreens::beginBusy(L("Pushing changes to server..."));
  ZLOG_INFO("Pushing changes");
  syncService().postResults(result, [weak](Value, std::optional<Error> error) {
    DispatchQueue::main().async([weak, error] {
      finish(weak, error, L("Synced successfully"), L("Everything is up to date"));
    });
  });
}

// The common end of a download and an upload. The turn and the overlay are ended before the weak
// pointer is tried, so both are released even if the screen is gone; only the stored status and
// the alert need the controller.
void SyncController::finish(const std::weak_ptr<SyncController>& weak,
                            const std::optional<Error>& error, const std::string& title,
                            const std::string& message) {
  syncService().endSynchronisation();
  syncscreens::endBusy();
  auto self = weak.lock();
  if (!self) return;
  if (error) {
    self->recordStatus(statusForError(*error));
    self->showError(*error);
    return;
  }
  self->recordStatus(LastSyncStatusSuccess);
  self->showAlertTitle(title, message);
}

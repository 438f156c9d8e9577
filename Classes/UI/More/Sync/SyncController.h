// More → Synchronization: the state of the sync account and, by that state, sign-up, sign-in, a
// new password, the account details and a manual synchronisation. A manual synchronisation
// downloads and merges, hands open conflicts to the conflict screen, uploads, and records the
// outcome in the sync info that the first row shows. Before an account's first synchronisation
// it copies the database and compares the server's counts with the device's to merge, replace or
// ask. The screen keeps no state of its own: every reload reads the account status and the sync
// info. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/More/Sync/ConflictResolverControllerDelegate.h"
#include "Classes/UI/More/Sync/LoginDelegate.h"
#include "Classes/UI/More/Sync/SignUpControllerDelegate.h"
#include "Classes/UI/More/Sync/SyncInfoDetailsControllerDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

class SyncController : public AbstractViewController,
                       public ConflictResolverControllerDelegate,
                       public LoginDelegate,
                       public SyncInfoDetailsControllerDelegate,
                       public SignUpControllerDelegate {
 public:
  // The standard-defaults key that, when present and false, lets "Sign up" open the sign-up
  // screen on current systems instead of the migration notice.
  static constexpr const char* kForbidSignupKey = "forbid_signup";
  // A device holding exactly the types a new database is created with (DefaultTypes::count)
  // and nothing else counts as untouched: its first synchronisation takes the account's data
  // without asking.

  // Presents the migration notice from the given screen; installed by the settings area, which
  // owns the notice. Unset: only the analytics event is recorded.
  static std::function<void(ui::ViewController&)> migrationNoticePresenter;

  SyncController() = default;
  std::string kind() const override { return "SyncController"; }

  void viewDidLoad() override;
  int numberOfSectionsInTableView(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  Ref<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  int accountStatus();

  void onSync();
  void doDoubleSideSync();
  void downloadServerData();
  void pushChangeToServer(const Ref<SyncResult>& result);

  void didResolveConflicts(const Ref<SyncResult>& result) override;
  void didLogout() override;
  void didLoginSuccessfully(const Ref<User>& user) override;
  void didSignUpSuccessfully(const Ref<User>& user) override;

 private:
  std::weak_ptr<SyncController> weakSelf();
  void onSignUp();
  void openLogin(std::optional<std::string> userName);
  // The first synchronisation once the server's counts (or the failure) are in.
  void continueFirstSync(const Value& reply, const std::optional<Error>& error);
  // Stamps the sync info with now and the status, stores it, forgets the cached copy, reloads.
  void recordStatus(int32_t status);
  static int32_t statusForError(const Error& error);
  void showError(const Error& error);
  // Uploads and stores the result within the synchronisation the caller began, then ends it.
  static void upload(const std::weak_ptr<SyncController>& weak, const Ref<SyncResult>& result);
  // Ends the synchronisation and its overlay, records the outcome and shows the error or, on
  // success, the alert `title` / `message`.
  static void finish(const std::weak_ptr<SyncController>& weak, const std::optional<Error>& error,
                     const std::string& title, const std::string& message);
};

// The sync engine and account client. It downloads the server's changes since the client
// revision, collects this device's changes through the DAO, has them merged (SyncMerger),
// uploads the result and stores it through the DAO in one transaction; it runs that cycle
// silently after local edits and on activation, and it makes the account requests.
//
// Threads: the public calls and every completion run on the main thread, except that
// getChangesAndMerge hands a merged result to its handler on a background queue. The download,
// collection and merge run on the global queue; `syncingSilently` and `needsCancel` are atomic
// flags shared with it. One synchronisation runs at a time, whichever starts it (silent, manual or
// first): a manual one asked for meanwhile waits its turn on the main queue, a silent one asked
// for meanwhile runs after it. Storing a result is serialised by a mutex as well.
//
// Errors have the empty domain: 1 (upload refused, an unusable reply, or storing failed),
// 401 (wrong account name or password: the stored password is cleared), 402 (account not
// activated), 403 (an account request refused, the server's reason as text), 999 (cancelled by a
// newer local change); transport failures pass unchanged (-1004 when no server answers).
// The password goes only into the Authorization header; it is never logged.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "Classes/Service/Sync/SyncResult.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"
#include "platform/foundation/Value.h"

class DAO;
class HttpClient;
class SyncRowSnapshot;
struct HttpResponse;
class HttpTask;
class Timer;
class User;

// The outcome of the last synchronisation, as kept under "lastSyncStatus".
enum LastSyncStatus : int32_t {
  LastSyncStatusSuccess = 0,
  LastSyncStatusWrongPassword = 1,
  LastSyncStatusNotActivated = 2,
  LastSyncStatusConflicts = 3,
  LastSyncStatusFailed = 4,
};

class SyncInfo {
 public:
  std::optional<Date> lastSyncTime;
  int64_t syncRevision = 0;  // the client revision
  int32_t lastSyncStatus = LastSyncStatusSuccess;
};

class SyncService {
 public:
  // The standard-defaults key of the sync server's base address ("" until the user's server is
  // set; then every request fails with an unsupported-address error).
  static constexpr const char* kServerAddressKey = "syncServerAddress";
  // Names the server instead of the preference when set and not empty.
  static constexpr const char* kServerAddressVariable = "ZENTREL_SYNC_SERVER";
  static constexpr const char* kCancelledDescription = "Sync cancellled";

  using ResultHandler = std::function<void(Ref<SyncResult>, std::optional<Error>)>;
  using ReplyHandler = std::function<void(Value, std::optional<Error>)>;
  using UserHandler = std::function<void(Ref<User>, std::optional<Error>)>;

  static SyncService& sharedInstance();

  // Keeps the DAO for all later sync work, replacing any earlier one.
  void setDAO(Ref<DAO> dao);
  Ref<DAO> dao() const { return dao_; }

  // --- The clients ---
  // ZENTREL_SYNC_SERVER when set, else the "syncServerAddress" preference.
  static std::string serverAddress();
  static void setServerAddress(const std::string& address);
  // Unauthenticated: base address, "Accept: application/json", JSON bodies.
  HttpClient getClient() const;
  // getClient with Basic credentials from the stored account.
  HttpClient getAuthorizedClient() const;

  // --- Synchronisation ---
  // Download since the client revision, collect, merge. Success: (result, none) on a background
  // queue; failure: (none, error) on the main queue.
  void getChangesAndMerge(ResultHandler handler);
  // Download the whole account and replace every local row with it; (none, none) on success.
  void getChanges(ResultHandler handler);
  // Upload and, when accepted, store the result; main queue.
  void postResults(Ref<SyncResult> result, ReplyHandler handler);
  bool saveResult(const Ref<SyncResult>& result, int64_t syncRevision, bool deleteAll = false);

  void syncSilently();
  bool syncNeeded();
  void scheduleSyncOnStart();
  void syncOnStart();
  void resetSyncOnStart();
  // Stops the synchronisation under way as a newer local change would: a download in flight is
  // abandoned (999); a merged result is dropped before upload; an upload already sent is stored
  // when accepted and then reported as 999.
  void cancel();

  // --- Account requests ---
  void loginWithUsername(const std::string& username, const std::string& password,
                         UserHandler handler);
  void createUser(const Ref<User>& user, UserHandler handler);
  void deleteUser(const Ref<User>& user, UserHandler handler);
  void updateNotifications(const Ref<User>& user, UserHandler handler);
  void getServerSyncInfo(ReplyHandler handler);

  // --- Bookkeeping ---
  Ref<SyncInfo> syncInfo();
  void saveSyncInfo(const Ref<SyncInfo>& info);
  void resetSyncInfo();
  // A restore replaced this device's rows: the rows it wrote are marked changed, and those it
  // removed may still be the account's. Until a synchronisation has stored its result, each one
  // downloads the whole account (from revision 0) and merges it with the local rows, which count
  // as of unknown age, so the account's rows the backup lacks come back, the restored ones go up,
  // and a difference goes by the conflict strategy. Any thread.
  void mergeWholeAccountAtNextSync();
  // Forgets the sync state: every row marked changed and unsent, client revision 0, the last
  // sync date and status removed. The keychain is left alone.
  void logout();
  // The stored "clientRevision" when present, else the newest revision in the database (0 and
  // *error when that read failed).
  int64_t revision(Error* error = nullptr) const;
  void saveRevision(int64_t revision);
  void saveUsername(const std::string& username, const std::string& password);

  bool isSyncingSilently() const { return syncingSilently_; }

  // --- One synchronisation at a time (main thread) ---
  // Runs `work` on the main queue as soon as no synchronisation runs, at once when none does;
  // the caller's synchronisation then runs until it calls endSynchronisation(). Never blocks.
  void whenNoSynchronisationRuns(std::function<void()> work);
  // The synchronisation begun through whenNoSynchronisationRuns has ended: the next waiting one
  // starts (a manual one first, then a silent one asked for meanwhile).
  void endSynchronisation();
  bool isSynchronising() const { return synchronising_; }

  // The background task that lets a silent synchronisation finish after the application left
  // the foreground. Main thread.
  void beginBackgroundSyncTask();
  void endBackgroundSyncTask();
  long backgroundSyncTask() const { return backgroundSyncTask_; }
  static constexpr long kBackgroundTaskInvalid = 0;
  // How old the newest database copy may be before a silent synchronisation makes a new one.
  static constexpr double kDatabaseCopyInterval = 259200;  // three days

 private:
  SyncService() = default;
  friend struct SyncServiceAccess;

  std::optional<Error> mapAuthFailure(const HttpResponse& response, const Error& error);
  void accountRequest(const std::string& path, const Value& body, bool authorized,
                      const Ref<User>& user, UserHandler handler);
  void silentDownloadFailed(const Error& error);
  void silentMerged(const Ref<SyncResult>& result);
  void finishSilent(int32_t status, bool postError, bool postFinished);
  void scheduleRetry();
  // The mark of a restore not yet merged with the account ("" when none), and forgetting it once
  // a result that began after that restore is stored (a later restore's mark stays).
  std::string restoreMark() const;
  void forgetRestoreMark(const std::string& mark);
  void storeAndReply(const Ref<SyncResult>& result, const Value& reply, bool cancelled,
                     ReplyHandler handler);

  // The eight lists of a result, as they are stored.
  struct StoreLists {
    std::vector<Ref<LogCategory>> typesServer, typesClient;
    std::vector<Ref<TimeLog>> logsServer, logsClient;
    std::vector<Ref<TimeInterval>> intervalsServer, intervalsClient;
    std::vector<Ref<Goal>> goalsServer, goalsClient;
  };
  // Stores the lists in one transaction, leaving out every row written here since the snapshot.
  // The lists are narrowed to what was written.
  bool storeChecked(const SyncRowSnapshot& snapshot, StoreLists& lists, int64_t syncRevision);

  // Main thread: a synchronisation of any kind runs, the ones waiting for it, and a silent one
  // asked for while another kind ran.
  bool synchronising_ = false;
  std::deque<std::function<void()>> waiting_;
  bool silentAskedMeanwhile_ = false;

  Ref<DAO> dao_;
  Ref<SyncInfo> syncInfo_;
  std::atomic<bool> syncingSilently_{false};
  std::atomic<bool> needsCancel_{false};
  std::atomic<int64_t> syncingMaxUpdated_{0};
  bool syncedAfterStart_ = false;
  bool syncScheduled_ = false;
  long backgroundSyncTask_ = kBackgroundTaskInvalid;
  Ref<Timer> startTimer_;
  Ref<Timer> retryTimer_;
  std::mutex taskMutex_;
  Ref<HttpTask> download_;
  std::mutex storeMutex_;  // one store at a time, whichever synchronisation makes it
};

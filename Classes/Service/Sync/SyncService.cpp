/*
 * Runs a synchronisation from download to store. getChangesAndMerge fetches the server's changes,
 * collects the local ones and merges them; postResults uploads the outcome, and saveResult stores
 * the rows and then the new revision. getChanges instead replaces the local data with the
 * account's. syncSilently chains download, merge and upload without the user, and each way out of
 * a started run ends in endSynchronisation, which gives waiting work its turn. synchronising_
 * marks that a run is under way, and needsCancel_ asks it to stop. The remainder is account
 * requests and the bookkeeping in the user defaults.
 */
#include "Classes/Service/Sync/SyncService.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>

#include "Classes/Model/GUID.h"
#include "Classes/Model/SettingsKeys.h"
#include "Classes/Model/SyncSettings.h"
#include "Classes/Model/User.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/StoredGuids.h"
#include "Classes/Service/GoalService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/Sync/SyncMerger.h"
#include "Classes/Service/Sync/SyncRowSnapshot.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSON.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/DatabaseQueue.h"
#include "platform/uikit/Application.h"

namespace K = SettingsKeys;

namespace {

// Errors made here have an empty domain and are told apart by their code: 401 wrong login, 402
// account not verified, 403 account request refused, 999 cancelled, 1 for other failures. The
// local reads use an empty domain to mean that nothing failed, so that test must not be applied to
// these errors.
Error syncError(long code, const std::string& description, const std::string& reason = "") {
  return Error{"", code, description, reason};
}

// A sync stopped because this device's data could not be read (busy past the timeout, or
// broken): it changed nothing, here or on the server.
Error localReadError(const Error& cause) {
  ZLOG_ERROR("Sync stopped: the local data could not be read: {}", cause.failureReason);
  const std::string reason =
      cause.failureReason.empty() ? "The data could not be read" : cause.failureReason;
  return syncError(1, "Could not read local changes", reason);
}

// silentDownloadFailed and silentMerged recognise a cancelled run by the code 999.
Error cancelledError() {
  return syncError(999, SyncService::kCancelledDescription, SyncService::kCancelledDescription);
}

// 0 also stands for having no user at all; syncInfo and saveSyncInfo then leave the stored values
// alone.
int accountStatus() {
  auto user = UserService::sharedInstance().user();
  return user ? user->accountStatus() : 0;
}

Value valueOf(const HttpResponse& response) {
  Value v;
  JSON::readJSON(response.body, &v);
  return v;
}

// A non-negative integer revision that is not 0, or none.
std::optional<int64_t> usableRevision(const Value& v) {
  if (!v.isInteger() || v.asInteger() <= 0) return std::nullopt;
  return v.asInteger();
}

void post(const char* name) { NotificationCenter::defaultCenter().post(name); }

// Rows without a GUID are skipped, so the result can be shorter than the list.
template <class T>
std::vector<std::string> guidsOf(const std::vector<Ref<T>>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) {
    if (r && r->hasGuid()) out.push_back(*r->guid);
  }
  return out;
}

// An empty list logs nothing. GUIDs are listed for at most four rows, cut to their first eight
// characters.
template <class T>
void logList(const char* side, const char* what, const std::vector<Ref<T>>& rows, bool withGuids) {
  if (rows.empty()) return;
  ZLOG_INFO("Number of changed {} on {}: {}", what, side, rows.size());
  if (withGuids && rows.size() < 5) {
    std::string list;
    for (const auto& r : rows) {
      if (!list.empty()) list += ", ";
      list += r->guid ? r->guid->substr(0, 8) : std::string();
    }
    ZLOG_INFO("Guids: {}", list);
  }
}

void logChanges(const char* side, const SyncChanges& c) {
  logList(side, "intervals", c.timeIntervals, true);
  logList(side, "activities", c.logs, true);
  logList(side, "categories", c.categories, false);
  logList(side, "goals", c.goals, false);
}

}  // namespace

namespace {
// Linked in only with the processes that use it; takes every database the user service opens.
[[maybe_unused]] const bool kFollowsUserDatabase = [] {
  // The constant's value is not used; initialising it is what registers the listener. The service
  // itself is created only when the listener first runs.
  UserService::addDatabaseListener([](const Ref<DAO>& dao) { SyncService::sharedInstance().setDAO(dao); });
  return true;
}();
}  // namespace

// The instance is created once and not destroyed. A reset clears its fields in place, so
// references to it and the `this` held by pending handlers stay valid.
SyncService& SyncService::sharedInstance() {
  static SyncService* instance = [] {
    auto* s = new SyncService();
    SharedInstances::registerReset([s] {
      // download_ is also set by getChangesAndMerge and read by cancel, both under this mutex.
      std::lock_guard<std::mutex> lock(s->taskMutex_);
      if (s->download_) s->download_->cancel();
      s->download_.reset();
      s->dao_.reset();
      s->syncInfo_.reset();
      s->syncingSilently_ = false;
      s->synchronising_ = false;
      s->waiting_.clear();
      s->silentAskedMeanwhile_ = false;
      s->needsCancel_ = false;
      s->syncingMaxUpdated_ = 0;
      s->syncedAfterStart_ = false;
      s->syncScheduled_ = false;
      s->backgroundSyncTask_ = kBackgroundTaskInvalid;
      // The timers are stopped before they are dropped, so that a pending start or retry does not
      // begin a sync on the state just cleared.
      if (s->startTimer_) s->startTimer_->invalidate();
      if (s->retryTimer_) s->retryTimer_->invalidate();
      s->startTimer_.reset();
      s->retryTimer_.reset();
    });
    return s;
  }();
  return *instance;
}

void SyncService::setDAO(Ref<DAO> dao) { dao_ = std::move(dao); }

// --- Clients -----------------------------------------------------------------------------------

std::string SyncService::serverAddress() {
  // The environment names the server for one run without touching the stored choice.
  if (const char* fromEnvironment = std::getenv(kServerAddressVariable))
    if (*fromEnvironment) return fromEnvironment;
  // Reached when the variable is unset or empty. With no stored choice either, the address is the
  // empty string.
  return UserDefaults::standardUserDefaults().stringForKey(kServerAddressKey).value_or("");
}

void SyncService::setServerAddress(const std::string& address) {
  UserDefaults::standardUserDefaults().setObject(Value(address), kServerAddressKey);
}

// A client is built for each request, so a changed address counts from the next one.
HttpClient SyncService::getClient() const {
  HttpClient client(serverAddress());
  client.setDefaultHeader("Accept", "application/json");
  return client;
}

// The account is read anew for each client. Without a stored name the request goes out with no
// credentials.
HttpClient SyncService::getAuthorizedClient() const {
  HttpClient client = getClient();
  User::Account account = User::storedAccount();
  if (!account.name.empty()) client.setBasicAuth(account.name, account.password);
  return client;
}

// Each path returns an error, so getChangesAndMerge can dereference the result. Failures other
// than 401 come back as they were. A 401 becomes 402 when the header says the account is disabled,
// and the stored password then stays; otherwise it stays 401 and the password is blanked.
std::optional<Error> SyncService::mapAuthFailure(const HttpResponse& response, const Error& error) {
  if (response.statusCode != 401) return error;
  if (response.headerField("authentication_fail_reason") == "disabled") {
    return syncError(402, "Account not verified");
  }
  ZLOG_ERROR("Invalid login/password");
  User::Account account = User::storedAccount();
  // The name is kept and only the password emptied, so the rejected password is not sent again by
  // getAuthorizedClient.
  if (!account.name.empty()) User::storeAccount(account.name, "");
  return syncError(401, "Invalid login/password");
}

// --- Download and merge ------------------------------------------------------------------------

void SyncService::getChangesAndMerge(ResultHandler handler) {
  // Failures reach the handler on the main queue, while a merged result is handed over on the
  // transfer thread. A handler must cope with both.
  auto fail = [handler](Error e) {
    DispatchQueue::main().async([handler, e] { handler(nullptr, e); });
  };
  Error revisionError;
  int64_t r = revision(&revisionError);
  // A revision that could not be read must not pass for 0, which would ask for the whole account.
  if (!revisionError.domain.empty()) return fail(localReadError(revisionError));
  auto result = std::make_shared<SyncResult>();
  result->restoreMark = restoreMark();
  if (!result->restoreMark.empty()) {
    ZLOG_INFO("A restore replaced the local data since revision {}: the whole account is merged",
              r);
    // Asking from 0 downloads the whole account. It also makes clientRevision 0, so saveResult
    // treats the run like a first synchronisation.
    r = 0;
  }
  result->clientRevision = static_cast<uint64_t>(r);
  ZLOG_INFO("Revision on client: {}", r);
  HttpClient client = getAuthorizedClient();
  // The database reads and the merge below run inside the response handler, so they must stay off
  // the main thread.
  client.setDelivery(HttpClient::Delivery::OnTransferThread);
  // The handler holds its own reference: the local rows come from the database that was open when
  // the download began, even if setDAO is called meanwhile.
  auto dao = dao_;
  auto task = client.GET(
      "sync/changes/" + std::to_string(r),
      [this, r, result, dao, handler, fail](const HttpResponse& response,
                                            const std::optional<Error>& error) {
        if (error) {
          // The client's own code for a cancelled transfer is turned into 999. The request to
          // cancel is thereby met, so the flag is cleared and does not stop the next run.
          if (error->code == -999 && error->domain == HttpClient::kErrorDomain) {
            needsCancel_ = false;
            return fail(cancelledError());
          }
          return fail(*mapAuthFailure(response, *error));
        }
        ZLOG_INFO("Pushing changes");
        Error readError;
        auto server = SyncChanges::initWithDictionary(response.body, &readError);
        if (!server) {
          ZLOG_ERROR("Error while reading changes from server: {}", readError.failureReason);
          return fail(readError);
        }
        result->serverChanges = server;
        result->syncRevision = server->revision;
        const auto s = static_cast<int64_t>(server->revision);
        // Only logged, and the run goes on from the server's number. With 12 on the client and 9
        // on the server, the local rows above revision 9 are collected too.
        if (s < r) {
          ZLOG_ERROR(
              "Something wrong: server revision is less than client. It's possible server had "
              "serious issue");
        }
        ZLOG_INFO("Revision on server: {}", s);
        logChanges("Server", *server);
        if (!dao) return fail(syncError(1, "Could not read local changes"));
        // Before collecting, so that a row written from here on is never overwritten by the
        // store with the older copy collected or downloaded now.
        Error snapshotError;
        result->snapshot = SyncRowSnapshot::take(*dao, s, *server, &snapshotError);
        if (!result->snapshot) return fail(localReadError(snapshotError));
        // A read that failed is not "nothing changed here": uploading what was read would
        // leave the rest behind, and the revision would move past it.
        auto& local = *result->clientChanges;
        Error failed[5];
        // Read before the lists: a row written between the two reads then carries a later time
        // than this mark and counts as written since.
        result->collectedMaxUpdated = dao->maxUpdated(&failed[0]);
        local.categories = dao->categoriesForSync(s, &failed[1]);
        local.logs = dao->logsForSync(s, &failed[2]);
        local.timeIntervals = dao->timeIntervalsForSync(s, &failed[3]);
        local.goals = dao->goalsForSync(s, &failed[4]);
        // Each read has its own slot, so a later success cannot hide an earlier failure. An empty
        // domain means that the read succeeded.
        for (const Error& e : failed)
          if (!e.domain.empty()) return fail(localReadError(e));
        logChanges("Client", local);
        // The merge looks stored activities up; one that could not be read decides nothing.
        const uint64_t lookupsFailed = LogService::failedLookupsOnThisThread();
        // The return value is not needed here; the receiver looks at result->conflicts. The merge
        // must run on this thread, because the lookup failures are counted per thread.
        SyncMerger().merge(*result);
        Error lookupError;
        if (LogService::failedLookupsOnThisThread(&lookupError) != lookupsFailed)
          return fail(localReadError(lookupError));
        // Nothing to store on either side: the device is level with the account already.
        if (!local.hasChanges() && !server->hasChanges()) forgetRestoreMark(result->restoreMark);
        // Open conflicts are no error: the result is passed on with them, and the receiver must
        // settle them before an upload.
        handler(result, std::nullopt);
      });
  // cancel can run on another thread while the task is stored here.
  std::lock_guard<std::mutex> lock(taskMutex_);
  download_ = task;
}

// Replaces the local data with the whole account: it downloads from revision 0, merges nothing and
// stores with deleteAll. The handler gets no result even on success, so callers must judge by the
// error alone.
void SyncService::getChanges(ResultHandler handler) {
  auto result = std::make_shared<SyncResult>();
  result->clientRevision = static_cast<uint64_t>(revision());
  result->restoreMark = restoreMark();  // the replacement makes the device level too
  ZLOG_INFO("Revision on client: {}", 0);
  getAuthorizedClient().GET(
      "sync/changes/0",
      [this, result, handler](const HttpResponse& response, const std::optional<Error>& error) {
        if (error) return handler(nullptr, mapAuthFailure(response, *error));
        Error readError;
        auto server = SyncChanges::initWithDictionary(response.body, &readError);
        if (!server) return handler(nullptr, readError);
        result->serverChanges = server;
        result->syncRevision = server->revision;
        logChanges("Server", *server);
        // With no client rows and no pairs, the lists for the server come out empty and each
        // downloaded row goes to the client-only lists.
        result->clientChanges = std::make_shared<SyncChanges>();
        // No snapshot was taken, and deleteAll takes the unchecked store in any case: local rows
        // are replaced whether or not they changed during the download.
        if (saveResult(result, static_cast<int64_t>(server->revision), /*deleteAll=*/true)) {
          CategoryService::sharedInstance().cleanCache();
          LogService::sharedInstance().cleanCache();
          post(kSyncFinishedNotification);
          handler(nullptr, std::nullopt);
        } else {
          handler(nullptr, syncError(1, "Could not save data"));
        }
      });
}

// --- Upload and store --------------------------------------------------------------------------

void SyncService::postResults(Ref<SyncResult> result, ReplyHandler handler) {
  getAuthorizedClient().POST(
      "sync/applyChanges", result->toJSON(),
      [this, result, handler](const HttpResponse& response, const std::optional<Error>& error) {
        // A request to cancel concerns this synchronisation only.
        const bool cancelled = needsCancel_.exchange(false);
        // A failed request is reported with its own error even when a cancel was asked for.
        if (error) {
          if (response.statusCode == 401) {
            ZLOG_INFO("Sync: server returned 401 after push");
            return handler(Value(), mapAuthFailure(response, *error));
          }
          ZLOG_INFO("Sync: server returned error after push");
          return handler(Value(), error);
        }
        storeAndReply(result, valueOf(response), cancelled, handler);
      });
}

// Decides what an answered upload means. A refusal or an unusable revision stores nothing; an
// accepted one is stored first and only then reported as cancelled, if that was asked. Example:
// success with data.syncRevision 42 stores the rows and revision 42, while 0 or a missing number
// gives an error.
void SyncService::storeAndReply(const Ref<SyncResult>& result, const Value& reply, bool cancelled,
                                ReplyHandler handler) {
  if (!reply["success"].asBool()) {
    ZLOG_INFO("Sync: server returned failure after push");
    // With a cancel pending, the refusal is reported as the cancellation.
    if (cancelled) return handler(Value(), cancelledError());
    const char* text = "Server returned success = false";
    return handler(Value(), syncError(1, text, text));
  }
  // The server accepted the upload: its revision must be stored even when a newer local change
  // asked to cancel, or the next run would pair rows with their own echo.
  auto n = usableRevision(reply["data"]["syncRevision"]);
  if (!n) {
    const char* text = "Server returned success without a usable revision";
    return handler(Value(), syncError(1, text, text));
  }
  if (!saveResult(result, *n)) {
    ZLOG_INFO("Sync: saveResults fail after push");
    const char* text = "Server returned success but could not save data";
    return handler(Value(), syncError(1, text, text));
  }
  ZLOG_INFO("Sync: saveResults success after push");
  // Posted before the check for a cancel, since the rows have been stored either way.
  post(kSyncFinishedNotification);
  if (cancelled) return handler(Value(), cancelledError());
  handler(reply, std::nullopt);
}

// Stores both sides of a result, then the revision, then drops the caches and posts the
// notifications. Returns false without a database or a result, and when the store fails.
// storeMutex_ lets one store run at a time.
bool SyncService::saveResult(const Ref<SyncResult>& result, int64_t syncRevision, bool deleteAll) {
  if (!dao_ || !result) return false;
  std::lock_guard<std::mutex> lock(storeMutex_);
  StoreLists lists{result->typesToUpdateOnServer(),     result->typesToUpdateOnClientOnly(),
                   result->logsToUpdateOnServer(),      result->logsToUpdateOnClientOnly(),
                   result->intervalsToUpdateOnServer(), result->intervalsToUpdateOnClientOnly(),
                   result->goalsToUpdateOnServer(),     result->goalsToUpdateOnClientOnly()};
  // Worked out before the store, because storeChecked shortens the lists in place. A kind whose
  // rows were all left out still has its cache dropped and its notification sent.
  const bool anyTypes = !lists.typesServer.empty() || !lists.typesClient.empty();
  const bool anyLogs = !lists.logsServer.empty() || !lists.logsClient.empty() ||
                       !lists.intervalsServer.empty() || !lists.intervalsClient.empty();
  const bool anyGoals = !lists.goalsServer.empty() || !lists.goalsClient.empty();
  bool ok;
  // The checked path needs a snapshot to compare with, and a replacement of everything has nothing
  // to keep.
  if (deleteAll || !result->snapshot) {
    ok = dao_->syncTypesToUpdateOnServer(lists.typesServer, lists.typesClient, lists.logsServer,
                                         lists.logsClient, lists.intervalsServer,
                                         lists.intervalsClient, lists.goalsServer,
                                         lists.goalsClient, deleteAll, syncRevision);
  } else {
    ok = storeChecked(*result->snapshot, lists, syncRevision);
  }
  if (ok) {
    // After a run from revision 0, activities and intervals not written since the collection are
    // brought to the new revision. After a checked store the GUID lists hold only the rows that
    // were still unchanged.
    if (result->clientRevision == 0) {
      dao_->updateActivitiesAndIntervalsRevision(syncRevision, result->collectedMaxUpdated,
                                                 guidsOf(lists.logsServer),
                                                 guidsOf(lists.intervalsServer));
    }
    // Saved only after the rows: a revision ahead of them would make the next download leave out
    // changes this device does not have. If the process ends in between, the old revision stays
    // and the next run asks from there again.
    saveRevision(syncRevision);
    forgetRestoreMark(result->restoreMark);
    ZLOG_INFO("Saved sync data");
  }
  // The caches are dropped and the notifications sent even when the store failed.
  if (anyTypes) {
    CategoryService::sharedInstance().cleanCache();
    post(kCategoryUpdatedNotification);
  }
  if (anyLogs) {
    LogService::sharedInstance().cleanCache();
    post(kLogAddedNotification);
  }
  // A type deleted by the sync takes its goal links with it.
  if (anyGoals || anyTypes) {
    GoalService::sharedInstance().cleanCache();
    post(kGoalUpdatedNotification);
  }
  return ok;
}

namespace {

// The rows of a server list and a client-only list that are still as the snapshot saw them.
// A row of the client-only list that the server list also carries (the winner of a decided
// pair) is written once, through the server list. Rows left out are logged; they keep their
// newer local content and stay marked changed.
template <class T>
void keepUnchanged(std::vector<Ref<T>>& server, std::vector<Ref<T>>& client,
                   SyncRowSnapshot::Kind kind, const char* what, const SyncRowSnapshot& snapshot,
                   Database& db) {
  // GUIDs of the server list, used to skip their copies in the client-only list.
  std::set<std::string> taken;
  auto keep = [&](const Ref<T>& row) {
    if (!row || !row->guid) return true;  // the write refuses it and the store fails
    if (snapshot.unchanged(kind, *row->guid, db)) return true;
    ZLOG_INFO("Sync: {} {} changed here while syncing; kept as it is", what, *row->guid);
    return false;
  };
  std::vector<Ref<T>> keptServer, keptClient;
  for (const auto& row : server) {
    // Noted before the check, so a server-list row that is left out also skips its client-only
    // copy instead of being checked and logged again.
    if (row && row->guid) taken.insert(*row->guid);
    if (keep(row)) keptServer.push_back(row);
  }
  for (const auto& row : client) {
    if (row && row->guid && taken.count(*row->guid)) continue;
    if (keep(row)) keptClient.push_back(row);
  }
  // The caller's lists are replaced, so saveResult later passes on only the rows kept here.
  server = std::move(keptServer);
  client = std::move(keptClient);
}

// Server-list rows are stored in step at the new revision (only where a row exists), client-only
// rows with their own revision (inserted when new).
template <class T, class Write>
bool writeRows(std::vector<Ref<T>>& server, std::vector<Ref<T>>& client, uint64_t revision,
               const char* what, Write write) {
  for (const auto& row : server) {
    // Set on the shared row object itself, so whoever holds the same row sees the new revision as
    // well. Client-only rows keep the revision they came with.
    if (row) row->revision = revision;
    if (!write(row, false)) {
      ZLOG_INFO("Rolling back transaction because of {}: {}", what,
                row && row->guid ? *row->guid : std::string());
      // The first refused row ends the writing; storeChecked then undoes what was written before
      // it.
      return false;
    }
  }
  for (const auto& row : client) {
    if (!write(row, true)) {
      ZLOG_INFO("Rolling back transaction because of {}: {}", what,
                row && row->guid ? *row->guid : std::string());
      return false;
    }
  }
  return true;
}

}  // namespace

// Writes the rows that are still as the snapshot saw them, in one transaction. Leaving out a
// changed row is no failure, but a single refused write undoes the whole store. Without a ready
// database it returns false and saveResult does not move the revision.
bool SyncService::storeChecked(const SyncRowSnapshot& snapshot, StoreLists& lists,
                               int64_t syncRevision) {
  DatabaseQueue* queue = dao_->dbQueue();
  if (!queue || !dao_->isReady()) return false;
  DAO& dao = *dao_;
  const auto revision = static_cast<uint64_t>(syncRevision);
  // The comparison and the writes share one transaction, so that no local write on this queue can
  // slip in between them.
  return queue->inTransaction([&](Database& db, bool& rollback) {
    // Every row is checked before any is written: writing an activity also touches its
    // intervals, which must not then look changed.
    keepUnchanged(lists.typesServer, lists.typesClient, SyncRowSnapshot::Types, "type", snapshot,
                  db);
    keepUnchanged(lists.logsServer, lists.logsClient, SyncRowSnapshot::Activities, "activity",
                  snapshot, db);
    keepUnchanged(lists.intervalsServer, lists.intervalsClient, SyncRowSnapshot::Intervals,
                  "interval", snapshot, db);
    keepUnchanged(lists.goalsServer, lists.goalsClient, SyncRowSnapshot::Goals, "goal", snapshot,
                  db);
    // Read once inside the transaction and handed to the writes of the four kinds.
    StoredGuids known;
    // The chain stops at the first failure. Its order matters: intervals name their activity and
    // goals link to types, so the rows they refer to are written first.
    bool ok = known.read(db) &&
              writeRows(lists.typesServer, lists.typesClient, revision, "category",
                        [&](const Ref<LogCategory>& c, bool check) {
                          return dao.syncCategory(c, check, db, rollback, &known);
                        }) &&
              writeRows(lists.logsServer, lists.logsClient, revision, "activity",
                        [&](const Ref<TimeLog>& l, bool check) {
                          return dao.syncActivity(l, check, db, rollback, &known);
                        }) &&
              writeRows(lists.intervalsServer, lists.intervalsClient, revision, "interval",
                        [&](const Ref<TimeInterval>& i, bool check) {
                          return dao.syncInterval(i, check, db, rollback, &known);
                        }) &&
              writeRows(lists.goalsServer, lists.goalsClient, revision, "goal",
                        [&](const Ref<Goal>& g, bool check) {
                          return dao.syncGoal(g, check, db, rollback, &known);
                        });
    if (!ok) rollback = true;
  });
}

// --- Silent synchronisation --------------------------------------------------------------------

bool SyncService::syncNeeded() {
  auto user = UserService::sharedInstance().user();
  return user && user->accountStatus() == 1 && syncInfo()->syncRevision != 0 &&
         !(user->syncOptions && user->syncOptions->frequency == SyncFrequencyManual);
}

void SyncService::syncSilently() {
  // Set even when the checks below end the call, so the start timer does not try again.
  syncedAfterStart_ = true;
  if (!syncNeeded() || !dao_) return;
  // A copy of the database at most every three days, before the data is touched.
  BackupService& backup = BackupService::sharedInstance();
  std::optional<Date> copied = backup.dbFileLastUpdate();
  // Having no copy yet counts as due.
  if (!copied || Date::now().timeIntervalSinceDate(*copied) > kDatabaseCopyInterval) {
    ZLOG_INFO("Automatic backup of sql file");
    Error error;
    // Old copies are removed only once the new one is written, and a failed copy does not stop the
    // sync.
    if (backup.saveDBFileInDocuments(&error)) {
      backup.removeOldBackups();
    } else {
      ZLOG_ERROR("Error while copying sql file");
    }
  }
  if (syncingSilently_) {
    // A later maxUpdated means that local data changed after the running sync began. If it began
    // at 100, a call that still finds 100 is skipped, while one that finds 130 also asks the
    // running sync to cancel.
    if (needsCancel_ || dao_->maxUpdated() != syncingMaxUpdated_) {
      needsCancel_ = true;
      ZLOG_WARN("Syncing already. Skip new sync and set needsCancel to true");
    } else {
      ZLOG_WARN("Trying to sync with the same maxUpdated: {}. Skip it without cancelling",
                static_cast<int64_t>(syncingMaxUpdated_));
    }
    return;
  }
  if (synchronising_) {
    // A manual or first synchronisation runs: this one follows it, so that the change that asked
    // for it does not wait for the next edit.
    ZLOG_INFO("Synchronising already; a silent sync follows");
    silentAskedMeanwhile_ = true;
    return;
  }
  // Taken before the work is queued, so a request arriving in the meantime finds the run already
  // marked.
  synchronising_ = true;
  syncingMaxUpdated_ = dao_->maxUpdated();
  syncingSilently_ = true;
  beginBackgroundSyncTask();
  DispatchQueue::global().async([this] {
    ZLOG_INFO("Syncing silently");
    getChangesAndMerge([this](Ref<SyncResult> result, std::optional<Error> error) {
      // Failures arrive on the main queue, but silentMerged runs on the transfer thread and
      // returns to the main queue itself for the endings that need no upload.
      if (error) return silentDownloadFailed(*error);
      silentMerged(result);
    });
  });
}

// A cancelled download is not recorded as a failure: the last status and time stay, and a retry is
// scheduled. Other errors are recorded through finishSilent, with 401 and 402 given a status of
// their own.
void SyncService::silentDownloadFailed(const Error& error) {
  if (error.code == 999) {
    ZLOG_ERROR("Sync cancelled");
    needsCancel_ = false;
    endBackgroundSyncTask();
    UsageAnalytics::second().track("DidCancelSync");
    syncingSilently_ = false;
    scheduleRetry();
    endSynchronisation();
    return;
  }
  ZLOG_ERROR("Error while getting changes from server: {}", error.description);
  int32_t status = LastSyncStatusFailed;
  if (error.code == 401) {
    status = LastSyncStatusWrongPassword;
  } else if (error.code == 402) {
    ZLOG_INFO("Account not activated");
    status = LastSyncStatusNotActivated;
  }
  // A failed download is only recorded; the error notification is kept for conflicts and failed
  // uploads.
  finishSilent(status, /*postError=*/false, /*postFinished=*/false);
}

// Chooses what follows the merge, in this order: a pending cancel, open conflicts, nothing to do,
// upload. The first three send and store nothing, so the saved revision stays where it was.
void SyncService::silentMerged(const Ref<SyncResult>& result) {
  // On the background queue.
  if (needsCancel_) {
    needsCancel_ = false;
    DispatchQueue::main().async([this] {
      endBackgroundSyncTask();
      syncingSilently_ = false;
      endSynchronisation();
    });
    return;
  }
  // An open pair has no winner yet, and an upload would send the local row for it. The run
  // therefore ends with the conflict status and leaves the decision to the user.
  if (!result->conflicts.empty()) {
    DispatchQueue::main().async([this] {
      ZLOG_INFO("Conflicts found while syncing");
      finishSilent(LastSyncStatusConflicts, /*postError=*/true, false);
    });
    return;
  }
  if (!result->clientChanges->hasChanges() && !result->serverChanges->hasChanges()) {
    DispatchQueue::main().async([this] {
      ZLOG_INFO("Nothing changed during sync");
      finishSilent(LastSyncStatusSuccess, false, false);
    });
    return;
  }
  postResults(result, [this](Value, std::optional<Error> error) {
    if (!error) {
      UsageAnalytics::second().track("DidSuccessSync");
      ZLOG_INFO("Synced successfully");
      return finishSilent(LastSyncStatusSuccess, false, /*postFinished=*/true);
    }
    ZLOG_ERROR("Error occured while pushing data: {}", error->description);
    int32_t status = LastSyncStatusFailed;
    if (error->code == 401) status = LastSyncStatusWrongPassword;
    if (error->code == 402) {
      ZLOG_INFO("Account not activated");
      status = LastSyncStatusNotActivated;
    }
    if (error->code == 999) {
      UsageAnalytics::second().track("DidCancelSync");
      ZLOG_ERROR("Sync cancelled");
      // The server may have accepted the upload and the rows may be stored by now, as
      // storeAndReply reports the cancel last. The retry handles what changed since.
      scheduleRetry();
    }
    // A cancelled run posts no error notification.
    finishSilent(status, /*postError=*/error->code != 999, false);
  });
}

// The common ending of a silent run: records time and status, tells observers, gives back the
// background task and passes the turn on.
void SyncService::finishSilent(int32_t status, bool postError, bool postFinished) {
  auto info = syncInfo();
  info->lastSyncTime = Date::now();
  info->lastSyncStatus = status;
  saveSyncInfo(info);
  // The cached info still carries the revision from before the run; dropping it makes the next
  // syncInfo read the one just saved.
  resetSyncInfo();
  if (postError) post(kSilentSyncErrorNotification);
  if (postFinished) post(kSilentSyncFinishedNotification);
  endBackgroundSyncTask();
  needsCancel_ = false;
  // Cleared before the turn is passed on, because a following syncSilently that found it set would
  // skip itself.
  syncingSilently_ = false;
  endSynchronisation();
}

// Runs the work at once on the caller's thread when nothing else runs, otherwise later on the main
// queue in order of arrival. The work must lead to endSynchronisation when it is done, or
// synchronising_ stays set and everything after it waits.
void SyncService::whenNoSynchronisationRuns(std::function<void()> work) {
  if (!synchronising_) {
    synchronising_ = true;
    work();
    return;
  }
  ZLOG_INFO("A synchronisation runs already; this one waits for it");
  waiting_.push_back(std::move(work));
}

// Waiting work goes before a silent sync. With A and B waiting and a silent sync asked for, A runs
// next, then B, and the silent one starts after B has ended.
void SyncService::endSynchronisation() {
  if (!waiting_.empty()) {
    // Handed straight over: nothing starts in between.
    std::function<void()> next = std::move(waiting_.front());
    // synchronising_ stays true across the handover, so a newcomer queues up behind the work taken
    // here.
    waiting_.pop_front();
    DispatchQueue::main().async(std::move(next));
    return;
  }
  synchronising_ = false;
  if (silentAskedMeanwhile_) {
    // Cleared first, so one request leads to one sync. syncSilently checks again whether a sync is
    // still wanted.
    silentAskedMeanwhile_ = false;
    DispatchQueue::main().async([this] { syncSilently(); });
  }
}

void SyncService::beginBackgroundSyncTask() {
  ui::Application& app = ui::Application::sharedApplication();
  // When the time runs out, the handler only gives the task back; it does not cancel the
  // synchronisation.
  backgroundSyncTask_ = app.beginBackgroundTask([this] {
    ZLOG_INFO("Background task expiration handler");
    endBackgroundSyncTask();
  });
}

void SyncService::endBackgroundSyncTask() {
  // The expiration handler and the end of the run can both get here; the second call finds the
  // invalid value and does nothing.
  if (backgroundSyncTask_ == kBackgroundTaskInvalid) return;
  ui::Application::sharedApplication().endBackgroundTask(backgroundSyncTask_);
  backgroundSyncTask_ = kBackgroundTaskInvalid;
}

// Replaces a retry still pending, so several cancellations in a row lead to one sync, ten seconds
// after the last.
void SyncService::scheduleRetry() {
  if (retryTimer_) retryTimer_->invalidate();
  retryTimer_ = Timer::scheduledTimerWithTimeInterval(10, false, [this] { syncSilently(); });
}

// Stops a download directly. The flag covers the later steps: silentMerged checks it before the
// upload and postResults after it. An upload already sent is not interrupted, because only the
// download task is kept.
void SyncService::cancel() {
  needsCancel_ = true;
  std::lock_guard<std::mutex> lock(taskMutex_);
  if (download_) download_->cancel();
}

// Sets one timer until resetSyncOnStart allows another.
void SyncService::scheduleSyncOnStart() {
  if (syncScheduled_) return;
  startTimer_ = Timer::scheduledTimerWithTimeInterval(10, false, [this] { syncOnStart(); });
  syncScheduled_ = true;
}

void SyncService::syncOnStart() {
  // A silent sync asked for within the ten seconds makes the start sync needless.
  if (!syncedAfterStart_) syncSilently();
}

void SyncService::resetSyncOnStart() {
  syncScheduled_ = false;
  syncedAfterStart_ = false;
}

// --- Account requests --------------------------------------------------------------------------

void SyncService::loginWithUsername(const std::string& username, const std::string& password,
                                    UserHandler handler) {
  // Uses the credentials given, not the stored account, which may be missing or belong to another
  // user.
  HttpClient client = getClient();
  client.setBasicAuth(username, password);
  client.GET("sync/userInfo", [this, username, password, handler](
                                  const HttpResponse& response, const std::optional<Error>& error) {
    if (error) return handler(nullptr, mapAuthFailure(response, *error));
    Value reply = valueOf(response);
    // Reached only after the server accepted the login, so later authorised requests use a pair
    // known to work.
    saveUsername(username, password);
    auto user = std::make_shared<User>();
    user->username = username;
    user->password = password;
    // The names are optional; a missing or non-text value leaves the field unset.
    if (reply["firstName"].isString()) user->firstName = reply["firstName"].asString();
    if (reply["lastName"].isString()) user->lastName = reply["lastName"].asString();
    handler(user, std::nullopt);
  });
}

// Shared by the account calls below. On success the handler gets back the same user object that
// was passed in; the reply is not read into it. A refusal becomes code 403 with the server's
// reason. Transport errors and a 401 are passed on unmapped, so the stored password is not touched
// here.
void SyncService::accountRequest(const std::string& path, const Value& body, bool authorized,
                                 const Ref<User>& user, UserHandler handler) {
  HttpClient client = authorized ? getAuthorizedClient() : getClient();
  client.POST(path, JSON::writeJSON(body),
              [user, handler](const HttpResponse& response, const std::optional<Error>& error) {
                if (error) return handler(nullptr, error);
                Value reply = valueOf(response);
                if (reply["success"].asBool()) return handler(user, std::nullopt);
                std::string reason = reply["reason"].asString();
                handler(nullptr, syncError(403, reason, reason));
              });
}

void SyncService::createUser(const Ref<User>& user, UserHandler handler) {
  Value::Dictionary body{{"email", Value(user->username)},
                         {"password", Value(user->password)},
                         {"firstName", Value(user->firstName.value_or(""))},
                         {"lastName", Value(user->lastName.value_or(""))},
                         {"subscribe", Value(user->notifyByEmail)}};
  // Sent without stored credentials, since the account is only being made.
  accountRequest("oauth/register", Value(body), /*authorized=*/false, user, std::move(handler));
}

// Concerns the account on the server; local rows and the stored login are not changed here.
void SyncService::deleteUser(const Ref<User>& user, UserHandler handler) {
  Value::Dictionary body{{"email", Value(user->username)}};
  accountRequest("sync/deleteAccount", Value(body), true, user, std::move(handler));
}

// The wish is read from the user's flag, so the caller must set notifyByEmail before the call. The
// flag chooses the path and is also sent in the body.
void SyncService::updateNotifications(const Ref<User>& user, UserHandler handler) {
  Value::Dictionary body{{"email", Value(user->username)}, {"notify", Value(user->notifyByEmail)}};
  accountRequest(user->notifyByEmail ? "oauth/api/user/subscribe" : "oauth/api/user/unsubscribe",
                 Value(body), true, user, std::move(handler));
}

void SyncService::getServerSyncInfo(ReplyHandler handler) {
  getAuthorizedClient().GET("sync/userInfo", [this, handler](const HttpResponse& response,
                                                             const std::optional<Error>& error) {
    if (error) return handler(Value(), mapAuthFailure(response, *error));
    handler(valueOf(response), std::nullopt);
  });
}

// --- Bookkeeping -------------------------------------------------------------------------------

Ref<SyncInfo> SyncService::syncInfo() {
  if (syncInfo_) return syncInfo_;
  auto info = std::make_shared<SyncInfo>();
  if (accountStatus() != 0) {
    UserDefaults& d = UserDefaults::standardUserDefaults();
    info->syncRevision = revision();
    Value date = d.objectForKey(K::kLastSyncDate);
    // A missing or differently typed value leaves the time unset.
    if (date.isDate()) info->lastSyncTime = date.asDate();
    info->lastSyncStatus = static_cast<int32_t>(d.integerForKey(K::kLastSyncStatus));
  }
  syncInfo_ = info;
  return info;
}

// Does nothing when signed out. The revision in the info is not written here; saveRevision alone
// stores it.
void SyncService::saveSyncInfo(const Ref<SyncInfo>& info) {
  if (!info || accountStatus() == 0) return;
  UserDefaults& d = UserDefaults::standardUserDefaults();
  if (info->lastSyncTime) d.setObject(Value(*info->lastSyncTime), K::kLastSyncDate);
  d.setInteger(info->lastSyncStatus, K::kLastSyncStatus);
  d.synchronize();
}

void SyncService::resetSyncInfo() { syncInfo_.reset(); }

void SyncService::logout() {
  if (dao_) dao_->unsync();
  // Stores 0 rather than removing the key, because revision would otherwise fall back to the
  // highest revision in the database.
  saveRevision(0);
  UserDefaults& d = UserDefaults::standardUserDefaults();
  d.removeObjectForKey(K::kLastSyncDate);
  d.removeObjectForKey(K::kLastSyncStatus);
  // The mark is not needed any more: the next run starts from 0 and asks for the whole account
  // anyway.
  d.removeObjectForKey(K::kRestoreMark);
  d.synchronize();
  resetSyncInfo();
}

// A stored integer wins, 0 included. Only without one is the database asked, and only then can an
// error be reported; with no database the answer is 0.
int64_t SyncService::revision(Error* error) const {
  Value stored = UserDefaults::standardUserDefaults().objectForKey(K::kClientRevision);
  if (stored.isInteger()) return stored.asInteger();
  return dao_ ? dao_->maxRevision(error) : 0;
}

void SyncService::saveRevision(int64_t revision) {
  UserDefaults& d = UserDefaults::standardUserDefaults();
  d.setInteger(revision, K::kClientRevision);
  d.synchronize();
}

void SyncService::mergeWholeAccountAtNextSync() {
  // A new mark for every restore, so that a synchronisation that began before this one cannot
  // take it away.
  UserDefaults& d = UserDefaults::standardUserDefaults();
  // The value has no meaning beyond being new and not empty; forgetRestoreMark compares it for
  // equality.
  d.setObject(Value(generateGUID()), K::kRestoreMark);
  d.synchronize();
  ZLOG_INFO("A restore replaced the local data: the next sync merges the whole account");
}

std::string SyncService::restoreMark() const {
  return UserDefaults::standardUserDefaults().stringForKey(K::kRestoreMark).value_or("");
}

// Removes the mark only if it is still the one the finished run began with. If a run starts with
// mark A and a restore sets B meanwhile, storing that run leaves B, and the next run merges the
// whole account again.
void SyncService::forgetRestoreMark(const std::string& mark) {
  if (mark.empty() || restoreMark() != mark) return;
  UserDefaults& d = UserDefaults::standardUserDefaults();
  d.removeObjectForKey(K::kRestoreMark);
  d.synchronize();
}

void SyncService::saveUsername(const std::string& username, const std::string& password) {
  User::storeAccount(username, password);
}

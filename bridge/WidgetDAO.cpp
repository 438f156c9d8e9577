/*
 * Reads and writes the shared database through two wrappers: read() puts queries in a deferred
 * transaction, inTransaction() puts a read-and-change block in an exclusive one. Both compare the
 * connection's failure count before and after, so a statement that fails deep inside is noticed
 * even where its result is dropped. The list finders pass canRead() first and empty their answer
 * when the read failed. save(), update() and removeLogSilently() wrap insertActivity(),
 * updateActivity() and removeActivity(), which themselves need a connection and an open
 * transaction.
 */
#include "bridge/WidgetDAO.h"

#include <algorithm>
#include <filesystem>

#include "Classes/Model/DateExtension.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sqlite/Database.h"

namespace {

const char* const kTypesQuery =
    "SELECT guid, name, color, image_guid, order_num, sync_status, parent_guid, is_group, "
    "is_archived FROM categories WHERE is_deleted = 0 AND is_archived = 0 ORDER BY order_num";
// The unary plus keeps SQLite from answering through the (is_deleted, updated_on) index, which
// walks every live activity, even after ANALYZE: the state index finds the few open ones.
const char* const kActivitiesQuery =
    "SELECT guid, start_date, state, comment, category_guid FROM logs WHERE (state = 1 OR state "
    "= 2) AND +is_deleted = 0";
// Archived types too: an activity of one still ran under that name.
const char* const kTypeName =
    "SELECT name FROM categories WHERE guid = ? COLLATE NOCASE AND is_deleted = 0";
// Deleted rows are selected too; storedActivity() tests is_deleted itself.
const char* const kActivityByGuid =
    "SELECT guid, start_date, state, comment, category_guid, is_deleted FROM logs WHERE guid = ?";
const char* const kIntervalsQuery =
    "SELECT guid, start, finish, start_m, finish_m FROM time_intervals WHERE is_deleted=0 AND "
    "log_guid = ?";
const char* const kInsertActivity =
    "INSERT INTO logs (guid, start_date, state, category_guid, sync_status, is_deleted, "
    "updated_on) VALUES (?, ?, ?, ?, 1, 0, ?)";
const char* const kInsertInterval =
    "INSERT INTO time_intervals (guid, start, finish, start_m, finish_m, log_guid, sync_status, "
    "is_deleted, category_guid, updated_on) VALUES (?, ?, ?, ?, ?, ?, 1, 0, ?, ?)";
// The comment is not in the list, so the stored one stays as it is.
const char* const kUpdateActivity =
    "UPDATE logs SET start_date = ?, state = ?, category_guid = ?, sync_status = 1, updated_on = "
    "? WHERE guid = ?";
const char* const kRemoveIntervals =
    "UPDATE time_intervals SET is_deleted = 1, sync_status = 1, updated_on = ? WHERE log_guid = ?";
const char* const kRemoveActivity =
    "UPDATE logs SET is_deleted = 1, sync_status = 1, updated_on = ? WHERE guid = ?";

// Fills the start_m and finish_m columns: an interval from 10:15:42 is stored with that time in
// start and 10:15:00 in start_m.
SqlValue zeroSeconds(const std::optional<Date>& date) {
  if (!date) return SqlValue();
  return SqlValue(WidgetDAO::dateWithZeroSeconds(*date));
}

// Intervals without an end are passed over: ends of 9:30, none and 11:00 give 11:00. Empty when no
// interval has an end, which sorts the activity last among the paused ones.
std::optional<Date> latestEnd(const WidgetActivity& a) {
  std::optional<Date> latest;
  for (const auto& i : a.intervals)
    if (i && i->to && (!latest || *i->to > *latest)) latest = i->to;
  return latest;
}

// A strict weak order: running before paused; running by start, latest first; paused by the
// latest interval end, latest first, those without intervals last; GUID breaks ties.
bool precedes(const Ref<WidgetActivity>& a, const Ref<WidgetActivity>& b) {
  const bool ra = a->state == 1, rb = b->state == 1;
  if (ra != rb) return ra;
  if (ra) {
    // A missing start is compared as a default Date, so that the order stays defined for such a
    // row too.
    const Date sa = a->start.value_or(Date()), sb = b->start.value_or(Date());
    if (sa != sb) return sa > sb;
  } else {
    // A paused activity with ends at 9:00 and 11:00 comes before one whose only end is 10:30,
    // because 11:00 is the later of the two latest ends.
    const auto ea = latestEnd(*a), eb = latestEnd(*b);
    if (ea.has_value() != eb.has_value()) return ea.has_value();
    if (ea && *ea != *eb) return *ea > *eb;
  }
  return a->guid.value_or("") < b->guid.value_or("");
}

}  // namespace

WidgetDAO::WidgetDAO(const std::string& path) {
  std::error_code ec;
  // Returning here leaves both db_ and openFailure_ empty, which canRead() takes for "no data yet"
  // and not for a failed read.
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  Error error;
  db_ = Database::open(path, &error, Database::OpenMode::kExistingOnly);
  if (db_) return;
  // canRead() tells a file that would not open from an absent one by this text alone, so the
  // description stands in when there is no reason.
  openFailure_ = error.failureReason.empty() ? error.description : error.failureReason;
  ZLOG_ERROR("Could not open the database: {}", openFailure_);
}

// Defined here because the header only declares Database, and the unique_ptr needs the full type
// to delete it.
WidgetDAO::~WidgetDAO() = default;

void WidgetDAO::noteFailure() {
  busy_ = Database::isBusyCode(db_->lastFailureCode());
  failureReason_ = db_->lastFailureMessage();
}

// Each read starts here, so the failure of an earlier one does not stick to it. busy_ and
// failureReason_ are left alone and go on describing the last failure.
bool WidgetDAO::canRead() {
  lastReadFailed_ = false;
  if (db_) return true;
  if (!openFailure_.empty()) {
    lastReadFailed_ = true;
    busy_ = false;
    failureReason_ = openFailure_;
  }
  return false;
}

void WidgetDAO::read(const std::function<void()>& block) {
  const uint64_t before = db_->failureCount();
  // One shared transaction: the rows read together belong to one state of the file.
  if (db_->beginDeferredTransaction()) {
    block();
    // A failed commit can leave the transaction open, and the connection could then not begin
    // another. SQLite also ends a transaction by itself after some errors, hence the check before
    // each step.
    if (db_->inTransaction() && !db_->commit() && db_->inTransaction()) db_->rollback();
  }
  if (db_->failureCount() != before) {
    lastReadFailed_ = true;
    noteFailure();
    ZLOG_ERROR("Reading the database failed: {}", busy_ ? "it is busy" : failureReason_);
  }
}

std::vector<Ref<WidgetType>> WidgetDAO::findTypes() {
  std::vector<Ref<WidgetType>> types;
  if (!canRead()) return types;
  read([&] {
    ResultSet rs = db_->executeQuery(kTypesQuery);
    while (rs.next()) types.push_back(WidgetType::typeFromResultSet(rs));
  });
  // Rows fetched before the failure would pass for the complete list.
  if (lastReadFailed_) types.clear();
  return types;
}

std::optional<std::string> WidgetDAO::typeName(const std::string& guid) {
  std::optional<std::string> name;
  if (!canRead()) return name;
  read([&] { name = db_->stringForQuery(kTypeName, {guid}); });
  // An empty stored name is answered like a missing one, so callers have one case to handle.
  if (lastReadFailed_ || (name && name->empty())) name.reset();
  return name;
}

// Appends to the list, so it must run once per activity, on a list that is still empty.
void WidgetDAO::loadIntervals(const Ref<WidgetActivity>& activity) {
  ResultSet rs = db_->executeQuery(kIntervalsQuery, {activity->guid});
  while (rs.next()) activity->intervals.push_back(WidgetInterval::intervalFromResultSet(rs));
}

std::vector<Ref<WidgetActivity>> WidgetDAO::openActivities(bool* failed) {
  // One count taken up front covers the list query and the interval query of each activity.
  const uint64_t before = db_->failureCount();
  std::vector<Ref<WidgetActivity>> activities;
  {
    // The scope closes this result set before loadIntervals() runs its own queries.
    ResultSet rs = db_->executeQuery(kActivitiesQuery);
    while (rs.next()) activities.push_back(WidgetActivity::activityFromResultSet(rs));
  }
  for (const auto& activity : activities) loadIntervals(activity);
  // Sorting has to follow the loading of intervals, since paused activities are ordered by their
  // ends.
  std::sort(activities.begin(), activities.end(), precedes);
  *failed = db_->failureCount() != before;
  return activities;
}

std::vector<Ref<WidgetActivity>> WidgetDAO::findActivities() {
  std::vector<Ref<WidgetActivity>> activities;
  if (!canRead()) return activities;
  // Needed only for the call: read() sees the same failures and sets lastReadFailed_.
  bool failed = false;
  read([&] { activities = openActivities(&failed); });
  if (lastReadFailed_) activities.clear();
  return activities;
}

Ref<WidgetActivity> WidgetDAO::storedActivity(const std::string& guid, bool* failed) {
  const uint64_t before = db_->failureCount();
  Ref<WidgetActivity> activity;
  {
    ResultSet rs = db_->executeQuery(kActivityByGuid, {guid});
    if (rs.next() && rs.int64For("is_deleted") == 0)
      activity = WidgetActivity::activityFromResultSet(rs);
  }
  if (activity) loadIntervals(activity);
  *failed = db_->failureCount() != before;
  // An activity whose intervals could not be read is withheld, so that a caller does not write
  // back a partial state.
  return *failed ? nullptr : activity;
}

// The activity's GUID must already be set, as it becomes the row's log_guid; the interval takes
// the activity's type and updatedOn as well.
bool WidgetDAO::insertInterval(const Ref<WidgetInterval>& interval,
                               const WidgetActivity& activity) {
  interval->guid = generateGUID();
  return db_->executeUpdate(
      kInsertInterval,
      {interval->guid, interval->from, interval->to, zeroSeconds(interval->from),
       zeroSeconds(interval->to), activity.guid, activity.categoryGuid, activity.updatedOn});
}

bool WidgetDAO::inTransaction(const std::function<bool(bool& wrote)>& block) {
  if (!db_) return false;
  if (beforeWrite) beforeWrite();
  // Cleared first, so that a block which merely answers false is not reported as a busy file.
  busy_ = false;
  if (!db_->beginExclusiveTransaction()) {
    noteFailure();
    ZLOG_ERROR("The database could not be locked for writing: {}",
               busy_ ? "another process holds it" : failureReason_);
    return false;
  }
  const uint64_t before = db_->failureCount();
  bool wrote = false;
  // A block that answers true although one of its statements failed is still rolled back.
  const bool ok = block(wrote) && db_->failureCount() == before;
  if (ok && db_->commit()) {
    // Raised only after the commit, so whoever sees the flag finds the new rows. A block that
    // changed nothing can answer true with wrote unset and leave the flag alone.
    if (wrote) activityUpdated();
    return true;
  }
  // Noted before the rollback, so that the reason kept is the failing statement's and not
  // something the rollback left behind.
  if (db_->failureCount() != before) noteFailure();
  db_->rollback();
  return false;
}

bool WidgetDAO::insertActivity(const Ref<WidgetActivity>& activity) {
  // Comes before the intervals, whose rows refer to this GUID.
  activity->guid = generateGUID();
  bool ok = db_->executeUpdate(kInsertActivity,
                               {activity->guid, activity->start,
                                static_cast<int64_t>(static_cast<uint32_t>(activity->state)),
                                activity->categoryGuid, activity->updatedOn});
  for (const auto& interval : activity->intervals) {
    if (!ok) break;
    // A null entry counts as a failure and so undoes the whole insert.
    ok = interval && insertInterval(interval, *activity);
  }
  return ok;
}

// Requires exactly one changed row: with a GUID that is not stored the UPDATE succeeds but touches
// nothing, and that must not pass for a saved change.
bool WidgetDAO::updateActivity(const Ref<WidgetActivity>& activity) {
  bool ok =
      db_->executeUpdate(kUpdateActivity, {activity->start, activity->state, activity->categoryGuid,
                                           activity->updatedOn, activity->guid}) &&
      db_->changes() == 1;
  for (const auto& interval : activity->intervals) {
    if (!ok) break;
    // With two loaded intervals and one new one without a GUID, only the third is inserted.
    if (interval && interval->guid && !interval->guid->empty()) continue;
    ok = interval && insertInterval(interval, *activity);
  }
  return ok;
}

// Both statements carry the same time. The number of changed rows is not checked, unlike in
// updateActivity().
bool WidgetDAO::removeActivity(const Ref<WidgetActivity>& activity) {
  const int64_t now = Clock::now().seconds();
  return db_->executeUpdate(kRemoveIntervals, {now, activity->guid}) &&
         db_->executeUpdate(kRemoveActivity, {now, activity->guid});
}

bool WidgetDAO::save(const Ref<WidgetActivity>& activity) {
  if (!db_ || !activity) return false;
  // The one result decides both whether to commit and whether to raise the flag.
  return inTransaction([&](bool& wrote) { return wrote = insertActivity(activity); });
}

bool WidgetDAO::update(const Ref<WidgetActivity>& activity) {
  if (!db_ || !activity || !activity->guid) return false;
  return inTransaction([&](bool& wrote) { return wrote = updateActivity(activity); });
}

bool WidgetDAO::removeLogSilently(const Ref<WidgetActivity>& activity) {
  if (!db_ || !activity || !activity->guid) return false;
  return inTransaction([&](bool& wrote) { return wrote = removeActivity(activity); });
}

void WidgetDAO::activityUpdated() {
  auto group = UserDefaults::initWithSuiteName(Home::kAppGroup);
  // Without the suite the flag is skipped; the committed rows stand regardless.
  if (!group) return;
  group->setBool(true, kUpdatedFlag);
  group->synchronize();
}

Date WidgetDAO::dateWithZeroSeconds(Date date) { return DateExtension::dateWithZeroSeconds(date); }

std::string WidgetDAO::generateGUID() { return UUID::UUIDString(); }

// The DAO's reads and writes of activities ("logs") and their intervals ("time_intervals").
#include <algorithm>
#include <map>
#include <set>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/GUID.h"
#include "Classes/Service/DAO.h"
#include "platform/foundation/CaseFolding.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/DatabaseQueue.h"

namespace {
// Reads and writes activities and their intervals in SQLite and turns joined rows into object
// trees. Several operations come in pairs: an outer method opens the access with read or write,
// and an overload taking the Database does the work, so it can also run inside an access that is
// already open. Reads that build activities record which interval GUIDs they saw, and updateLog
// later compares that record with the rows to tell a removed interval from one stored in the
// meantime. Removing an activity or interval only sets a flag and stamps the row, while the two
// whole-database methods at the end really delete rows. The precision setting decides whether
// ranges are read from the full times or from the times cut to the minute.
int64_t now() { return Clock::now().seconds(); }

// The activity row set: 22 columns, activities joined with their intervals.
const char* const kLogRowSet =
    "SELECT l.guid, l.start_date, l.state, l.comment, l.planned_duration, l.plan_type, "
    "l.planned_finish, l.plan_alert_time, l.plan_alert_repeat_interval, "
    "l.plan_alert_repeat_times, l.category_guid, l.sync_status, l.is_deleted, ti.guid, ti.start, "
    "ti.finish, ti.start_m, ti.finish_m, ti.is_deleted, l.updated_on, ti.revision, l.revision "
    "FROM logs l LEFT OUTER JOIN time_intervals ti ON ti.log_guid = l.guid ";

// intervalList reads these columns by position, so their order is fixed. The alias ti is also
// needed by the conditions that rangeCondition and bindTypeCondition append.
const char* const kIntervalColumns =
    "SELECT ti.guid, ti.start, ti.finish, ti.start_m, ti.finish_m, ti.log_guid, "
    "ti.category_guid, ti.comment FROM time_intervals ti ";

// Three gives "?, ?, ?" and zero gives an empty string. Callers deal with an empty list before
// they build an IN clause from this.
std::string placeholders(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += i ? ", ?" : "?";
  return s;
}

// The interval's range ends as stored: the dates, and the same dates with the seconds cut off.
struct StoredTimes {
  // The M pair are the values for the start_m and finish_m columns, which rangeFrom reads when
  // seconds precision is off.
  SqlValue start, finish, startM, finishM;
};
// Every write of an interval's times goes through here, so both column pairs describe the same
// moments. A start of 10:05:42 is stored as 10:05:42 in start and as 10:05:00, in whole seconds,
// in start_m.
StoredTimes storedTimes(const TimeInterval& interval) {
  // A missing range, or a range missing one end, leaves the full value at its default and the cut
  // value at 0.
  StoredTimes t{SqlValue(), SqlValue(), SqlValue(0), SqlValue(0)};
  if (!interval.range) return t;
  // Each end is tested by itself, so a range with a start and no finish still stores its start.
  if (auto from = interval.range->fromDate()) {
    t.start = *from;
    t.startM = DateExtension::dateWithZeroSeconds(*from).seconds();
  }
  if (auto to = interval.range->toDate()) {
    t.finish = *to;
    t.finishM = DateExtension::dateWithZeroSeconds(*to).seconds();
  }
  return t;
}

// `%`, `_` and `\` in the text match only themselves (used with ESCAPE '\').
std::string likeContains(const std::string& text) {
  // The text 50%_a becomes %50\%\_a%. Empty text becomes %%, which matches any value that is not
  // null.
  std::string out = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out + "%";
}

// The object is now in step with storage: it was read so, or just written so.
void markStored(TimeLog& log) {
  // Intervals without a GUID or marked deleted stay out of the record, since it stands for the
  // live rows this object knows about. A record that is set but empty differs from one that was
  // never set: with the empty one, updateLog keeps every stored interval the object does not list.
  std::vector<std::string> guids;
  for (const auto& i : log.timeIntervals)
    if (i && i->hasGuid() && !i->deleted) guids.push_back(*i->guid);
  log.storedIntervalGuids = std::move(guids);
}

// `inPeriod`: the statement also bounds the time, and the unary plus keeps it on the time
// indexes; on the type index a period read of many types would walk their whole history.
void bindTypeCondition(std::string& sql, SqlArgs& args, const std::vector<std::string>& types,
                       bool inPeriod = false) {
  // No types means no restriction, not an empty result.
  if (types.empty()) return;
  // The text starts with AND, so the statement must already have a WHERE clause.
  const char* column = inPeriod ? " AND +ti.category_guid" : " AND ti.category_guid";
  if (types.size() == 1) {
    sql += std::string(column) + " = ?";
  } else {
    sql += std::string(column) + " IN (" + placeholders(types.size()) + ")";
  }
  // The types are added behind the arguments already present, so this must run after the values
  // for earlier placeholders are in the list and before those for later ones.
  for (const auto& t : types) args.emplace_back(t);
}
}  // namespace

// The four numbers are column positions. A query must select both pairs of times, because the
// setting picks the pair only when the row is read.
Ref<DateRange> DAO::rangeFrom(ResultSet& rs, int start, int finish, int startM, int finishM) const {
  if (secondsPrecision_) return DateRange::dateRangeFrom(rs.dateAt(start), rs.dateAt(finish));
  return DateRange::dateRangeFrom(rs.dateAt(startM), rs.dateAt(finishM));
}

// Keeps every activity in memory at once; eachTimeLog is the choice for results that should be
// handled one at a time.
std::vector<Ref<TimeLog>> DAO::timeLogsForResultSet(ResultSet& rs) {
  std::vector<Ref<TimeLog>> logs;
  eachTimeLog(rs, [&](const Ref<TimeLog>& log) { logs.push_back(log); });
  return logs;
}

// Folds joined rows into activities: one row per interval comes in, and one object per run of rows
// with equal activity GUID goes out. The rows of one activity must therefore be adjacent, by
// sorting on l.guid or by asking for a single GUID; otherwise it would be handed over several
// times, each with part of its intervals.
void DAO::eachTimeLog(ResultSet& rs, const std::function<void(const Ref<TimeLog>&)>& each) {
  Ref<TimeLog> current;
  // Hands over the activity whose rows have ended. The interval GUIDs are recorded first, so the
  // callback receives an object that is ready for updateLog.
  auto hand = [&] {
    if (!current) return;
    markStored(*current);
    each(current);
  };
  while (rs.next()) {
    auto guid = rs.stringAt(0);
    // The activity columns repeat on every joined row, so they are read on the first row of each
    // run only.
    if (!current || current->guid != guid) {
      hand();
      current = std::make_shared<TimeLog>();
      current->guid = guid;
      current->state = rs.intAt(2);
      // The stored start date is taken over for a running activity only; in other states the field
      // keeps its default.
      if (current->state == ActivityState::kRunning) current->startDate = rs.dateAt(1);
      current->comment = rs.stringAt(3);
      current->plan->setPlanType(rs.intAt(5));
      current->plan->plannedDuration = static_cast<uint64_t>(rs.int64At(4));
      current->plan->plannedFinish = rs.dateAt(6);
      current->plan->alertTime = rs.intAt(7);
      current->plan->alertRepeatInterval = rs.intAt(8);
      current->plan->alertRepeatTimes = rs.intAt(9);
      current->setCategoryGuid(rs.stringAt(10));
      current->syncStatus = rs.intAt(11);
      current->deleted = rs.boolAt(12);
      current->updatedOn = static_cast<uint64_t>(rs.int64At(19));
    }
    // Deleted intervals are left out here, not in the query, so that an activity whose
    // intervals are all deleted is still found (with none).
    if (!rs.isNull(13) && !rs.boolAt(18)) {
      auto interval = std::make_shared<TimeInterval>();
      interval->guid = rs.stringAt(13);
      interval->range = rangeFrom(rs, 14, 15, 16, 17);
      interval->logGuid = current->guid;
      // The type comes from the activity, not from the interval's own copy of it in the row.
      interval->categoryGuid = current->categoryGuid();
      interval->revision = static_cast<uint64_t>(rs.int64At(20));
      current->timeIntervals.push_back(interval);
    }
  }
  // The last activity has no following row to trigger its handover. With an empty result this does
  // nothing.
  hand();
}

// A failed read gives an empty list, just as when no activity is current, so the caller needs the
// error argument to tell the two apart.
std::vector<Ref<TimeLog>> DAO::currentActivities(Error* error) {
  std::vector<Ref<TimeLog>> logs;
  bool rollback = false;
  if (!read([&](Database& db) { logs = currentActivities(db, rollback); }, error)) return {};
  return logs;
}

// Works in two steps: the activities in state 1 or 2 first, then the live intervals of all of them
// in one query. An activity without live intervals is still returned, with an empty list.
std::vector<Ref<TimeLog>> DAO::currentActivities(Database& db, bool&) {
  std::vector<Ref<TimeLog>> logs;
  {
    // The map points to the same objects as the result list, so an interval attached through the
    // map shows up in what is returned.
    std::map<std::string, Ref<TimeLog>> byGuid;
    std::vector<std::string> guids;
    {
      // Through the state index (the unary plus rules out the deleted-flag index, which would
      // walk every live activity).
      ResultSet rs = db.executeQuery(
          "SELECT l.guid, l.start_date, l.state, l.comment, l.planned_duration, l.plan_type, "
          "l.planned_finish, l.plan_alert_time, l.plan_alert_repeat_interval, "
          "l.plan_alert_repeat_times, l.category_guid, l.sync_status FROM logs l WHERE (l.state "
          "= 1 OR l.state = 2) AND +l.is_deleted = 0");
      while (rs.next()) {
        auto log = std::make_shared<TimeLog>();
        log->guid = rs.stringAt(0);
        log->state = rs.intAt(2);
        // A running activity without a stored start counts from the present moment, whereas
        // eachTimeLog leaves such a start empty.
        if (log->state == ActivityState::kRunning)
          log->startDate = rs.dateAt(1).value_or(Clock::now());
        log->comment = rs.stringAt(3);
        log->plan->setPlanType(rs.intAt(5));
        log->plan->plannedDuration = static_cast<uint64_t>(rs.int64At(4));
        log->plan->plannedFinish = rs.dateAt(6);
        log->plan->alertTime = rs.intAt(7);
        log->plan->alertRepeatInterval = rs.intAt(8);
        log->plan->alertRepeatTimes = rs.intAt(9);
        log->setCategoryGuid(rs.stringAt(10));
        log->syncStatus = rs.intAt(11);
        logs.push_back(log);
        // An activity without a GUID stays in the result but cannot be matched to intervals.
        if (log->guid) {
          guids.push_back(*log->guid);
          byGuid[*log->guid] = log;
        }
      }
    }
    // Without GUIDs there is nothing to look up, and the IN list below would be empty.
    if (guids.empty()) return logs;
    SqlArgs args(guids.begin(), guids.end());
    // The rows of different activities arrive mixed, which is fine here because each is assigned
    // through the map. Within one activity the intervals end up newest first.
    ResultSet rs = db.executeQuery(
        "SELECT ti.guid, ti.start, ti.finish, ti.start_m, ti.finish_m, ti.log_guid FROM "
        "time_intervals ti WHERE ti.is_deleted = 0 AND ti.log_guid IN (" +
            placeholders(guids.size()) + ") ORDER BY ti.start DESC",
        args);
    while (rs.next()) {
      auto it = byGuid.find(rs.stringAt(5).value_or(""));
      if (it == byGuid.end()) continue;
      auto interval = std::make_shared<TimeInterval>();
      interval->guid = rs.stringAt(0);
      interval->range = rangeFrom(rs, 1, 2, 3, 4);
      interval->logGuid = rs.stringAt(5);
      it->second->timeIntervals.push_back(interval);
    }
  }
  // This has to follow the attaching of intervals. Recorded earlier, the lists would be empty, and
  // updateLog would take every stored interval for one added later.
  for (const auto& log : logs) markStored(*log);
  return logs;
}

// The query does not test l.is_deleted, so an activity marked deleted is returned too, with its
// deleted flag set. A failed read and an unknown GUID both give null.
Ref<TimeLog> DAO::timeLogByGUID(const std::string& guid, Error* error) {
  Ref<TimeLog> found;
  const bool ok = read(
      [&](Database& db) {
        ResultSet rs = db.executeQuery(
            std::string(kLogRowSet) + "WHERE l.guid = ? ORDER BY ti.start DESC", {guid});
        auto logs = timeLogsForResultSet(rs);
        if (logs.size() == 1) found = logs.front();
      },
      error);
  return ok ? found : nullptr;
}

// Opens its own read around the overload below. A failed read is not reported separately and
// leaves the result null.
Ref<TimeLog> DAO::timeLogByGUIDIncludingDeleted(const std::string& guid) {
  Ref<TimeLog> found;
  read([&](Database& db) {
    bool rollback = false;
    found = timeLogByGUIDIncludingDeleted(guid, db, rollback);
  });
  return found;
}

// The rows can be sorted by interval start alone because they all carry the same activity GUID and
// so form a single group.
Ref<TimeLog> DAO::timeLogByGUIDIncludingDeleted(const std::string& guid, Database& db, bool&) {
  ResultSet rs =
      db.executeQuery(std::string(kLogRowSet) + "WHERE l.guid = ? ORDER BY ti.start DESC", {guid});
  auto logs = timeLogsForResultSet(rs);
  return logs.empty() ? nullptr : logs.front();
}

// Testing ti.is_deleted in the WHERE clause drops the rows the outer join fills with nulls, so
// activities without a live interval are left out. Sorting by l.guid keeps each activity's rows
// together, as eachTimeLog requires.
std::vector<Ref<TimeLog>> DAO::logsForCategory(const Ref<LogCategory>& category) {
  std::vector<Ref<TimeLog>> logs;
  if (!category) return logs;
  read([&](Database& db) {
    ResultSet rs = db.executeQuery(
        std::string(kLogRowSet) +
            "WHERE l.is_deleted = 0 AND ti.is_deleted = 0 AND l.category_guid = ? ORDER BY l.guid",
        {category->guid});
    logs = timeLogsForResultSet(rs);
  });
  return logs;
}

std::vector<Ref<TimeLog>> DAO::logsForCategory(const Ref<LogCategory>& category, uint64_t limit,
                                               uint64_t offset) {
  std::vector<Ref<TimeLog>> logs;
  if (!category) return logs;
  // Pages count activities, so an activity never straddles two pages.
  read([&](Database& db) {
    // The limit sits in the inner query, where one row is one activity; on the joined rows it
    // would count intervals. The EXISTS test has to be there too, or activities that the outer
    // condition drops would use up places on the page. With activities A to E, limit 2 and offset
    // 2 give C and D with all their live intervals.
    ResultSet rs = db.executeQuery(
        std::string(kLogRowSet) +
            "WHERE l.guid IN (SELECT p.guid FROM logs p WHERE p.is_deleted = 0 AND "
            "p.category_guid = ? AND EXISTS (SELECT 1 FROM time_intervals pt WHERE pt.log_guid = "
            "p.guid AND pt.is_deleted = 0) ORDER BY p.guid LIMIT ? OFFSET ?) AND ti.is_deleted = "
            "0 ORDER BY l.guid, ti.start",
        {category->guid, static_cast<int64_t>(limit), static_cast<int64_t>(offset)});
    logs = timeLogsForResultSet(rs);
  });
  return logs;
}

// The callback runs while the read is still open and gets one finished activity at a time, so a
// large type need not fit in memory. False means no category was given or the read failed.
bool DAO::eachLogOfCategory(const Ref<LogCategory>& category,
                            const std::function<void(const Ref<TimeLog>&)>& each) {
  if (!category) return false;
  // One read, sorted once: paging with an offset would walk the skipped rows again per page.
  return read([&](Database& db) {
    ResultSet rs = db.executeQuery(std::string(kLogRowSet) +
                                       "WHERE l.is_deleted = 0 AND ti.is_deleted = 0 AND "
                                       "l.category_guid = ? ORDER BY l.guid, ti.start",
                                   {category->guid});
    eachTimeLog(rs, each);
  });
}

// Takes the GUIDs of the page first and then loads each activity by itself, which keeps the order
// by last update. Activities marked deleted are part of the result, and the unnamed flag has no
// effect.
std::vector<Ref<TimeLog>> DAO::lastActivitiesLimit(uint64_t limit, uint64_t offset, bool) {
  std::vector<Ref<TimeLog>> logs;
  read([&](Database& db) {
    std::vector<std::string> guids;
    {
      ResultSet rs =
          db.executeQuery("SELECT guid FROM logs ORDER BY updated_on DESC LIMIT ? OFFSET ?",
                          {static_cast<int64_t>(limit), static_cast<int64_t>(offset)});
      while (rs.next()) guids.push_back(rs.stringAt(0).value_or(""));
    }
    bool rollback = false;
    for (const auto& guid : guids)
      if (auto log = timeLogByGUIDIncludingDeleted(guid, db, rollback)) logs.push_back(log);
  });
  return logs;
}

// removeLogSilently writes the time of removal to updated_on, so sorting by that column puts the
// latest removals first.
std::vector<std::string> DAO::lastDeletedActivities(uint64_t count) {
  std::vector<std::string> guids;
  read([&](Database& db) {
    ResultSet rs = db.executeQuery(
        "SELECT a.guid FROM logs a WHERE a.is_deleted = 1 ORDER BY a.updated_on DESC LIMIT ?",
        {static_cast<int64_t>(count)});
    while (rs.next()) guids.push_back(rs.stringAt(0).value_or(""));
  });
  return guids;
}

bool DAO::saveLog(const Ref<TimeLog>& log) {
  return write("Saving log",
               [&](Database& db, bool& rollback) { return saveLog(log, db, rollback); });
}

// Inserts an activity and its intervals as new rows. The activity must already have its GUID;
// changes to a stored activity go through updateLog instead.
bool DAO::saveLog(const Ref<TimeLog>& log, Database& db, bool& rollback) {
  if (!log || !log->hasGuid()) return false;
  log->setDuration(-1);
  ZLOG_INFO("Saving log {{guid: {}, category: {}}}", *log->guid, log->categoryGuid().value_or(""));
  // An activity without a plan is stored with the values of a default Plan.
  const Plan plan = log->plan ? *log->plan : Plan();
  const int64_t at = now();
  // Nothing has been written when this insert fails, so it returns without asking for a rollback,
  // unlike the interval loop below.
  if (!db.executeUpdate(
          kInsertLogSql,
          {log->guid, log->startDate, log->state, log->comment, plan.plannedDuration,
           plan.planType(), plan.plannedFinish, plan.alertTime, plan.alertRepeatInterval,
           plan.alertRepeatTimes, log->categoryGuid(), 1, log->deleted, log->modifiedBy, at}))
    return false;
  for (const auto& interval : log->timeIntervals) {
    if (!interval) continue;
    // Each interval gets a fresh GUID even if it already had one, so intervals taken over from
    // another activity become rows of their own instead of colliding with the old ones.
    interval->guid = generateGUID();
    ZLOG_INFO("Saving interval {{guid: {}, log: {}}}", *interval->guid, *log->guid);
    StoredTimes t = storedTimes(*interval);
    // The activity's type and comment are copied into the interval row, because the type filters
    // and the text search read them there.
    if (!db.executeUpdate(
            kInsertIntervalSql,
            {interval->guid, t.start, t.finish, t.startM, t.finishM, log->guid, 1,
             interval->deleted, log->categoryGuid(), log->comment, log->modifiedBy, at})) {
      // The activity row, and perhaps some intervals, are already inserted, so the transaction has
      // to be undone to avoid storing half an activity.
      rollback = true;
      return false;
    }
  }
  // The intervals have their GUIDs by now, so a later updateLog with this same object can
  // recognise which of them were taken out.
  markStored(*log);
  return true;
}

// The live intervals of one activity keyed by GUID, which updateLog uses as its working set and
// empties as it finds matches.
std::map<std::string, Ref<TimeInterval>> DAO::intervalsForLogGuid(const std::string& logGuid,
                                                                  Database& db) {
  std::map<std::string, Ref<TimeInterval>> result;
  ResultSet rs = db.executeQuery(
      "SELECT guid, start, finish, start_m, finish_m, sync_status FROM time_intervals WHERE "
      "log_guid = ? AND is_deleted = ?",
      {logGuid, false});
  while (rs.next()) {
    auto interval = std::make_shared<TimeInterval>();
    interval->guid = rs.stringAt(0);
    interval->range = rangeFrom(rs, 1, 2, 3, 4);
    interval->logGuid = logGuid;
    interval->syncStatus = rs.intAt(5);
    if (interval->guid) result[*interval->guid] = interval;
  }
  return result;
}

bool DAO::updateLog(const Ref<TimeLog>& log) {
  if (!log || !log->hasGuid()) return false;
  return write("Updating log",
               [&](Database& db, bool& rollback) { return updateLog(log, db, rollback); });
}

// Compares three things: the intervals the object lists, the live rows, and the GUIDs recorded
// when the object was last in step. Say the record holds A and B, the object now lists A and a new
// C, and the rows are A, B and D. Then A is compared and updated if needed, C is inserted, B is
// marked deleted, and D stays because this object never knew it.
bool DAO::updateLog(const Ref<TimeLog>& log, Database& db, bool&) {
  if (!log || !log->hasGuid()) return false;
  log->setDuration(-1);
  const std::string& guid = *log->guid;
  ZLOG_INFO("Start updating log {{guid: {}, category: {}}}", guid,
            log->categoryGuid().value_or(""));
  // Only a live row is rewritten: a copy of an activity deleted meanwhile (here or by another
  // process) must not bring it back.
  const auto storedDeleted = db.int64ForQuery("SELECT is_deleted FROM logs WHERE guid = ?", {guid});
  if (!storedDeleted) {
    ZLOG_WARN("Log {} is not stored; not updated", guid);
    return false;
  }
  // A copy that is itself marked deleted may pass, since writing it leaves the row deleted.
  if (*storedDeleted != 0 && !log->deleted) {
    ZLOG_WARN("Log {} is stored as deleted; the copy is not written back", guid);
    return false;
  }
  const int64_t at = now();
  // Rows matched in the loop below are taken out of this map, so what remains afterwards is what
  // the object does not list.
  auto stored = intervalsForLogGuid(guid, db);
  // Type and comment are missing from this insert because the statements at the end of the method
  // set them for all rows of the activity.
  const char* insertSql =
      "INSERT INTO time_intervals (guid, start, finish, start_m, finish_m, log_guid, "
      "sync_status, is_deleted, modified_by, updated_on) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  const char* updateSql =
      "UPDATE time_intervals SET start = ?, finish = ?, start_m = ?, finish_m = ?, "
      "sync_status = ?, is_deleted = ?, modified_by = ?, updated_on = ? WHERE guid = ?";
  for (const auto& interval : log->timeIntervals) {
    if (!interval) continue;
    StoredTimes t = storedTimes(*interval);
    // An interval without a GUID is new. It gets its GUID here, before the insert, and therefore
    // also appears in the record taken at the end.
    if (!interval->hasGuid()) {
      interval->guid = generateGUID();
      interval->logGuid = guid;
      ZLOG_INFO("Saving interval {{guid: {}, log: {}}}", *interval->guid, guid);
      if (!db.executeUpdate(insertSql, {interval->guid, t.start, t.finish, t.startM, t.finishM,
                                        guid, 1, interval->deleted, log->modifiedBy, at}))
        return false;
      continue;
    }
    interval->logGuid = guid;
    auto it = stored.find(*interval->guid);
    // Not among the live rows, which leaves three cases: the GUID is unknown, belongs to a deleted
    // row of this activity, or belongs to another activity. The owner query does not test
    // is_deleted, so it can tell them apart.
    if (it == stored.end()) {
      // A GUID stored as a deleted row of this activity is brought back rather than inserted
      // again (the insert would collide with the old row and lose the interval). A GUID that
      // belongs to another activity is refused: moving it would take the interval away there.
      auto owner =
          db.stringForQuery("SELECT log_guid FROM time_intervals WHERE guid = ?", {interval->guid});
      if (owner && *owner != guid) {
        ZLOG_ERROR("Interval {} belongs to activity {}; not moved to {}", *interval->guid, *owner,
                   guid);
        return false;
      }
      // True when the object saw this interval alive. An object without a record cannot show that,
      // so its interval is brought back instead of staying removed.
      const bool readLive =
          log->storedIntervalGuids &&
          std::find(log->storedIntervalGuids->begin(), log->storedIntervalGuids->end(),
                    *interval->guid) != log->storedIntervalGuids->end();
      if (owner && readLive) {
        // It was live when the copy was read and was removed since: it stays removed.
        ZLOG_INFO(
            "Interval {{guid: {}, log: {}}} was removed since the copy was read; kept removed",
            *interval->guid, guid);
        // Marking the object's interval as deleted keeps it out of the record taken at the end, so
        // the object agrees with the row.
        interval->deleted = true;
        continue;
      }
      if (owner) {
        ZLOG_INFO("Updating interval {{guid: {}, log: {}}}", *interval->guid, guid);
        if (!db.executeUpdate(
                "UPDATE time_intervals SET start = ?, finish = ?, start_m = ?, finish_m = ?, "
                "sync_status = ?, is_deleted = ?, modified_by = ?, updated_on = ? WHERE guid = ?",
                {t.start, t.finish, t.startM, t.finishM, 1, 0, log->modifiedBy, at,
                 interval->guid}))
          return false;
      } else {
        ZLOG_INFO("Saving interval {{guid: {}, log: {}}}", *interval->guid, guid);
        if (!db.executeUpdate(insertSql, {interval->guid, t.start, t.finish, t.startM, t.finishM,
                                          guid, 1, interval->deleted, log->modifiedBy, at}))
          return false;
      }
      continue;
    }
    Ref<TimeInterval> old = it->second;
    // Taken out before the comparison, because even an unchanged interval must not be left over
    // and then be removed by the loop below.
    stored.erase(it);
    // When merge returns true the times are not rewritten, and the row keeps its updated_on and
    // sync_status.
    if (interval->merge(*old)) continue;
    ZLOG_INFO("Updating interval {{guid: {}, log: {}}}", *interval->guid, guid);
    if (!db.executeUpdate(updateSql, {t.start, t.finish, t.startM, t.finishM, 1, 0, log->modifiedBy,
                                      at, interval->guid}))
      return false;
  }
  // What is stored and not listed: removed only when the object was read with it, so that an
  // interval another process stored after this object was read stays.
  for (const auto& [gone, unused] : stored) {
    // An object without a record is taken at its word: every live row it does not list is removed.
    if (log->storedIntervalGuids &&
        std::find(log->storedIntervalGuids->begin(), log->storedIntervalGuids->end(), gone) ==
            log->storedIntervalGuids->end()) {
      ZLOG_INFO("Keeping interval {{guid: {}, log: {}}} stored since the copy was read", gone,
                guid);
      continue;
    }
    ZLOG_INFO("Removing interval {{guid: {}, log: {}}}", gone, guid);
    if (!db.executeUpdate(
            "UPDATE time_intervals SET is_deleted = ?, sync_status = ?, modified_by = ?, "
            "updated_on = ? WHERE guid = ?",
            {true, 1, log->modifiedBy, at, gone}))
      return false;
  }
  ZLOG_INFO("Updating log {{guid: {}, category: {}, state: {}}}", guid,
            log->categoryGuid().value_or(""), log->state);
  const Plan plan = log->plan ? *log->plan : Plan();
  // Each statement runs only if the one before it succeeded. The last two bring the type and
  // comment of all the activity's intervals in line, including those inserted above, so they must
  // come after the loops. They leave the intervals' updated_on and sync_status alone.
  const bool ok =
      db.executeUpdate(
          "UPDATE logs SET start_date = ?, state = ?, comment = ?, planned_duration = ?, "
          "plan_type = ?, planned_finish = ?, plan_alert_time = ?, "
          "plan_alert_repeat_interval = ?, plan_alert_repeat_times = ?, category_guid = ?, "
          "sync_status = ?, is_deleted = ?, modified_by = ?, updated_on = ? WHERE guid = ?",
          {log->startDate, log->state, log->comment, plan.plannedDuration, plan.planType(),
           plan.plannedFinish, plan.alertTime, plan.alertRepeatInterval, plan.alertRepeatTimes,
           log->categoryGuid(), 1, log->deleted, log->modifiedBy, at, guid}) &&
      db.executeUpdate(
          "UPDATE time_intervals SET category_guid = ?, modified_by = ? WHERE log_guid = ?",
          {log->categoryGuid(), log->modifiedBy, guid}) &&
      db.executeUpdate("UPDATE time_intervals SET comment = ?, modified_by = ? WHERE log_guid = ?",
                       {log->comment, log->modifiedBy, guid});
  if (!ok) return false;
  // In step with storage for what it lists; an interval kept above stays unknown to it, so a
  // later save of this object leaves that one alone too.
  markStored(*log);
  return true;
}

bool DAO::removeLogSilently(const Ref<TimeLog>& log) {
  if (!log || !log->hasGuid()) return false;
  return write("Removing log",
               [&](Database& db, bool& rollback) { return removeLogSilently(log, db, rollback); });
}

// Marks the activity and all its intervals as deleted, with one common time. The rows and their
// texts stay in the tables.
bool DAO::removeLogSilently(const Ref<TimeLog>& log, Database& db, bool&) {
  if (!log || !log->hasGuid()) return false;
  ZLOG_INFO("Removing log {{guid: {}, category: {}}}", *log->guid,
            log->categoryGuid().value_or(""));
  const int64_t at = now();
  // The activity is marked only if marking its intervals succeeded. The result tells whether the
  // statements ran, not whether a row matched the GUID.
  return db.executeUpdate(
             "UPDATE time_intervals SET is_deleted = 1, sync_status = ?, modified_by = ?, "
             "updated_on = ? WHERE log_guid = ?",
             {1, log->modifiedBy, at, log->guid}) &&
         db.executeUpdate(
             "UPDATE logs SET is_deleted = 1, sync_status = ?, modified_by = ?, updated_on = ? "
             "WHERE guid = ?",
             {1, log->modifiedBy, at, log->guid});
}

// --- Intervals ---

std::vector<Ref<TimeInterval>> DAO::intervalList(Database& db, const std::string& sql,
                                                 const SqlArgs& args, std::vector<double>* starts) {
  // Any statement passed in must yield guid, start, finish, the two cut times, log_guid,
  // category_guid and comment in that order, since the columns are read by position.
  std::vector<Ref<TimeInterval>> list;
  ResultSet rs = db.executeQuery(sql, args);
  while (rs.next()) {
    // The full start is handed out separately because the range may hold the time cut to the
    // minute. The entries line up with the returned list, one per row.
    if (starts) starts->push_back(rs.doubleAt(1));
    auto interval = std::make_shared<TimeInterval>();
    interval->guid = rs.stringAt(0);
    interval->range = rangeFrom(rs, 1, 2, 3, 4);
    interval->logGuid = rs.stringAt(5);
    interval->categoryGuid = rs.stringAt(6);
    interval->comment = rs.stringAt(7);
    list.push_back(std::move(interval));
  }
  return list;
}

// An absent range means any time, and an empty category list means any type.
std::vector<Ref<TimeInterval>> DAO::dateIntervalsForDateRange(
    const Ref<DateRange>& range, const std::vector<std::string>& categories) {
  std::vector<Ref<TimeInterval>> list;
  read([&](Database& db) { list = intervalsForRange(db, range, categories); });
  return list;
}

// For callers that already hold the database; it covers all types.
std::vector<Ref<TimeInterval>> DAO::dateIntervalsForDateRange(const Ref<DateRange>& range,
                                                              Database& db) {
  return intervalsForRange(db, range, {});
}

namespace {
// The condition of live intervals overlapping the range (absent: any time) of the types (empty:
// any type).
std::string rangeCondition(const Ref<DateRange>& range, const std::vector<std::string>& categories,
                           SqlArgs& args) {
  // Three alternatives make up the overlap: the interval starts inside the range, ends inside it,
  // or spans all of it. For a range of 100 to 200 they find 150–250, 50–120 and 50–300 in turn.
  // Intervals that merely touch it, 50–100 and 200–250, are not found. A row whose finish is null
  // can match only by its start.
  std::string sql = "WHERE ti.is_deleted = 0";
  if (range) {
    // The unary plus keeps the last term on the finish index, which holds the start too; on
    // the start index it would read every earlier interval.
    sql +=
        " AND ((ti.start >= ? AND ti.start < ?) OR (ti.finish > ? AND ti.finish <= ?) OR "
        "(+ti.start < ? AND ti.finish > ?))";
    SqlValue from(range->fromDate()), to(range->toDate());
    // One value for each of the six placeholders, in order. The assignment replaces the whole
    // list, so the types must be added after it.
    args = {from, to, from, to, from, to};
  }
  bindTypeCondition(sql, args, categories, range != nullptr);
  return sql;
}
}  // namespace

std::vector<Ref<TimeInterval>> DAO::intervalsForRange(Database& db, const Ref<DateRange>& range,
                                                      const std::vector<std::string>& categories) {
  SqlArgs args;
  const std::string sql = std::string(kIntervalColumns) + rangeCondition(range, categories, args);
  // The planner reads the range or type index rather than walking the whole start index for its
  // order, and the matching rows are put in order here, newest first: SQLite's sorter would first
  // copy every whole row (with its texts) into a buffer it keeps growing, the larger part of
  // reading a year or a type's whole history.
  std::vector<double> starts;
  // Filled alongside the result, so starts[i] belongs to found[i]; the sort depends on that.
  std::vector<Ref<TimeInterval>> found = intervalList(db, sql, args, &starts);
  // Positions are sorted instead of the intervals, which keeps both lists aligned. Starts of 5, 9
  // and 7 give the order 1, 2, 0.
  std::vector<size_t> order(found.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Comparing full starts orders two intervals of the same minute correctly even when their ranges
  // are cut to the minute. Equal starts keep the order in which the query returned them.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return starts[a] > starts[b]; });
  std::vector<Ref<TimeInterval>> newestFirst;
  newestFirst.reserve(found.size());
  // Each position occurs once, so moving the pointers out of the old list is fine.
  for (size_t i : order) newestFirst.push_back(std::move(found[i]));
  return newestFirst;
}

// A lighter form of the range read that takes three columns and builds no interval objects. If the
// read fails, the spans hold whatever was added until then.
IntervalSpans DAO::intervalSpansForDateRange(const Ref<DateRange>& range) {
  IntervalSpans spans;
  read([&](Database& db) {
    SqlArgs args;
    // The chosen pair of columns follows the same setting as rangeFrom, while the overlap test
    // uses the full times in both cases. Building the condition also fills the arguments, so it
    // has to come before the query runs.
    const std::string sql =
        (secondsPrecision_ ? "SELECT ti.start, ti.finish, ti.category_guid "
                           : "SELECT ti.start_m, ti.finish_m, ti.category_guid ") +
        std::string("FROM time_intervals ti ") + rangeCondition(range, {}, args);
    ResultSet rs = db.executeQuery(sql, args);
    // The bounds as the interval objects hold them: whole seconds of the stored times.
    while (rs.next())
      spans.add(Date(rs.doubleAt(0)).seconds(), Date(rs.doubleAt(1)).seconds(), rs.stringAt(2));
  });
  return spans;
}

std::vector<Ref<TimeInterval>> DAO::dateIntervalsForDateRange(const Ref<DateRange>& range) {
  return dateIntervalsForDateRange(range, {});
}

std::vector<Ref<TimeInterval>> DAO::dateIntervalsForSearchString(const std::string& text) {
  std::vector<Ref<TimeInterval>> list;
  read([&](Database& db) {
    // Case is ignored in every script: both sides are case-folded.
    const std::string folded = likeContains(caseFolded(text));
    // The text as typed is compared with the unfolded columns as well, and a match in either form
    // is enough.
    const std::string typed = likeContains(text);
    // Both joins are inner, so an interval is found only if its activity and type are stored and
    // the type is not deleted. The six arguments follow the conditions: three folded patterns,
    // then three as typed. At most the 500 newest matches come back.
    list = intervalList(
        db,
        "SELECT ti.guid, ti.start, ti.finish, ti.start_m, ti.finish_m, ti.log_guid, "
        "ti.category_guid, ti.comment FROM time_intervals ti JOIN logs l ON l.guid = ti.log_guid "
        "JOIN categories c ON (c.guid = l.category_guid) WHERE ti.is_deleted = 0 AND "
        "c.is_deleted = 0 AND (FOLD(c.name) LIKE ? ESCAPE '\\' OR FOLD(ti.comment) LIKE ? "
        "ESCAPE '\\' OR FOLD(l.comment) LIKE ? ESCAPE '\\' OR c.name LIKE ? ESCAPE '\\' OR "
        "ti.comment LIKE ? ESCAPE '\\' OR l.comment LIKE ? ESCAPE '\\') ORDER BY ti.start DESC "
        "LIMIT 500",
        {folded, folded, folded, typed, typed, typed});
  });
  return list;
}

std::vector<Ref<TimeInterval>> DAO::lastIntervalsForTypes(
    const std::vector<std::string>& categories, uint64_t limit) {
  std::vector<Ref<TimeInterval>> list;
  read([&](Database& db) {
    // Here SQL does the sorting, unlike in intervalsForRange, because LIMIT has to cut the list
    // after it is in order.
    std::string sql = std::string(kIntervalColumns) + "WHERE ti.is_deleted = 0";
    SqlArgs args;
    // Without a period to bound the read, the type column is left free for its index.
    bindTypeCondition(sql, args, categories);
    sql += " ORDER BY ti.start DESC LIMIT ?";
    // The limit is the last placeholder, so its value is added after the types.
    args.emplace_back(static_cast<int64_t>(limit));
    list = intervalList(db, sql, args);
  });
  return list;
}

bool DAO::saveOrUpdateInterval(const Ref<TimeInterval>& interval) {
  if (!interval) return false;
  return write("Saving interval", [&](Database& db, bool& rollback) {
    return saveOrUpdateInterval(interval, db, rollback);
  });
}

// Whether the interval has a GUID decides between changing a row and inserting one. An interval
// that names no activity skips the activity check.
bool DAO::saveOrUpdateInterval(const Ref<TimeInterval>& interval, Database& db, bool&) {
  if (!interval) return false;
  StoredTimes t = storedTimes(*interval);
  const int64_t at = now();
  // An activity deleted meanwhile takes no interval, new or changed.
  if (interval->logGuid && !interval->logGuid->empty() &&
      db.int64ForQuery("SELECT COUNT(*) FROM logs WHERE guid = ? AND is_deleted = 0",
                       {interval->logGuid})
              .value_or(0) == 0) {
    ZLOG_WARN("Interval of activity {} not saved: the activity is not stored or deleted",
              *interval->logGuid);
    return false;
  }
  // Only the times and the bookkeeping columns change here; the row keeps its activity, type and
  // comment. If the row is missing or deleted, no change is counted and the result is false.
  if (interval->hasGuid()) {
    ZLOG_INFO("Updating interval {{guid: {}, log: {}}}", *interval->guid,
              interval->logGuid.value_or(""));
    // A removed interval stays removed: an edit of a stale copy changes nothing.
    return db.executeUpdate(
               "UPDATE time_intervals SET start = ?, finish = ?, start_m = ?, finish_m = ?, "
               "sync_status = ?, is_deleted = ?, modified_by = ?, updated_on = ? WHERE guid = ? "
               "AND is_deleted = 0",
               {t.start, t.finish, t.startM, t.finishM, 1, 0, interval->modifiedBy, at,
                interval->guid}) &&
           db.changes() > 0;
  }
  // The new GUID is held locally and given to the object only once the insert succeeded. Set
  // earlier, it would turn a retry after a failure into an update of a row that does not exist.
  std::string guid = generateGUID();
  ZLOG_INFO("Saving interval {{guid: {}, log: {}}}", guid, interval->logGuid.value_or(""));
  // The row takes its activity's type and comment at once, so type filters find it.
  bool ok = db.executeUpdate(
      "INSERT INTO time_intervals (guid, start, finish, start_m, finish_m, log_guid, "
      "sync_status, is_deleted, modified_by, updated_on, category_guid, comment) VALUES (?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, COALESCE((SELECT category_guid FROM logs WHERE guid = ?), ''), "
      "(SELECT comment FROM logs WHERE guid = ?))",
      {guid, t.start, t.finish, t.startM, t.finishM, interval->logGuid, 1, 0, interval->modifiedBy,
       at, interval->logGuid, interval->logGuid});
  if (ok) interval->guid = guid;
  return ok;
}

Ref<TimeInterval> DAO::storedInterval(const std::string& guid, Database& db) {
  // The true times in both pairs of columns, so the precision setting does not matter.
  auto found = intervalList(db,
                            "SELECT guid, start, finish, start, finish, log_guid, category_guid, "
                            "comment FROM time_intervals WHERE guid = ? AND is_deleted = 0",
                            {guid});
  // Null stands for an unknown GUID as well as for a removed interval.
  return found.empty() ? nullptr : found.front();
}

bool DAO::removeTimeInterval(const Ref<TimeInterval>& interval) {
  if (!interval || !interval->hasGuid()) return false;
  return write("Removing interval", [&](Database& db, bool& rollback) {
    return removeTimeInterval(interval, db, rollback);
  });
}

// The condition does not look at is_deleted, so removing an interval twice succeeds both times and
// stamps the row again.
bool DAO::removeTimeInterval(const Ref<TimeInterval>& interval, Database& db, bool&) {
  if (!interval || !interval->hasGuid()) return false;
  ZLOG_INFO("Removing interval {{guid: {}, log: {}}}", *interval->guid,
            interval->logGuid.value_or(""));
  // A GUID that names no stored interval removed nothing, and says so.
  return db.executeUpdate(
             "UPDATE time_intervals SET is_deleted = 1, sync_status = 1, modified_by = ?, "
             "updated_on = ? WHERE guid = ?",
             {interval->modifiedBy, now(), interval->guid}) &&
         db.changes() > 0;
}

// --- Counts and totals ---

int64_t DAO::numberOfActivities() {
  // A failed read answers 0, the same as a database without live activities.
  int64_t n = 0;
  read([&](Database& db) {
    n = db.int64ForQuery("SELECT COUNT(guid) FROM logs WHERE is_deleted = 0").value_or(0);
  });
  return n;
}

int64_t DAO::numberOfIntervals() {
  // Zero here, too, may mean a failed read.
  int64_t n = 0;
  read([&](Database& db) {
    n = db.int64ForQuery("SELECT COUNT(guid) FROM time_intervals WHERE is_deleted = 0").value_or(0);
  });
  return n;
}

CategoryTotals DAO::totalStatisticsForCategories(const std::vector<std::string>& categories) {
  CategoryTotals totals;
  // An empty list gives zero totals here, whereas in the interval reads it stands for all types.
  if (categories.empty()) return totals;
  read([&](Database& db) {
    SqlArgs args(categories.begin(), categories.end());
    const std::string in = std::string("(").append(placeholders(categories.size())).append(")");
    // Both interval figures in one pass over the type's rows.
    ResultSet rs = db.executeQuery(
        "SELECT SUM(finish - start), COUNT(guid) FROM time_intervals WHERE is_deleted = 0 AND "
        "category_guid IN " +
            in,
        args);
    if (rs.next()) {
      totals.duration = rs.int64At(0);
      totals.numberOfIntervals = rs.int64At(1);
    }
    rs.close();
    // Activities are counted by the type in their own row, so one without any interval counts too.
    totals.numberOfActivities =
        db.int64ForQuery(
              "SELECT COUNT(guid) FROM logs WHERE is_deleted = 0 AND category_guid IN " + in, args)
            .value_or(0);
  });
  return totals;
}

// Keeps the last result and reuses it while the database is unchanged, because the sum has to go
// over all live intervals.
std::unordered_map<std::string, int64_t> DAO::trackedDurationByType() {
  std::unordered_map<std::string, int64_t> out;
  read([&](Database& db) {
    // In SQLite data_version changes when another connection commits, but not for this
    // connection's own writes. The change counter beside it covers those, so only both together
    // show that the kept result still holds. With a stamp of 7 and 40, a local insert gives 7 and
    // 41 and forces a new read.
    const std::optional<int64_t> version = db.int64ForQuery("PRAGMA data_version");
    const std::pair<int64_t, int64_t> stamp{version.value_or(-1), db.totalChanges()};
    if (version && trackedDurationsStamp_ == stamp) {
      out = trackedDurations_;
      return;
    }
    // Taken before the query, so that a higher count afterwards reveals an error during the read.
    const uint64_t failuresBefore = db.failureCount();
    ResultSet rs = db.executeQuery(
        "SELECT category_guid, SUM(finish - start) FROM time_intervals WHERE is_deleted = 0 "
        "GROUP BY category_guid");
    // Intervals without a type are left out of the result.
    while (rs.next())
      if (auto type = rs.stringAt(0)) out[*type] = rs.int64At(1);
    rs.close();
    // A failed read is answered but not kept.
    if (!version || db.failureCount() != failuresBefore) return;
    // Result and stamp are replaced together. The stamp was taken before the query, so it belongs
    // to the state the sums were read from.
    trackedDurations_ = out;
    trackedDurationsStamp_ = stamp;
  });
  return out;
}

// --- Whole database ---

bool DAO::deleteAll(Database& db, bool&) {
  // Rows are really deleted here, not flagged. The statement stands to the left of && so that it
  // runs even after an earlier one failed; the other way round, the first failure would skip the
  // rest.
  bool ok = true;
  for (const char* sql :
       {"DELETE FROM time_intervals", "DELETE FROM logs", "DELETE FROM categories",
        "DELETE FROM goals", "DELETE FROM goal_category"})
    ok = db.executeUpdate(sql) && ok;
  return ok;
}

bool DAO::deleteActivitiesAndTypes(Database& db, bool&) {
  // Leaves the goals and goal_category tables as they are. As in deleteAll, every statement is
  // tried, and one failure is enough to make the result false.
  bool ok = true;
  for (const char* sql :
       {"DELETE FROM time_intervals", "DELETE FROM logs", "DELETE FROM categories"})
    ok = db.executeUpdate(sql) && ok;
  return ok;
}

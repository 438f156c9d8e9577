// The DAO's sync bookkeeping (reads of changed rows, maxima, applying a sync result, marking in
// step and unsyncing) and its goal storage.
#include <algorithm>
#include <map>
#include <set>

#include "Classes/Model/DateExtension.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/StoredGuids.h"
#include "Classes/Service/WatchSyncReset.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/DatabaseQueue.h"

namespace {
// Reads out rows that changed since a given revision, writes back what a sync brought, and stores
// the user's goals. In the four tables sync_status 1 marks a row with changes still to be sent and
// 0 one that is in step. The reads for sync pick rows by that mark or by a higher revision, and
// syncTypesToUpdateOnServer stores a result in one transaction. It goes from types to activities,
// intervals and goals, because an interval looks up its activity and a goal its types. Local goal
// edits set the mark and the write time again, which puts them into the next read.
int64_t now() { return Clock::now().seconds(); }

// Used on the bound side of comparisons with LOWER(guid). The cast matters because std::tolower is
// undefined for negative char values.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The sounds a goal may carry; anything else from the server is stored as no sound.
std::string knownSound(const std::optional<std::string>& sound) {
  static const std::set<std::string> known = {"", "alarm1.aiff", "alarm2.aiff", "alarm3.aiff"};
  // A missing sound and an unknown one both become empty text: "alarm9.aiff" is stored as "",
  // while "alarm2.aiff" is kept.
  return sound && known.count(*sound) ? *sound : "";
}

// Whether the row is stored (true without asking when the caller knows it is); absent when the
// look-up failed, which is not "not stored": inserting then would give the GUID a second row.
template <class Lookup>
std::optional<bool> rowStored(Database& db, bool checkIfExist, Lookup lookup) {
  // The caller must be right about this. True sends the row to the UPDATE branch, and an UPDATE
  // that matches no row is not an error, so a row that is not there would be neither written nor
  // reported.
  if (!checkIfExist) return true;
  // The look-up gives false both for "no such row" and for a query that failed. Comparing the
  // failure count before and after separates the two.
  const uint64_t failuresBefore = db.failureCount();
  const bool exists = lookup();
  if (db.failureCount() != failuresBefore) return std::nullopt;
  return exists;
}

// The same, from the store's GUID sets when it keeps them.
template <class Lookup>
std::optional<bool> rowStored(Database& db, bool checkIfExist, const StoredGuids* known,
                              StoredGuids::Kind kind, const std::string& guid, Lookup lookup) {
  // The sets answer without a query. When the caller skips the check or passes no sets, the other
  // overload decides.
  if (checkIfExist && known) return known->holds(kind, guid);
  return rowStored(db, checkIfExist, lookup);
}

// Whether a downloaded row must be left out because its GUID names a stored record of another
// kind only: storing it would give one GUID to two kinds. Logged; the sync goes on.
bool foreignGuid(const StoredGuids* known, bool checkIfExist, StoredGuids::Kind kind,
                 const std::string& guid, const char* what) {
  // Without a check or without the sets there is nothing to compare with, and the row is let
  // through.
  if (!checkIfExist || !known || !known->heldOnlyByOtherKinds(kind, guid)) return false;
  ZLOG_ERROR("Sync: the server's {} {} shares its GUID with a stored record of another kind; "
             "ignored",
             what, guid);
  return true;
}

// start_m and finish_m are NOT NULL, so a missing time, such as the end of a running interval, is
// stored as 0 and not as null.
SqlValue minuteValue(const std::optional<Date>& d) {
  return d ? SqlValue(DateExtension::dateWithZeroSeconds(*d).seconds()) : SqlValue(0);
}

// One goal per GUID from rows of (goal columns..., category_guid at `typeColumn`); a goal's types
// are gathered as a set (a doubled link counts once).
std::vector<Ref<Goal>> gatherGoals(ResultSet& rs, int typeColumn,
                                   const std::function<Ref<Goal>(ResultSet&)>& make) {
  // The list keeps the order in which goals first appear and the map finds a goal by its GUID;
  // both point to the same object, so types added through the map show in the list.
  std::vector<Ref<Goal>> goals;
  std::map<std::string, Ref<Goal>> byGuid;
  while (rs.next()) {
    std::string guid = rs.stringAt(0).value_or("");
    // A reference into the map: for a new GUID it is an empty pointer, so make runs only on the
    // first row of each goal.
    Ref<Goal>& goal = byGuid[guid];
    if (!goal) {
      goal = make(rs);
      goals.push_back(goal);
    }
    // The type is null for a goal without links, and its categories then stay absent instead of
    // becoming an empty list. Rows (A, x), (A, y), (A, x), (B, null) give A the types x and y, and
    // B none.
    if (auto type = rs.stringAt(typeColumn)) {
      if (!goal->categories) goal->categories.emplace();
      if (std::find(goal->categories->begin(), goal->categories->end(), *type) ==
          goal->categories->end())
        goal->categories->push_back(*type);
    }
  }
  return goals;
}
}  // namespace

// --- Sync reads ---

std::vector<Ref<LogCategory>> DAO::categoriesForSync(int64_t revision, Error* error) {
  std::vector<Ref<LogCategory>> list;
  const bool ok = read([&](Database& db) {
    // With revision 7 this returns a row at revision 8 and a locally changed row at revision 5,
    // but not an unchanged row at 7. A null revision fails the comparison, so such a row comes
    // only through its sync_status. Deleted rows are included, since a deletion has to be sent as
    // well.
    ResultSet rs = db.executeQuery(
        "SELECT guid, name, color, image_guid, is_group, parent_guid, order_num, revision, "
        "is_deleted, is_archived, modified_by, updated_on FROM categories WHERE (sync_status = 1 "
        "OR revision > ?)",
        {revision});
    while (rs.next()) {
      auto c = std::make_shared<LogCategory>();
      // Columns are read by position, so the SELECT list and these numbers have to be changed
      // together.
      c->guid = rs.stringAt(0);
      c->name = rs.stringAt(1);
      c->color = static_cast<uint64_t>(rs.int64At(2));
      c->imageGuid = rs.stringAt(3);
      c->is_group = rs.boolAt(4);
      c->parentGuid = rs.stringAt(5);
      c->order = static_cast<uint64_t>(rs.int64At(6));
      c->revision = static_cast<uint64_t>(rs.int64At(7));
      c->deleted = rs.boolAt(8);
      c->archived = rs.boolAt(9);
      c->modifiedBy = rs.stringAt(10);
      c->updatedOn = static_cast<uint64_t>(rs.int64At(11));
      list.push_back(c);
    }
  }, error);
  // A list cut short could be taken for the complete set of changes, so a failed read gives an
  // empty one, and the error tells it from "nothing changed".
  if (!ok) list.clear();
  return list;
}

std::vector<Ref<TimeLog>> DAO::logsForSync(int64_t revision, Error* error) {
  std::vector<Ref<TimeLog>> list;
  const bool ok = read([&](Database& db) {
    // Selects by the same rule as the types: a pending local change or a newer revision, deleted
    // rows included.
    ResultSet rs = db.executeQuery(
        "SELECT guid, start_date, state, comment, category_guid, revision, is_deleted, "
        "modified_by, updated_on FROM logs WHERE sync_status = 1 OR revision > ?",
        {revision});
    while (rs.next()) {
      auto log = std::make_shared<TimeLog>();
      log->guid = rs.stringAt(0);
      log->startDate = rs.dateAt(1);
      log->state = rs.intAt(2);
      // A null comment becomes empty text here, whereas an interval's comment stays absent when it
      // is null.
      log->comment = rs.stringAt(3).value_or("");
      log->setCategoryGuid(rs.stringAt(4));
      log->revision = static_cast<uint64_t>(rs.int64At(5));
      log->deleted = rs.boolAt(6);
      log->modifiedBy = rs.stringAt(7);
      log->updatedOn = static_cast<uint64_t>(rs.int64At(8));
      list.push_back(log);
    }
  }, error);
  if (!ok) list.clear();
  return list;
}

std::vector<Ref<TimeInterval>> DAO::timeIntervalsForSync(int64_t revision, Error* error) {
  std::vector<Ref<TimeInterval>> list;
  const bool ok = read([&](Database& db) {
    // The planned and minute columns are not read: syncInterval works the minutes out again from
    // start and finish when it stores a row.
    ResultSet rs = db.executeQuery(
        "SELECT guid, start, finish, log_guid, comment, category_guid, revision, is_deleted, "
        "modified_by, updated_on FROM time_intervals WHERE sync_status = 1 OR revision > ?",
        {revision});
    while (rs.next()) {
      auto i = std::make_shared<TimeInterval>();
      i->guid = rs.stringAt(0);
      i->range = DateRange::dateRangeFrom(rs.dateAt(1), rs.dateAt(2));
      i->logGuid = rs.stringAt(3);
      i->comment = rs.stringAt(4);
      i->categoryGuid = rs.stringAt(5);
      i->revision = static_cast<uint64_t>(rs.int64At(6));
      i->deleted = rs.boolAt(7);
      i->modifiedBy = rs.stringAt(8);
      i->updatedOn = static_cast<uint64_t>(rs.int64At(9));
      list.push_back(i);
    }
  }, error);
  if (!ok) list.clear();
  return list;
}

std::vector<Ref<Goal>> DAO::goalsForSync(int64_t revision, Error* error) {
  std::vector<Ref<Goal>> list;
  const bool ok = read([&](Database& db) {
    // The join gives one row per linked type, and LEFT keeps goals that have none. The bare
    // "revision" is unambiguous only as long as goal_category has no column of that name.
    ResultSet rs = db.executeQuery(
        "SELECT g.guid, g.name, g.goal_duration_type, g.goal_type, g.duration, g.alert, "
        "g.alert_sound, g.revision, g.is_deleted, gc.category_guid, g.modified_by, g.updated_on, "
        "g.order_num FROM goals g LEFT JOIN goal_category gc ON (g.guid = gc.goal_guid) WHERE "
        "g.sync_status = 1 OR revision > ?",
        {revision});
    // 9 is the position of gc.category_guid in the SELECT above; a column inserted before it moves
    // the number.
    list = gatherGoals(rs, 9, [](ResultSet& r) {
      auto g = std::make_shared<Goal>();
      g->guid = r.stringAt(0);
      g->name = r.stringAt(1);
      g->goalDurationType = r.intAt(2);
      g->goalType = r.intAt(3);
      g->duration = r.int64At(4);
      g->alert = r.boolAt(5);
      g->alertSoundFile = r.stringAt(6);
      g->revision = static_cast<uint64_t>(r.int64At(7));
      g->deleted = r.boolAt(8);
      g->modifiedBy = r.stringAt(10);
      g->updatedOn = static_cast<uint64_t>(r.int64At(11));
      g->order = static_cast<uint64_t>(r.int64At(12));  // uploaded with the goal
      return g;
    });
  }, error);
  if (!ok) list.clear();
  return list;
}

// --- Revisions and write times ---

int64_t DAO::maxCategoriesRevisionInDb(Database& db, bool&) {
  // MAX over a table without rows, or with only null revisions, is null, and an absent value
  // counts as 0. Deleted rows take part as well.
  return db.int64ForQuery("SELECT MAX(revision) FROM categories").value_or(0);
}
int64_t DAO::maxLogsRevisionInDb(Database& db, bool&) {
  return db.int64ForQuery("SELECT MAX(revision) FROM logs").value_or(0);
}
int64_t DAO::maxIntervalsRevisionInDb(Database& db, bool&) {
  return db.int64ForQuery("SELECT MAX(revision) FROM time_intervals").value_or(0);
}
int64_t DAO::maxGoalsRevisionInDb(Database& db, bool&) {
  return db.int64ForQuery("SELECT MAX(revision) FROM goals").value_or(0);
}

int64_t DAO::maxRevision(Error* error) {
  int64_t result = 0;
  const bool ok = read([&](Database& db) {
    bool rollback = false;
    // Tables at 4, 9, 7 and 0 give 9. The rollback flag is there only to fit the signatures, as a
    // read has nothing to undo.
    result = std::max({maxCategoriesRevisionInDb(db, rollback), maxLogsRevisionInDb(db, rollback),
                       maxIntervalsRevisionInDb(db, rollback), maxGoalsRevisionInDb(db, rollback)});
  }, error);
  // 0 also stands for an empty store; only the error shows that the read failed.
  return ok ? result : 0;
}

int64_t DAO::maxUpdated(Error* error) {
  int64_t result = 0;
  const bool ok = read([&](Database& db) {
    // Compares write times in seconds, not revisions. The literal zero is a floor, so the result
    // cannot be negative.
    result = std::max({db.int64ForQuery("SELECT MAX(updated_on) FROM categories").value_or(0),
                       db.int64ForQuery("SELECT MAX(updated_on) FROM logs").value_or(0),
                       db.int64ForQuery("SELECT MAX(updated_on) FROM time_intervals").value_or(0),
                       int64_t{0}});
  }, error);
  return ok ? result : 0;
}

// --- Writing a sync result ---

bool DAO::categoryExists(const std::string& guid, Database& db, bool&) {
  // Only the presence of a row counts, so a type marked as deleted is found too and is updated
  // instead of inserted a second time.
  ResultSet rs = db.executeQuery("SELECT name FROM categories WHERE guid = ?", {guid});
  return rs.next();
}
bool DAO::activityExists(const std::string& guid, Database& db, bool&) {
  ResultSet rs =
      db.executeQuery("SELECT LOWER(guid) FROM logs WHERE LOWER(guid) = ?", {lower(guid)});
  return rs.next();
}
bool DAO::intervalExists(const std::string& guid, Database& db, bool&) {
  ResultSet rs = db.executeQuery("SELECT LOWER(guid) FROM time_intervals WHERE LOWER(guid) = ?",
                                 {lower(guid)});
  return rs.next();
}
bool DAO::goalExists(const std::string& guid, Database& db, bool&) {
  ResultSet rs =
      db.executeQuery("SELECT LOWER(guid) FROM goals WHERE LOWER(guid) = ?", {lower(guid)});
  return rs.next();
}

// For a single row outside a full sync: existence is asked of the table, and without the GUID sets
// the test for a clash with other kinds does not apply.
bool DAO::syncCategory(const Ref<LogCategory>& c, Database& db, bool& rollback) {
  return syncCategory(c, true, db, rollback);
}

// True means the sync may go on, which includes a row that was left out on purpose. False means a
// failure, after which the caller must roll back, since the links may already have been deleted.
bool DAO::syncCategory(const Ref<LogCategory>& c, bool checkIfExist, Database& db, bool& rollback,
                       StoredGuids* known) {
  if (!c || !c->hasGuid()) return false;
  const std::string& guid = *c->guid;
  if (foreignGuid(known, checkIfExist, StoredGuids::Types, guid, "activity type")) return true;
  // A type deleted elsewhere leaves no goal of this device pointing at it, as a deletion made
  // here does (the goals themselves are not changed by it).
  if (c->deleted &&
      !db.executeUpdate("DELETE FROM goal_category WHERE category_guid = ?", {guid}))
    return false;
  // The archived flag is local only: a server row never changes it (and arrives unarchived).
  const auto exists = rowStored(db, checkIfExist, known, StoredGuids::Types, guid,
                                [&] { return categoryExists(guid, db, rollback); });
  // The look-up failed, so neither an update nor an insert can be chosen.
  if (!exists) return false;
  if (*exists) {
    ZLOG_INFO("Sync category: update {{guid: {}, name: {}, revision: {}}}", guid,
              c->name.value_or(""), c->revision);
    // sync_status 0 marks the row as in step with the server. is_group is not among the updated
    // columns, so a stored type keeps the value it was inserted with.
    return db.executeUpdate(
        "UPDATE categories SET name = ?, color = ?, image_guid = ?, parent_guid = ?, order_num = "
        "?, revision = ?, sync_status = ?, is_deleted = ?, updated_on = ? WHERE LOWER(guid) = ?",
        {c->name, c->color, c->imageGuid, c->parentGuid, c->order,
         static_cast<int64_t>(c->revision), 0, c->deleted, static_cast<int64_t>(c->updatedOn),
         lower(guid)});
  }
  ZLOG_INFO("Sync category: insert {{guid: {}, name: {}}}", guid, c->name.value_or(""));
  // Entered at once, so the same GUID met again later in this sync takes the UPDATE branch. If the
  // insert fails, the sets are of no more use, because the transaction is undone.
  if (known) known->add(StoredGuids::Types, guid);
  return db.executeUpdate(
      "INSERT INTO categories (guid, name, color, image_guid, is_group, parent_guid, order_num, "
      "revision, sync_status, is_deleted, is_archived, updated_on) VALUES (?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?, ?)",
      {guid, c->name, c->color, c->imageGuid, c->is_group, c->parentGuid, c->order,
       static_cast<int64_t>(c->revision), 0, c->deleted, 0, static_cast<int64_t>(c->updatedOn)});
}

bool DAO::syncActivity(const Ref<TimeLog>& log, Database& db, bool& rollback) {
  return syncActivity(log, true, db, rollback);
}

// Stores the activity and then carries its type and comment over to its intervals. It keeps the
// return rule of syncCategory: true for stored or deliberately left out, false for a failure.
bool DAO::syncActivity(const Ref<TimeLog>& log, bool checkIfExist, Database& db, bool& rollback,
                       StoredGuids* known) {
  if (!log || !log->hasGuid()) return false;
  const std::string& guid = *log->guid;
  if (foreignGuid(known, checkIfExist, StoredGuids::Activities, guid, "activity")) return true;
  const auto exists = rowStored(db, checkIfExist, known, StoredGuids::Activities, guid,
                                [&] { return activityExists(guid, db, rollback); });
  if (!exists) return false;
  bool stored;
  if (*exists) {
    ZLOG_INFO("Sync log: update {{guid: {}, category: {}, revision: {}, state: {}, deleted: {}}}",
              guid, log->categoryGuid().value_or(""), log->revision, log->state,
              static_cast<int>(log->deleted));
    // The planning columns, such as planned_duration and plan_type, are not named, so an update
    // from the server leaves their stored values alone.
    stored = db.executeUpdate(
        "UPDATE logs SET category_guid = ?, start_date = ?, state = ?, comment = ?, revision = ?, "
        "sync_status = ?, is_deleted = ?, updated_on = ? WHERE guid = ?",
        {log->categoryGuid(), log->startDate, log->state, log->comment,
         static_cast<int64_t>(log->revision), 0, log->deleted,
         static_cast<int64_t>(log->updatedOn), guid});
  } else {
    // Lets intervals and goals later in the same sync see this GUID as taken by an activity.
    if (known) known->add(StoredGuids::Activities, guid);
    stored = db.executeUpdate(
        "INSERT INTO logs (guid, category_guid, start_date, state, comment, revision, "
        "sync_status, is_deleted, updated_on) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {guid, log->categoryGuid(), log->startDate, log->state, log->comment,
         static_cast<int64_t>(log->revision), 0, log->deleted,
         static_cast<int64_t>(log->updatedOn)});
  }
  // Its intervals show its type and comment, as on the device that made them; their own sync
  // state is left alone.
  return stored &&
         db.executeUpdate(
             "UPDATE time_intervals SET comment = ?, category_guid = ? WHERE log_guid = ?",
             {log->comment, log->categoryGuid(), guid});
}

bool DAO::syncInterval(const Ref<TimeInterval>& i, Database& db, bool& rollback) {
  return syncInterval(i, true, db, rollback);
}

// Settles three things before writing: whether the row exists, whether its ends are in order, and
// which type and comment it takes. Activities must be stored before it is called, or the interval
// cannot pick up its activity's values.
bool DAO::syncInterval(const Ref<TimeInterval>& i, bool checkIfExist, Database& db,
                       bool& rollback, StoredGuids* known) {
  if (!i || !i->hasGuid()) return false;
  if (foreignGuid(known, checkIfExist, StoredGuids::Intervals, *i->guid, "interval")) return true;
  std::optional<Date> from, to;
  if (i->range) {
    from = i->range->fromDate();
    to = i->range->toDate();
  }
  const auto exists = rowStored(db, checkIfExist, known, StoredGuids::Intervals, *i->guid,
                                [&] { return intervalExists(*i->guid, db, rollback); });
  if (!exists) return false;
  // A stretch an earlier build closed just before its start (here or on another device) is
  // stored as zero length and sent back, so every device holds the repair.
  int64_t syncStatus = 0;
  int64_t updatedOn = static_cast<int64_t>(i->updatedOn);
  // A running interval with no end, or a deleted one, has nothing to repair. Both numbers then
  // stay 0, and the backwards test compares 0 with 0 and is false.
  const bool bothEnds = from && to && !i->deleted;
  const double start = bothEnds ? from->timeIntervalSince1970() : 0;
  const double finish = bothEnds ? to->timeIntervalSince1970() : 0;
  const bool backwards = finish < start;
  const bool repairable = isRepairableBackwards(start, finish);
  if (backwards && !repairable) {
    // Not the race's: no backup could hold it, so it is not stored.
    ZLOG_WARN("Interval {} of activity {} from the server ends {:.2f} s before it starts; "
              "not stored",
              *i->guid, i->logGuid.value_or(""), start - finish);
    // True and not false: one unusable interval is skipped, while the rest of the sync is still
    // stored.
    return true;
  }
  if (repairable) {
    ZLOG_WARN("Interval {} of activity {} from the server ended {:.2f} s before it started; "
              "stored as zero length",
              *i->guid, i->logGuid.value_or(""), start - finish);
    // A repairable interval from 1000 to 999.5 is stored as 1000 to 1000. Both ends and both
    // minute values below are taken after this line, so they agree.
    to = from;
    syncStatus = 1;
    // The larger time is used so that the row does not look older than the server's copy when this
    // device's clock is behind: 1700 from the server and 1650 here give 1700.
    updatedOn = std::max(updatedOn, Clock::now().seconds());
  }
  // The server's interval keeps the type it had when it was uploaded and never holds a comment:
  // when its activity is here (activities are stored first), the interval takes the activity's.
  std::string type = i->categoryGuid.value_or("");
  std::optional<std::string> comment = i->comment;
  bool fromActivity = false;
  {
    // No row means the activity is not stored, which is allowed; a failed query must not be taken
    // for that, or the interval would silently keep the server's type.
    const uint64_t failuresBefore = db.failureCount();
    ResultSet rs =
        db.executeQuery("SELECT category_guid, comment FROM logs WHERE guid = ?", {i->logGuid});
    if (rs.next()) {
      fromActivity = true;
      // An activity without a type does not wipe the one the interval brought with it.
      if (auto activityType = rs.stringAt(0); activityType && !activityType->empty())
        type = *activityType;
      // Taken even when it is null, so a comment removed from the activity disappears from the
      // interval too.
      comment = rs.stringAt(1);
    }
    if (db.failureCount() != failuresBefore) return false;
  }
  if (*exists) {
    // The CASE writes the comment only when it came from the stored activity. Otherwise the column
    // keeps its value, because the server's interval has no comment to offer and would blank it.
    return db.executeUpdate(
        "UPDATE time_intervals SET start = ?, finish = ?, start_m = ?, finish_m = ?,  log_guid = "
        "?, category_guid = ?, comment = CASE WHEN ? THEN ? ELSE comment END, revision = ?, "
        "sync_status = ?, is_deleted = ?, updated_on = ? WHERE guid = ?",
        {from, to, minuteValue(from), minuteValue(to), i->logGuid, type, fromActivity, comment,
         static_cast<int64_t>(i->revision), syncStatus, i->deleted, updatedOn, i->guid});
  }
  if (known) known->add(StoredGuids::Intervals, *i->guid);
  return db.executeUpdate(
      "INSERT INTO time_intervals (guid, start, finish, start_m, finish_m, log_guid, "
      "category_guid, comment, revision, sync_status, is_deleted, updated_on) VALUES (?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?)",
      {i->guid, from, to, minuteValue(from), minuteValue(to), i->logGuid, type, comment,
       static_cast<int64_t>(i->revision), syncStatus, i->deleted, updatedOn});
}

bool DAO::insertGoalLinks(const Ref<Goal>& goal, Database& db) {
  // Links are always written anew, each type once, and never to a type stored as deleted: a
  // goal edited on a device that had not yet heard of the deletion brings its old links along.
  if (!db.executeUpdate("DELETE FROM goal_category WHERE goal_guid = ?", {goal->guid}))
    return false;
  // The old links are gone by now, so a goal without types ends with none.
  if (!goal->categories) return true;
  std::set<std::string> seen;
  for (const auto& type : *goal->categories) {
    // insert() reports whether the type is new to the set; a repeated one is passed over before
    // any query is made.
    if (!seen.insert(type).second) continue;
    const uint64_t failuresBefore = db.failureCount();
    // Only a row marked as deleted blocks a link; a type that is not stored at all does not. Types
    // x, x and y, with y deleted, leave a single link to x.
    ResultSet deleted =
        db.executeQuery("SELECT 1 FROM categories WHERE guid = ? AND is_deleted = 1", {type});
    const bool gone = deleted.next();
    // Closed before the insert, so no query is left open while the links are written.
    deleted.close();
    if (db.failureCount() != failuresBefore) return false;
    if (gone) continue;
    if (!db.executeUpdate("INSERT INTO goal_category (goal_guid, category_guid) VALUES (?, ?)",
                          {goal->guid, type}))
      return false;
  }
  return true;
}

bool DAO::syncGoal(const Ref<Goal>& goal, Database& db, bool& rollback) {
  return syncGoal(goal, true, db, rollback);
}

// Writes the goal's row and its links together. False can come after part of the work is done, so
// the caller has to roll back.
bool DAO::syncGoal(const Ref<Goal>& goal, bool checkIfExist, Database& db, bool& rollback,
                   StoredGuids* known) {
  if (!goal || !goal->hasGuid()) return false;
  const std::string& guid = *goal->guid;
  if (foreignGuid(known, checkIfExist, StoredGuids::Goals, guid, "goal")) return true;
  const std::string sound = knownSound(goal->alertSoundFile);
  const auto exists = rowStored(db, checkIfExist, known, StoredGuids::Goals, guid,
                                [&] { return goalExists(guid, db, rollback); });
  if (!exists) return false;
  if (*exists) {
    // The goal's row already exists here, so its links can be replaced before the row is updated.
    if (!insertGoalLinks(goal, db)) return false;
    ZLOG_INFO("Sync goal: update {{guid: {}, name: {}, revision: {}}}", guid,
              goal->name.value_or(""), goal->revision);
    return db.executeUpdate(
        "UPDATE goals SET name = ?, goal_duration_type = ?, goal_type = ?, duration = ?, alert = "
        "?,  revision = ?, sync_status = ?, is_deleted = ?, updated_on = ?, order_num = ?, "
        "alert_sound = ? WHERE guid = ?",
        {goal->name, goal->goalDurationType, goal->goalType, goal->duration, goal->alert,
         static_cast<int64_t>(goal->revision), 0, goal->deleted,
         static_cast<int64_t>(goal->updatedOn), goal->order, sound, guid});
  }
  ZLOG_INFO("Sync goal: insert {{guid: {}, name: {}, revision: {}}}", guid, goal->name.value_or(""),
            goal->revision);
  if (known) known->add(StoredGuids::Goals, guid);
  // The goal is inserted before its links because goal_category refers to goals(guid); && keeps
  // links from being written for a goal that could not be stored.
  return db.executeUpdate(
             "INSERT INTO goals (guid, name, goal_duration_type, goal_type, duration, alert, "
             "revision, sync_status, is_deleted, updated_on, order_num, alert_sound) VALUES (?, "
             "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {guid, goal->name, goal->goalDurationType, goal->goalType, goal->duration, goal->alert,
              static_cast<int64_t>(goal->revision), 0, goal->deleted,
              static_cast<int64_t>(goal->updatedOn), goal->order, sound}) &&
         insertGoalLinks(goal, db);
}

// Rows in the lists named OnServer are taken as stored here already and get syncRevision as their
// revision. Rows in the lists named OnClient may be new, so their existence is checked, and they
// keep the revision they came with.
bool DAO::syncTypesToUpdateOnServer(const std::vector<Ref<LogCategory>>& typesOnServer,
                                    const std::vector<Ref<LogCategory>>& typesOnClient,
                                    const std::vector<Ref<TimeLog>>& activitiesOnServer,
                                    const std::vector<Ref<TimeLog>>& activitiesOnClient,
                                    const std::vector<Ref<TimeInterval>>& intervalsOnServer,
                                    const std::vector<Ref<TimeInterval>>& intervalsOnClient,
                                    const std::vector<Ref<Goal>>& goalsOnServer,
                                    const std::vector<Ref<Goal>>& goalsOnClient, bool deleteAllData,
                                    int64_t syncRevision) {
  bool ok = write("Writing the sync result", [&](Database& db, bool& rollback) {
    bool failed = false;
    // Does not end the loops: later rows are still tried and their failures logged as well, but
    // the flag makes the whole transaction roll back, so none of the rows written remain.
    auto fail = [&](const std::string& message) {
      ZLOG_INFO("{}", message);
      rollback = true;
      failed = true;
    };
    if (deleteAllData) {
      ZLOG_INFO("Deleting old data");
      if (!deleteAll(db, rollback)) fail("Rolling back transaction because of the delete");
    }
    // Read after the delete-all, so that a replacement inserts every row without looking.
    StoredGuids known;
    // Skipped when the delete has failed, since the result is thrown away in any case.
    if (!failed && !known.read(db)) fail("Rolling back transaction: the stored GUIDs could not be read");
    const auto revision = static_cast<uint64_t>(syncRevision);
    for (const auto& c : typesOnServer) {
      // The number is set on the caller's own object, so it stays there whether or not the
      // transaction commits.
      if (c) c->revision = revision;
      if (!syncCategory(c, false, db, rollback, &known))
        fail("Rolling back transaction because of category: " + (c ? c->name.value_or("") : ""));
    }
    // Types come first: insertGoalLinks asks later whether a type is deleted, and has to see the
    // state this sync brings.
    for (const auto& c : typesOnClient)
      if (!syncCategory(c, true, db, rollback, &known))
        fail("Rolling back transaction because of category: " + (c ? c->name.value_or("") : ""));
    for (const auto& l : activitiesOnServer) {
      if (l) l->revision = revision;
      if (!syncActivity(l, false, db, rollback, &known))
        fail("Rolling back transaction because of activity: " + (l ? l->guid.value_or("") : ""));
    }
    for (const auto& l : activitiesOnClient)
      if (!syncActivity(l, true, db, rollback, &known))
        fail("Rolling back transaction because of activity: " + (l ? l->guid.value_or("") : ""));
    // Must follow both activity lists, because each interval reads its type and comment from the
    // stored activity.
    for (const auto& i : intervalsOnServer) {
      if (i) i->revision = revision;
      if (!syncInterval(i, false, db, rollback, &known))
        fail("Rolling back transaction because of interval: " + (i ? i->guid.value_or("") : ""));
    }
    for (const auto& i : intervalsOnClient)
      if (!syncInterval(i, true, db, rollback, &known))
        fail("Rolling back transaction because of interval: " + (i ? i->guid.value_or("") : ""));
    // Goals come last, when deletions of types are already stored, so no link is made to a type
    // this very sync has removed.
    for (const auto& g : goalsOnServer) {
      if (g) g->revision = revision;
      if (!syncGoal(g, false, db, rollback, &known))
        fail("Rolling back transaction because of goal: " + (g ? g->guid.value_or("") : ""));
    }
    for (const auto& g : goalsOnClient)
      if (!syncGoal(g, true, db, rollback, &known))
        fail("Rolling back transaction because of goal: " + (g ? g->guid.value_or("") : ""));
    return !failed;
  });
  // After the transaction, so that the bridge may read the new data.
  if (deleteAllData && watchSyncReset_) watchSyncReset_->resetLastSync();
  return ok;
}

bool DAO::updateActivitiesAndIntervalsRevision(int64_t revision, int64_t snapshotUpdatedOn,
                                               const std::vector<std::string>& sentActivityGuids,
                                               const std::vector<std::string>& sentIntervalGuids) {
  return write("Marking activities in step", [&](Database& db, bool&) {
    // The condition on updated_on protects edits made while the upload was under way. With a
    // snapshot time of 500, a row last written at 480 is marked as in step; one edited at 520
    // matches nothing, keeps sync_status 1 and goes out with the next sync. Matching no row is not
    // a failure.
    for (const auto& guid : sentActivityGuids)
      if (!db.executeUpdate(
              "UPDATE logs SET sync_status = 0, revision = ? WHERE guid = ? AND updated_on <= ?",
              {revision, guid, snapshotUpdatedOn}))
        return false;
    // Intervals carry their own write time, so one may stay pending while its activity is marked,
    // and the other way round.
    for (const auto& guid : sentIntervalGuids)
      if (!db.executeUpdate(
              "UPDATE time_intervals SET sync_status = 0, revision = ? WHERE guid = ? AND "
              "updated_on <= ?",
              {revision, guid, snapshotUpdatedOn}))
        return false;
    return true;
  });
}

bool DAO::unsync() {
  bool ok = write("Unsync", [&](Database& db, bool&) {
    // Puts all rows back to the state of never having been sent: each is marked as changed, with
    // revision 0, so the next read for sync returns everything, deleted rows included. The four
    // updates share one write, so the tables cannot end up half reset.
    for (const char* sql : {"UPDATE time_intervals SET sync_status=1, revision=0, modified_by=?",
                            "UPDATE logs SET sync_status=1, revision=0, modified_by=?",
                            "UPDATE categories SET sync_status=1, revision=0, modified_by=?",
                            "UPDATE goals SET sync_status=1, revision=0, modified_by=?"})
      if (!db.executeUpdate(sql, {""})) return false;
    return true;
  });
  if (!ok) ZLOG_ERROR("Could not unsync");
  return ok;
}

// --- Goals ---

std::vector<Ref<Goal>> DAO::goals() {
  std::vector<Ref<Goal>> list;
  read([&](Database& db) {
    // Deleted goals are left out here, unlike in goalsForSync, which has to report them.
    ResultSet rs = db.executeQuery(
        "SELECT g.guid, g.name, g.goal_duration_type, g.goal_type, g.duration, g.alert, "
        "g.alert_sound, g.order_num, gc.category_guid FROM goals g LEFT JOIN goal_category gc ON "
        "(g.guid = gc.goal_guid) WHERE g.is_deleted = 0");
    // 8 is the position of gc.category_guid in this SELECT; it differs from the one in
    // goalsForSync because fewer columns are read.
    list = gatherGoals(rs, 8, [](ResultSet& r) {
      auto g = std::make_shared<Goal>();
      g->guid = r.stringAt(0);
      g->name = r.stringAt(1);
      g->goalDurationType = r.intAt(2);
      g->goalType = r.intAt(3);
      g->duration = r.int64At(4);
      g->alert = r.boolAt(5);
      g->alertSoundFile = r.stringAt(6);
      g->order = static_cast<uint64_t>(r.int64At(7));
      return g;
    });
  });
  // Sorted here because the query sets no order. The stable sort keeps goals with the same order
  // value as they were read: order values 2, 0, 0 put the two zeros first, in their original
  // sequence.
  std::stable_sort(list.begin(), list.end(),
                   [](const Ref<Goal>& a, const Ref<Goal>& b) { return a->order < b->order; });
  return list;
}

bool DAO::saveGoal(const Ref<Goal>& goal) {
  if (!goal || !goal->hasGuid()) return false;
  return write("Saving goal", [&](Database& db, bool&) {
    // A plain INSERT, so a GUID that is already stored fails on the primary key; changes to an
    // existing goal go through updateGoal. The literal 1 is sync_status, which marks the goal for
    // upload, and revision takes its default 0. If the links fail, the goal is not kept either.
    return db.executeUpdate(
               "INSERT INTO goals (guid, name, goal_duration_type, goal_type, duration, alert, "
               "alert_sound, order_num, sync_status, is_deleted, modified_by, updated_on) VALUES "
               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {goal->guid, goal->name, goal->goalDurationType, goal->goalType, goal->duration,
                goal->alert, goal->alertSoundFile, goal->order, 1, false, goal->modifiedBy,
                now()}) &&
           insertGoalLinks(goal, db);
  });
}

bool DAO::updateGoal(const Ref<Goal>& goal) {
  if (!goal || !goal->hasGuid()) return false;
  // Carried out of the transaction, so that a missing goal can be logged apart from a database
  // error; the caller gets false in both cases.
  bool notFound = false;
  bool ok = write("Updating goal", [&](Database& db, bool&) {
    // A goal removed meanwhile (for example by a sync) stays removed.
    if (db.int64ForQuery("SELECT COUNT(*) FROM goals WHERE guid = ? AND is_deleted = 0",
                         {goal->guid})
            .value_or(0) == 0) {
      notFound = true;
      return false;
    }
    // Links and row change in one write, so readers do not see new types with old values. The
    // revision is left as it is; sync_status 1 alone marks the goal for the next upload.
    return insertGoalLinks(goal, db) &&
           db.executeUpdate(
               "UPDATE goals SET name=?, goal_duration_type=?, goal_type = ?, duration=?, "
               "alert=?, alert_sound=?, order_num=?, sync_status=1, modified_by=?, updated_on=? "
               "WHERE guid=?",
               {goal->name, goal->goalDurationType, goal->goalType, goal->duration, goal->alert,
                goal->alertSoundFile, goal->order, goal->modifiedBy, now(), goal->guid});
  });
  if (notFound) ZLOG_ERROR("Goal {} not found; not updated", *goal->guid);
  return ok;
}

bool DAO::removeGoal(const Ref<Goal>& goal) {
  if (!goal || !goal->hasGuid()) return false;
  return write("Removing goal", [&](Database& db, bool&) {
    // The row is only marked, not deleted, because goalsForSync must still find it to pass the
    // deletion on. Its links stay in goal_category, and goals() hides the goal through is_deleted.
    return db.executeUpdate(
        "UPDATE goals SET is_deleted=1, sync_status=1, modified_by=?, updated_on=? WHERE guid=?",
        {goal->modifiedBy, now(), goal->guid});
  });
}

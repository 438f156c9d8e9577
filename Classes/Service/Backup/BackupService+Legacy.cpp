// Legacy backups: property lists of an earlier generation of the product, restored only.

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/InputRange.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/Backup/BackupService.h"
#include "Classes/Service/DAO.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"
#include "platform/sqlite/DatabaseQueue.h"

namespace {

constexpr int64_t kLastIconNumber = 227;  // higher numbers name icons that no longer exist

// Accepts integers, reals and booleans only. A number stored as a string counts as absent, and
// each caller decides whether that is an error or a default.
std::optional<int64_t> number(const Value& v) {
  if (v.isInteger() || v.isReal() || v.isBool()) return v.asInteger();
  return std::nullopt;
}

// Entries name their parents by file id, and a parent may come later in the array, so the links
// stay as text until every entry has been read.
struct LegacyEntry {
  Ref<LogCategory> item;
  std::string temporaryGuid;            // the decimal "catId"
  std::optional<std::string> parentId;  // the decimal "category_group_id" when not 0
};

// One entry of "Categories", or empty with *problem naming the rule it breaks.
std::optional<LegacyEntry> categoryFromOldBackup(const Value& entry, size_t index,
                                                 std::string* problem) {
  const std::string which = LocalizedString("Activity type") + " " + std::to_string(index + 1);
  // Fills *problem and yields the empty result in one step, so each rule below can be a single
  // return.
  auto broken = [&](const char* rule) {
    *problem = which + ": " + LocalizedString(rule);
    return std::nullopt;
  };
  if (!entry.isDictionary()) return broken("not a dictionary");
  const std::optional<int64_t> catId = number(entry["catId"]);
  if (!catId) return broken("\"catId\" is missing");
  if (*catId < 1) return broken("\"catId\" is below 1");
  if (!entry["name"].isString()) return broken("\"name\" is missing");
  const std::string name = entry["name"].asString();
  if (name.empty()) return broken("\"name\" is empty");
  // A missing "picId" becomes 0 and is refused by the same rule as a value below 1.
  const int64_t picId = number(entry["picId"]).value_or(0);
  if (picId < 1) return broken("\"picId\" is below 1");
  int64_t rgb[3];
  const char* keys[3] = {"red", "green", "blue"};
  for (int i = 0; i < 3; ++i) {
    const std::optional<int64_t> component = number(entry[keys[i]]);
    if (!component) return broken("a colour component is missing");
    if (*component < 0 || *component > 255) return broken("a colour component is out of range");
    rgb[i] = *component;
  }

  LegacyEntry result;
  // The class chosen here fixes kind(), which the later casts to CategoryGroup rely on. Without
  // "is_group" the entry is a plain type.
  result.item = number(entry["is_group"]).value_or(0) != 0 ? std::make_shared<CategoryGroup>()
                                                           : std::make_shared<LogCategory>();
  result.item->name = name;
  // Packs the parts as 0xRRGGBB: red 255, green 128, blue 0 gives 16711680 + 32768 + 0 = 0xFF8000.
  // The range check above keeps one component from spilling into the next.
  result.item->color = static_cast<uint64_t>(rgb[0] * 65536 + rgb[1] * 256 + rgb[2]);
  // 227 gives "cat_227", while 228 falls back to "cat_1".
  result.item->imageGuid =
      picId > kLastIconNumber ? std::string("cat_1") : "cat_" + std::to_string(picId);
  // A missing or negative order leaves the model's default; cast to unsigned, -1 would become a
  // huge position.
  if (std::optional<int64_t> order = number(entry["cat_order"]); order && *order >= 0)
    result.item->order = static_cast<uint64_t>(*order);
  result.temporaryGuid = std::to_string(*catId);
  // A missing or zero parent means top level. A negative one is kept as text but matches no entry,
  // because every accepted "catId" is at least 1.
  if (std::optional<int64_t> parent = number(entry["category_group_id"]); parent && *parent != 0)
    result.parentId = std::to_string(*parent);
  return result;
}

// The "catId" of an activity as the decimal text its type was mapped under.
std::optional<std::string> typeIdText(const Value& v) {
  // Text is taken as it stands, so "7" finds the type with id 7 but "07" does not.
  if (v.isString()) return v.asString();
  if (std::optional<int64_t> n = number(v)) return std::to_string(*n);
  return std::nullopt;
}

// Counts the levels below an item: 0 for a plain type or an empty group, 2 for a group holding a
// group that holds a type. The limit stops the recursion; a caller passing the allowed depth plus
// one still gets a result above the allowed depth when the tree is too deep.
int depthOf(const Ref<LogCategory>& item, int limit) {
  if (limit < 0 || !item || item->kind() != ModelKind::CategoryGroup) return 0;
  int deepest = 0;
  for (const auto& child : static_cast<const CategoryGroup&>(*item).children)
    deepest = std::max(deepest, 1 + depthOf(child, limit - 1));
  return deepest;
}

}  // namespace

// Builds and checks the whole type tree and activity list in memory, then replaces the stored data
// in a single transaction. A refusal before that transaction leaves the database untouched, and
// one inside it rolls the deletion back as well.
bool BackupService::restoreOldBackupFromPath(const std::string& path, Error* error) {
  std::string data;
  if (!readBackupFile(path, &data, error)) return false;
  // Property lists never declare entities; one that does is refused before it is parsed.
  if (data.find("<!ENTITY") != std::string::npos)
    return restoreFailed(error,
                         LocalizedString("The file declares XML entities; backups never do"));
  Value plist;
  if (!PropertyList::readXML(data, &plist))
    return restoreFailed(error, LocalizedString("The file is not a readable backup"));
  if (!plist.isDictionary() || !plist["Categories"].isArray())
    return restoreFailed(error, LocalizedString("The file holds no activity types"));

  // Types: every rule is checked before anything is deleted.
  std::vector<LegacyEntry> entries;
  // Maps a file id to an index in entries, not to a pointer, because the vector may move its
  // elements as it grows. Parents and activities are both looked up through it.
  std::unordered_map<std::string, size_t> byTemporaryGuid;
  const Value::Array& categories = plist["Categories"].asArray();
  for (size_t i = 0; i < categories.size(); ++i) {
    std::string problem;
    std::optional<LegacyEntry> entry = categoryFromOldBackup(categories[i], i, &problem);
    if (!entry) return restoreFailed(error, problem);
    // entries.size() is the index this entry is about to get, so the id must be mapped before the
    // push_back below.
    if (!byTemporaryGuid.emplace(entry->temporaryGuid, entries.size()).second)
      return restoreFailed(
          error, LocalizedString("Two activity types share the id") + " " + entry->temporaryGuid);
    // File ids only link records within the file; the stored type gets a new GUID, which its
    // activities take over further down.
    entry->item->guid = generateGUID();
    entries.push_back(std::move(*entry));
  }
  // Groups whose parents lead back to themselves never reach the top: the file is refused rather
  // than restored without them.
  {
    std::vector<uint8_t> state(entries.size(), 0);  // 0 unseen, 1 on the current chain, 2 done
    for (size_t first = 0; first < entries.size(); ++first) {
      std::vector<size_t> chain;
      size_t at = first;
      // Follows parents upward until the top, an unknown parent or an entry already done. Done
      // entries are not walked again, so the work stays linear in the number of entries.
      while (state[at] == 0) {
        state[at] = 1;
        chain.push_back(at);
        if (!entries[at].parentId) break;
        auto parent = byTemporaryGuid.find(*entries[at].parentId);
        if (parent == byTemporaryGuid.end()) break;
        at = parent->second;
        // Meeting an entry of the current chain closes a loop. With parents A to B, B to C and C
        // to B, the chain is A, B, C and the walk returns to B; the message lists B and C, not A,
        // which only leads into the loop.
        if (state[at] == 1) {
          std::string ids;
          for (auto it = std::find(chain.begin(), chain.end(), at); it != chain.end(); ++it)
            ids += (ids.empty() ? "" : ", ") + entries[*it].temporaryGuid;
          return restoreFailed(error,
                               LocalizedString("Activity type groups hold each other in a loop") +
                                   " (" + ids + ")");
        }
      }
      // Marked done only after the walk ends, so a later chain that joins this one is not mistaken
      // for a loop.
      for (size_t i : chain) state[i] = 2;
    }
  }
  std::vector<Ref<LogCategory>> topLevel;
  for (const auto& entry : entries) {
    if (!entry.parentId) {
      topLevel.push_back(entry.item);
      continue;
    }
    auto parent = byTemporaryGuid.find(*entry.parentId);
    if (parent == byTemporaryGuid.end()) continue;  // its group is not in the file: dropped
    const Ref<LogCategory>& group = entries[parent->second].item;
    // Must come before the cast below, which is valid only for a real CategoryGroup.
    if (group->kind() != ModelKind::CategoryGroup)
      return restoreFailed(error, LocalizedString("An activity type is placed in a type that is "
                                                  "not a group") +
                                      " (" + entry.temporaryGuid + ")");
    // The tree shares its objects with entries, so a GUID read through either one is the same.
    // Children keep the order of the file.
    static_cast<CategoryGroup&>(*group).children.push_back(entry.item);
  }
  for (const auto& item : topLevel)
    if (depthOf(item, kMaxGroupDepth + 1) > kMaxGroupDepth)
      return restoreFailed(error, LocalizedString("Groups are nested too deeply"));
  // The types that are restored: the top-level entries and everything below them. A dropped
  // entry's GUID names nothing afterwards, so no activity may keep it.
  std::unordered_set<const LogCategory*> restored;
  // Walks the tree with an explicit stack. It ends because loops were refused above.
  for (std::vector<Ref<LogCategory>> pending = topLevel; !pending.empty();) {
    Ref<LogCategory> item = std::move(pending.back());
    pending.pop_back();
    restored.insert(item.get());
    if (item->kind() == ModelKind::CategoryGroup)
      for (const auto& child : static_cast<const CategoryGroup&>(*item).children)
        pending.push_back(child);
  }

  // Activities: also checked in full before anything is deleted.
  std::vector<Ref<TimeLog>> logs;
  // A missing or non-array "Logs" means a backup without activities, not an error.
  const Value& logEntries = plist["Logs"];
  const Value::Array empty;
  for (const Value& entry : logEntries.isArray() ? logEntries.asArray() : empty) {
    // Each pass either adds one activity or returns, so logs.size() + 1 is the entry's position in
    // the file, counted from 1.
    const std::string which =
        LocalizedString("Activity") + " " + std::to_string(logs.size() + 1) + ": ";
    std::optional<int64_t> start, end;
    std::optional<std::string> typeId;
    // An entry that is not a dictionary leaves all three values absent, and the check below
    // refuses it before reading "comment".
    if (entry.isDictionary()) {
      start = number(entry["startDate"]);
      end = number(entry["endDate"]);
      typeId = typeIdText(entry["catId"]);
    }
    if (!start || !end || !typeId || !entry["comment"].isString())
      return restoreFailed(error, which + LocalizedString("a required value is missing"));
    // An end of 0 marks a running activity and must not be taken for an end before the start. The
    // repair has to precede the order check below, which would refuse the activity.
    if (*end != 0 && DAO::isRepairableBackwards(static_cast<double>(*start),
                                                static_cast<double>(*end))) {
      ZLOG_WARN("Restore: activity {} ended {} s before it started; stored as zero length",
                logs.size() + 1, *start - *end);
      end = start;
    }
    if (!InputRange::isBackupTime(*start) || !InputRange::isBackupTime(*end) || (*end != 0 && *end < *start))
      return restoreFailed(error, which + LocalizedString("its times are not valid"));

    auto log = std::make_shared<TimeLog>();
    log->guid = generateGUID();
    // No restored type: the activity goes to the database without one, as the file gives it.
    auto type = byTemporaryGuid.find(*typeId);
    if (type != byTemporaryGuid.end() && restored.count(entries[type->second].item.get()))
      log->setCategoryGuid(entries[type->second].item->guid);
    log->comment = entry["comment"].asString();
    // A finished activity carries its times in one interval; a running one has only startDate and
    // no interval.
    if (*end != 0) {
      log->state = ActivityState::kStopped;
      auto interval = std::make_shared<TimeInterval>();
      interval->logGuid = log->guid;
      interval->range = DateRange::dateRangeFrom(Date(static_cast<double>(*start)),
                                                 Date(static_cast<double>(*end)));
      log->timeIntervals.push_back(interval);
    } else {
      // Still running when the backup was made.
      log->state = ActivityState::kRunning;
      log->startDate = Date(static_cast<double>(*start));
    }
    logs.push_back(log);
  }

  if (!dao_ || !dao_->dbQueue())
    return restoreFailed(error, LocalizedString("The database is not available"));
  // failure holds what the steps inside the transaction report, transactionError what the queue
  // itself reports.
  Error failure;
  Error transactionError;
  bool failed = false;
  const bool committed = dao_->dbQueue()->inTransaction(
      [&](Database& db, bool& rollback) {
        if (!dao_->deleteActivitiesAndTypes(db, rollback)) {
          restoreFailed(&failure, LocalizedString("The old data could not be removed"));
          failed = rollback = true;
          return;
        }
        // Types go in before the activities that refer to their GUIDs. The loops go on after a
        // failure, so the error kept is that of the last failed save.
        for (const auto& item : topLevel) {
          if (!saveCategoryOrGroup(item, db, rollback, 0)) {
            failure = Error{"", kErrorCannotSave, LocalizedString("Cannot save category"), ""};
            failed = rollback = true;
          }
        }
        for (size_t i = 0; i < logs.size(); ++i) {
          const Ref<TimeLog>& log = logs[i];
          if (!dao_->saveLog(log, db, rollback)) {
            // An activity without a type is refused by the database (every activity has one).
            if (!log->categoryGuid())
              restoreFailed(&failure, LocalizedString("Activity") + " " + std::to_string(i + 1) +
                                          ": " +
                                          LocalizedString("its activity type is not restored, "
                                                          "and an activity needs one"));
            else
              failure = Error{"", kErrorCannotSave, LocalizedString("Cannot save time log"), ""};
            failed = rollback = true;
          }
        }
        // A DAO call may set rollback while returning true; this records that case as failed too.
        if (rollback) failed = true;
      },
      &transactionError);
  if (!committed) {
    // failed can be set with no description, when only rollback was raised; the message then comes
    // from the transaction or the general text below.
    if (failed && !failure.description.empty()) return setError(error, failure);
    return restoreFailed(error,
                         transactionError.description.empty()
                             ? LocalizedString("The database refused the restore")
                             : transactionError.description + " " + transactionError.failureReason);
  }
  // Runs only once the new data is committed.
  didRestore();
  return true;
}

// Saves an item and then everything below it, parents first. Top-level items start at depth 0; a
// null item or one below kMaxGroupDepth returns false, and the caller then rolls back.
bool BackupService::saveCategoryOrGroup(const Ref<LogCategory>& item, Database& db, bool& rollback,
                                        int depth) {
  if (!item || depth > kMaxGroupDepth) return false;
  // Saving a group also points each child's parent at the group's new GUID.
  if (!dao_->saveCategory(item, db, rollback)) return false;
  if (item->kind() != ModelKind::CategoryGroup) return true;
  for (const auto& child : static_cast<const CategoryGroup&>(*item).children)
    if (!saveCategoryOrGroup(child, db, rollback, depth + 1)) return false;
  return true;
}

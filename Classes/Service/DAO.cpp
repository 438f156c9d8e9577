/*
 * Reads and writes activity types and their groups in an SQLite database. Public calls run their
 * statements through write() or read(), which check that the database is open, run the block
 * inside a transaction on the queue and turn failures into the DAO's own errors. Overloads taking
 * a Database run inside a transaction the caller already holds, so a group and its children are
 * stored or rolled back together. A write block signals failure by returning false. Removing a
 * type flags its row as deleted, so queries choose whether to filter on is_deleted.
 */
#include "Classes/Service/DAO.h"

#include <algorithm>
#include <set>

#include "Classes/Service/WatchSyncReset.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/DatabaseQueue.h"

namespace {
int64_t now() { return Clock::now().seconds(); }

// Guards the recursive write of nested groups against a group that (through sync) contains
// itself.
thread_local int gGroupDepth = 0;
// The outermost updateCategory call runs at depth 0, so 64 nested levels (0 to 63) pass and the
// next is refused. A group containing itself ends there, and the refusal rolls back the whole
// transaction.
constexpr int kMaxGroupDepth = 64;
}  // namespace

// The outcome of open() is not checked here; read() and write() test isReady() on each call and
// report openError_ if one was kept.
DAO::DAO(const std::string& path) : path_(path) { open(); }

DAO::~DAO() = default;

namespace {
// The DAO's error for a failure the database reported with `cause`.
Error daoError(const Error& cause, const char* description) {
  // Busy gets its own code, so a caller can tell a condition worth retrying from a failed
  // statement.
  if (Database::isBusyCode(static_cast<int>(cause.code)))
    return Error{DAO::kErrorDomain, DAO::kErrorBusy, "The data is busy",
                 "Another program is changing the data; try again in a moment"};
  return Error{DAO::kErrorDomain, DAO::kErrorStatement, description, cause.failureReason};
}
}  // namespace

// Runs the block in one transaction and sorts the outcome three ways. False without a failed
// statement is a refusal, false after a failed statement reports that statement, and a transaction
// that did not begin or commit reports the queue's error. Whenever the block returns false,
// everything it wrote is rolled back.
bool DAO::write(const char* what, const std::function<bool(Database& db, bool& rollback)>& block,
                Error* error) {
  if (!isReady()) {
    ZLOG_ERROR("{} refused: the database is not open", what);
    if (openError_) return setError(error, *openError_);
    return setError(error, Error{kErrorDomain, kErrorNotOpened, "Could not open the database", ""});
  }
  bool ok = false, ran = false;
  std::string reason;
  int code = 0;
  Error cause;
  bool committed = dbQueue_->inTransaction(
      [&](Database& db, bool& rollback) {
        // The count is compared after the block because the last error message alone could stem
        // from an earlier, unrelated statement.
        const uint64_t failuresBefore = db.failureCount();
        ran = true;
        ok = block(db, rollback);
        if (!ok) {
          if (db.failureCount() != failuresBefore) {
            reason = db.lastErrorMessage();
            code = db.lastFailureCode();
          }
          // Set here so that a block only has to return false; it need not touch the flag itself.
          rollback = true;
        }
      },
      &cause);
  // Without the test on ran, a transaction that never started would look like a refusal, since ok
  // and code keep their initial values then too.
  if (ran && !ok && code == 0) {
    // The block decided against writing (its own line says why): a refusal, not a failure.
    ZLOG_INFO("{} refused; nothing was written", what);
    return setError(error, Error{kErrorDomain, kErrorStatement, "The change could not be stored",
                                 "refused"});
  }
  if (!ok || !committed) {
    // The block's own failing statement says most; else whatever ended the transaction.
    const bool blockFailed = !ok && code != 0;
    const std::string why = blockFailed ? reason : cause.failureReason;
    ZLOG_ERROR("{} failed and was rolled back: {}", what, why);
    // Both sources are put into one Error first, so daoError recognises a busy code whether a
    // statement or the transaction itself met it.
    return setError(error, daoError(Error{kErrorDomain, blockFailed ? code : cause.code, "", why},
                                    "The change could not be stored"));
  }
  return true;
}

bool DAO::read(const std::function<void(Database& db)>& block, Error* error) {
  if (!isReady()) {
    if (openError_) return setError(error, *openError_);
    return setError(error, Error{kErrorDomain, kErrorNotOpened, "Could not open the database", ""});
  }
  Error cause;
  if (dbQueue_->inReadTransaction(block, &cause)) return true;
  ZLOG_ERROR("Reading the database failed: {}", cause.failureReason);
  return setError(error, daoError(cause, "The data could not be read"));
}

// --- Activity types and groups ---

std::vector<Ref<LogCategory>> DAO::categories() { return categories(false); }
std::vector<Ref<LogCategory>> DAO::allCategories() { return categories(true); }

namespace {
// categoryFromRow reads these columns by position, so the order here and the indexes there must
// change together. The trailing space lets a WHERE or ORDER BY clause be appended directly.
constexpr const char* kCategoryColumns =
    "SELECT guid, name, color, image_guid, order_num, sync_status, parent_guid, is_group, "
    "is_archived FROM categories ";

Ref<LogCategory> categoryFromRow(ResultSet& rs) {
  Ref<LogCategory> c =
      rs.boolAt(7) ? std::make_shared<CategoryGroup>() : std::make_shared<LogCategory>();
  c->guid = rs.stringAt(0);
  c->name = rs.stringAt(1);
  // SQLite integers are signed 64-bit; the cast turns the value back into the unsigned type of the
  // field.
  c->color = static_cast<uint64_t>(rs.int64At(2));
  c->imageGuid = rs.stringAt(3);
  c->order = static_cast<uint64_t>(rs.int64At(4));
  c->syncStatus = rs.intAt(5);
  c->parentGuid = rs.stringAt(6);
  c->archived = rs.boolAt(8);
  return c;
}
}  // namespace

std::vector<Ref<LogCategory>> DAO::categories(bool includeDeleted, Error* error) {
  std::vector<Ref<LogCategory>> result;
  const bool ok = read([&](Database& db) {
    ResultSet rs = db.executeQuery(
        std::string(kCategoryColumns) +
        (includeDeleted ? "ORDER BY order_num" : "WHERE is_deleted = 0 ORDER BY order_num"));
    while (rs.next()) result.push_back(categoryFromRow(rs));
  }, error);
  // A read that fails partway may already have added rows; callers get an empty list rather than a
  // partial one.
  if (!ok) result.clear();
  return result;
}

// Looks a type up inside the caller's transaction, so it also sees changes made there but not yet
// committed. Returns null for a missing or deleted type.
Ref<LogCategory> DAO::storedCategory(const std::string& guid, Database& db) {
  ResultSet rs =
      db.executeQuery(std::string(kCategoryColumns) + "WHERE guid = ? AND is_deleted = 0", {guid});
  return rs.next() ? categoryFromRow(rs) : nullptr;
}

bool DAO::saveCategory(const Ref<LogCategory>& category) {
  return write("Saving category",
               [&](Database& db, bool& rollback) { return saveCategory(category, db, rollback); });
}

// Inserts the type itself, but writes a group's children with updateCategory, which issues UPDATE;
// the children are therefore expected to have rows already. The object's syncStatus is not used:
// the row gets 1, as in the other writes to this table here.
bool DAO::saveCategory(const Ref<LogCategory>& category, Database& db, bool& rollback) {
  if (!category || !category->hasGuid()) return false;
  ZLOG_INFO("Saving category {{guid: {}, name: {}, revision: {}}}", *category->guid,
            category->name.value_or(""), category->revision);
  const bool isGroup = category->kind() == ModelKind::CategoryGroup;
  if (!db.executeUpdate(
          "INSERT INTO categories (guid, name, color, image_guid, is_group, parent_guid, "
          "order_num, sync_status, is_deleted, is_archived, modified_by, updated_on) VALUES (?, "
          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {category->guid, category->name, category->color, category->imageGuid, isGroup,
           category->parentGuid, category->order, 1, 0, category->archived, category->modifiedBy,
           now()}))
    return false;
  if (isGroup) {
    for (const auto& child : static_cast<CategoryGroup&>(*category).children) {
      if (!child) continue;
      // Set before the update, because updateCategory writes the parent_guid the child object
      // carries.
      child->parentGuid = category->guid;
      if (!updateCategory(child, db, rollback)) return false;
    }
  }
  return true;
}

bool DAO::updateCategory(const Ref<LogCategory>& category) {
  if (category)
    ZLOG_INFO("Updating category {{guid: {}, name: {}, revision: {}}}", category->guid.value_or(""),
              category->name.value_or(""), category->revision);
  return write("Updating category", [&](Database& db, bool& rollback) {
    // A copy of a type that is not stored, or was deleted meanwhile, writes nothing: the update
    // would report success for no row, or bring the deleted type back.
    if (!category || !category->hasGuid()) return false;
    const auto deleted =
        db.int64ForQuery("SELECT is_deleted FROM categories WHERE guid = ?", {category->guid});
    // An empty optional means no row. A deleted row may be updated only by an object that is
    // itself marked deleted, so a stale copy with deleted unset is turned away.
    if (!deleted || (*deleted != 0 && !category->deleted)) {
      ZLOG_WARN("Category {} is not stored or deleted; not updated", *category->guid);
      return false;
    }
    return updateCategory(category, db, rollback);
  });
}

// Writes the row, then for a group recurses into its children and detaches the stored ones no
// longer listed. With a, b, c stored and children c, a, d, the orders become c 0, a 1, d 2; d gets
// this group as parent and b loses its parent. The child objects are changed as well, and a
// rollback restores only the rows.
bool DAO::updateCategory(const Ref<LogCategory>& category, Database& db, bool& rollback) {
  if (!category || !category->hasGuid()) return false;
  if (gGroupDepth >= kMaxGroupDepth) {
    ZLOG_ERROR("Group nesting too deep at category {}; not written", *category->guid);
    return false;
  }
  ZLOG_INFO("Updating category {{guid: {}, name: {}, revision: {}}}", *category->guid,
            category->name.value_or(""), category->revision);
  const int64_t at = now();
  if (!db.executeUpdate(
          "UPDATE categories SET name = ?, color = ?, image_guid = ?, parent_guid = ?, "
          "order_num = ?, sync_status = ?, is_deleted = ?, is_archived = ?, modified_by = ?, "
          "updated_on = ? WHERE guid = ?",
          {category->name, category->color, category->imageGuid, category->parentGuid,
           category->order, 1, category->deleted, category->archived, category->modifiedBy, at,
           category->guid}))
    return false;
  if (category->kind() != ModelKind::CategoryGroup) return true;

  // Bring the stored children in line with `children`.
  auto& group = static_cast<CategoryGroup&>(*category);
  // Starts as the children the database knows; each one found in the group is struck off below, so
  // what remains has left the group.
  std::vector<std::string> stored;
  {
    ResultSet rs =
        db.executeQuery("SELECT guid FROM categories WHERE parent_guid = ?", {category->guid});
    if (!rs.valid()) return false;
    while (rs.next()) stored.push_back(rs.stringAt(0).value_or(""));
    // A broken-off read looks like a short list, and children missing from it would not be
    // detached.
    if (rs.hadError()) return false;
  }
  uint64_t index = 0;
  for (const auto& child : group.children) {
    if (!child) continue;
    auto it = child->guid ? std::find(stored.begin(), stored.end(), *child->guid) : stored.end();
    if (it != stored.end())
      stored.erase(it);
    else
      child->parentGuid = category->guid;
    // Null children are skipped before this point, so they leave no gap in the numbering.
    child->order = index++;
    ++gGroupDepth;
    bool ok = updateCategory(child, db, rollback);
    // Lowered before the result is checked, so a failed child does not leave the thread's counter
    // raised for later calls.
    --gGroupDepth;
    if (!ok) return false;
  }
  for (const auto& childGuid : stored) {
    ZLOG_INFO("Removing children from group {{childGuid: {}, group: {}}}", childGuid,
              category->name.value_or(""));
    if (!db.executeUpdate(
            "UPDATE categories SET parent_guid = null, sync_status = ?, updated_on = ? WHERE "
            "guid = ?",
            {1, at, childGuid}))
      return false;
  }
  return true;
}

// Numbers the types by list position, starting at 1: three types get 1, 2 and 3. One null entry or
// missing guid refuses the whole list, so no partial order is stored.
bool DAO::updateOrders(const std::vector<Ref<LogCategory>>& categories) {
  return write("Updating category order", [&](Database& db, bool&) {
    int64_t position = 1;
    for (const auto& c : categories) {
      if (!c || !c->hasGuid()) return false;
      std::string lowered = *c->guid;
      // Both sides are lowercased, so guids differing only in letter case still match. The
      // unsigned char parameter matters because std::tolower is undefined for negative values.
      std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      if (!db.executeUpdate(
              "UPDATE categories SET order_num = ?, sync_status = 1, modified_by = ? WHERE "
              "LOWER(guid) = ?",
              {position++, c->modifiedBy, lowered}))
        return false;
    }
    return true;
  });
}

namespace {
// The four statements that remove one type with its activities, intervals and goal links.
bool removeOne(Database& db, const LogCategory& c, int64_t at) {
  // Goal links are deleted outright, while intervals, logs and the type keep their rows and are
  // flagged. The chain stops at the first failing statement.
  return db.executeUpdate("DELETE FROM goal_category WHERE category_guid = ?", {c.guid}) &&
         db.executeUpdate(
             "UPDATE time_intervals SET sync_status = 1, is_deleted = 1, updated_on = ? WHERE "
             "category_guid = ?",
             {at, c.guid}) &&
         db.executeUpdate(
             "UPDATE logs SET sync_status = 1, is_deleted = 1, updated_on = ? WHERE "
             "category_guid = ?",
             {at, c.guid}) &&
         db.executeUpdate(
             "UPDATE categories SET sync_status = 1, is_deleted = 1, updated_on = ? WHERE guid = ?",
             {at, c.guid});
}
}  // namespace

bool DAO::removeCategorySilently(const Ref<LogCategory>& category, Error* error) {
  return removeCategoriesSilently({category}, error);
}

// Removes all the types or none. Null entries and those without a guid are skipped, and the loop
// goes on after a failure so that each type that fails is logged, while the caller receives the
// first error.
bool DAO::removeCategoriesSilently(const std::vector<Ref<LogCategory>>& categories, Error* error) {
  std::optional<Error> first;
  bool ok = write("Removing categories", [&](Database& db, bool& rollback) {
    const int64_t at = now();
    bool all = true;
    for (const auto& c : categories) {
      if (!c || !c->hasGuid()) continue;
      if (removeOne(db, *c, at)) {
        ZLOG_INFO("Removing category {{guid: {}, name: {}}}", *c->guid, c->name.value_or(""));
        continue;
      }
      std::string message = db.lastErrorMessage();
      ZLOG_ERROR("Could not remove category '{}': {}", c->name.value_or(""), message);
      if (!first)
        first = Error{kErrorDomain, kErrorStatement,
                      "Could not remove category '" + c->name.value_or("") + "'", message};
      rollback = true;
      all = false;
    }
    return all;
  });
  if (!ok) {
    // No type failed by itself here, for instance because the database was not open or the commit
    // failed.
    if (!first) first = Error{kErrorDomain, kErrorStatement, "Could not remove categories", ""};
    setError(error, *first);
  }
  return ok;
}

// Deleted types count too. An empty table gives NULL and so 0, the same value as a failed read;
// only the error tells them apart.
uint64_t DAO::maxOrder(Error* error) {
  int64_t value = 0;
  read([&](Database& db) {
    value = db.int64ForQuery("SELECT MAX(order_num) FROM CATEGORIES").value_or(0);
  }, error);
  // A negative order would turn into a huge number in the unsigned cast.
  return value < 0 ? 0 : static_cast<uint64_t>(value);
}

// Returns 0 both when no undeleted type exists and when the read fails; the failure shows only in
// the log or through other calls.
int64_t DAO::numberOfCategories() {
  int64_t value = 0;
  read([&](Database& db) {
    value = db.int64ForQuery("SELECT COUNT(guid) FROM categories WHERE is_deleted = 0").value_or(0);
  });
  return value;
}

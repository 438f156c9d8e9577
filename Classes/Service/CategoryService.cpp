/*
 * Keeps the activity types as a cached tree built from the DAO's flat rows. A read takes the
 * cached tree or builds one: rows are linked to their parent groups, given depths and sorted, and
 * the result is kept if the generation counter has not moved meanwhile. Look-ups and walks then
 * run on that tree. A change goes to the DAO first, then drops the caches, and is announced only
 * after it succeeded. Without a DAO the tree is empty and nothing can be stored.
 */
#include "Classes/Service/CategoryService.h"

#include <algorithm>
#include <utility>

#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/ModelLookup.h"
#include "Classes/Model/User.h"
#include "Classes/Service/GoalService.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/CaseFolding.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/foundation/SharedInstances.h"

namespace {

// A parent GUID that is present but empty counts as no parent, so such a row lands on the top
// level.
bool hasText(const std::optional<std::string>& s) { return s.has_value() && !s->empty(); }

// Null for a null reference as well as for a plain type, so the result doubles as the test for
// being a group.
Ref<CategoryGroup> asGroup(const Ref<LogCategory>& c) {
  return std::dynamic_pointer_cast<CategoryGroup>(c);
}

// Compares kind() instead of casting, because a group is a LogCategory too and would pass a cast.
bool isExactlyType(const Ref<LogCategory>& c) { return c && c->kind() == ModelKind::LogCategory; }

std::string folded(const std::string& s) { return caseFolded(s); }

Error validationError(const char* reason, long code) {
  return errorWithDomain(CategoryService::kErrorDomain, code, L("Save error"), L(reason));
}

// Picks the most telling cause: a database that did not open, then one that is busy, then a
// general message, which also covers having no DAO.
Error storageError(const Ref<DAO>& dao, const Error& cause = Error{}) {
  if (dao && dao->openError()) return *dao->openError();
  if (cause.domain == DAO::kErrorDomain && cause.code == DAO::kErrorBusy)
    return errorWithDomain(DAO::kErrorDomain, DAO::kErrorBusy, L("Save error"),
                           L("Another program is changing the data; try again in a moment"));
  return errorWithDomain(DAO::kErrorDomain, DAO::kErrorStatement, L("Save error"),
                         L("The change could not be stored"));
}

// Depth-first pre-order over children; each object at most once, so a cyclic children list
// handed in by a caller cannot recurse forever.
void flattenInto(const std::vector<Ref<LogCategory>>& items, bool setLevels,
                 std::unordered_set<const LogCategory*>& visited,
                 std::vector<Ref<LogCategory>>& out) {
  for (const auto& item : items) {
    if (!item || !visited.insert(item.get()).second) continue;
    out.push_back(item);
    if (auto group = asGroup(item)) {
      // Levels are set before descending, so a group already carries its own depth when its
      // children read it: a root at 0 gives 1, then 2. The root items keep the level they came
      // with.
      if (setLevels)
        for (const auto& child : group->children)
          if (child) child->nestingLevel = group->nestingLevel + 1;
      flattenInto(group->children, setLevels, visited, out);
    }
  }
}

// The root comes first in the result, and childCategories relies on that. A null root gives an
// empty list.
std::vector<Ref<LogCategory>> below(const Ref<LogCategory>& root) {
  std::vector<Ref<LogCategory>> out;
  std::unordered_set<const LogCategory*> visited;
  flattenInto({root}, false, visited, out);
  return out;
}

// Whether walking up the stored parents from `start` comes back to `start`.
bool onParentCycle(const Ref<LogCategory>& start,
                   const std::unordered_map<std::string, Ref<LogCategory>>& byGuid) {
  // With A under B and B under A, the walk from A reaches B and then A again: true. With C under
  // A, the walk from C goes A, B, A and stops at the repeated A: false. C is then still linked to
  // A, but cannot be reached from the top, as A and B are left out.
  std::unordered_set<const LogCategory*> seen;
  Ref<LogCategory> current = start;
  while (current && hasText(current->parentGuid)) {
    auto it = byGuid.find(*current->parentGuid);
    if (it == byGuid.end()) return false;
    if (it->second == start) return true;
    if (!seen.insert(it->second.get()).second) return false;  // a cycle above, not through start
    current = it->second;
  }
  return false;
}

}  // namespace

CategoryService& CategoryService::sharedInstance() {
  // The initialiser runs once even when first calls coincide. The object is not deleted, so the
  // pointer held by the reset callback stays valid.
  static CategoryService* instance = [] {
    auto* made = new CategoryService();
    SharedInstances::registerReset([made] { made->reset(); });
    installHooks();
    return made;
  }();
  return *instance;
}

// The callbacks capture nothing and fetch the instance each time they run.
void CategoryService::installHooks() {
  ModelLookup::setCategoryByGuid([](const std::string& guid) {
    return CategoryService::sharedInstance().categoryByGUID(guid);
  });
  CategoryRule::setTreeProvider([] { return CategoryService::sharedInstance().flatTree(); });
}

// Unlike cleanCache this also lets go of the DAO, so the tree is empty until setDAO is called
// again.
void CategoryService::reset() {
  std::lock_guard lock(mutex_);
  dao_.reset();
  tree_.reset();
  allCategoriesIncludingDeleted_.reset();
  guidToFullPath_.clear();
  ++generation_;
}

void CategoryService::setDAO(Ref<DAO> dao) {
  {
    // Caches, generation and DAO change under one lock. A tree still being built from the old DAO
    // then fails the generation check in tree() and is not kept.
    std::lock_guard lock(mutex_);
    tree_.reset();
    allCategoriesIncludingDeleted_.reset();
    guidToFullPath_.clear();
    ++generation_;
    dao_ = std::move(dao);
  }
  // Hooks are wiring; putting them back here keeps them in place after a test removed them.
  installHooks();
}

Ref<DAO> CategoryService::dao() const {
  std::lock_guard lock(mutex_);
  return dao_;
}

// Callers that hold an older tree or node keep it alive through shared ownership; the next read
// makes a new tree.
void CategoryService::cleanCache() {
  std::lock_guard lock(mutex_);
  tree_.reset();
  allCategoriesIncludingDeleted_.reset();
  guidToFullPath_.clear();
  ++generation_;
}

// --- Tree ---

std::shared_ptr<const CategoryService::Tree> CategoryService::tree() {
  // DAO and generation are copied together under the lock, which is then released for the slow
  // read and sort. The mutex is not recursive, so a call back into a locking method while holding
  // it would deadlock.
  Ref<DAO> dao;
  uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    if (tree_) return tree_;
    dao = dao_;
    generation = generation_;
  }
  // An empty tree instead of null, so callers can use the result unchecked.
  if (!dao) return std::make_shared<Tree>();
  const int order = UserService::sharedInstance().user()->categoryOrder;
  Error failure;
  std::shared_ptr<const Tree> built = buildTree(dao, order, &failure);
  std::lock_guard lock(mutex_);
  if (tree_) return tree_;  // another thread won the race
  // A failed read is not "no types": it is not kept, so the next call reads again.
  if (generation == generation_ && failure.domain.empty()) tree_ = built;
  // If the caches were dropped during the build, this caller still gets the tree just built, which
  // may predate the change; the next call builds again.
  return built;
}

std::shared_ptr<const CategoryService::Tree> CategoryService::buildTree(const Ref<DAO>& dao,
                                                                        int order, Error* error) {
  auto tree = std::make_shared<Tree>();
  std::vector<Ref<LogCategory>> rows = dao->categories(false, error);
  // All rows are indexed before any is linked, since a child may come ahead of its parent. If two
  // rows share a GUID, the later one takes the index entry.
  for (const auto& row : rows)
    if (row && row->hasGuid()) tree->byGuid[*row->guid] = row;

  for (const auto& row : rows) {
    if (!row) continue;
    if (!hasText(row->parentGuid)) {
      tree->top.push_back(row);
      continue;
    }
    auto parent = tree->byGuid.find(*row->parentGuid);
    Ref<CategoryGroup> group = parent == tree->byGuid.end() ? nullptr : asGroup(parent->second);
    if (!group) {
      // Parent missing or a plain type: kept out of the tree, still found by GUID.
      ZLOG_DEBUG("Activity type {} has no group {} to sit in", row->guid.value_or(""),
                 *row->parentGuid);
      continue;
    }
    // Checked before linking: rows on a cycle would hold each other through their children as
    // shared pointers and never be freed. A row naming itself as parent is caught at the first
    // step.
    if (onParentCycle(row, tree->byGuid)) {
      ZLOG_WARN("Activity type {} lies on a cycle of parent groups; left out of the tree",
                row->guid.value_or(""));
      continue;
    }
    group->children.push_back(row);
  }

  fillRecursive(tree->top, 0);
  std::unordered_set<const LogCategory*> visited;
  Durations durations;
  // Sorting waits until every row is linked, because a group's tracked time is the sum over all
  // types below it.
  tree->top = sortLevel(tree->top, order, dao, visited, durations);
  return tree;
}

std::vector<Ref<LogCategory>> CategoryService::categories() { return tree()->top; }

std::vector<Ref<LogCategory>> CategoryService::flatTree() {
  std::vector<Ref<LogCategory>> out;
  std::unordered_set<const LogCategory*> visited;
  flattenInto(categories(), false, visited, out);
  return out;
}

std::vector<Ref<LogCategory>> CategoryService::flatten(const std::vector<Ref<LogCategory>>& items) {
  std::vector<Ref<LogCategory>> out;
  std::unordered_set<const LogCategory*> visited;
  flattenInto(items, true, visited, out);
  return out;
}

void CategoryService::fillRecursive(const std::vector<Ref<LogCategory>>& items, uint64_t level) {
  // Iterative with a visited set: a cyclic children list gets each object's first level.
  std::vector<std::pair<Ref<LogCategory>, uint64_t>> stack;
  // Pushed in reverse so that they pop in list order. An object reachable twice therefore takes
  // the depth of its first place in pre-order.
  for (auto it = items.rbegin(); it != items.rend(); ++it) stack.emplace_back(*it, level);
  std::unordered_set<const LogCategory*> visited;
  while (!stack.empty()) {
    auto [item, depth] = stack.back();
    stack.pop_back();
    if (!item || !visited.insert(item.get()).second) continue;
    item->nestingLevel = depth;
    if (auto group = asGroup(item))
      for (auto it = group->children.rbegin(); it != group->children.rend(); ++it)
        stack.emplace_back(*it, depth + 1);
  }
}

std::vector<Ref<LogCategory>> CategoryService::sortIfNeeded(
    const std::vector<Ref<LogCategory>>& items, int order) {
  // The returned list is new, but the objects are the caller's own: each group's children are
  // reordered in place, and sorting by time overwrites each duration.
  std::unordered_set<const LogCategory*> visited;
  Durations durations;
  return sortLevel(items, order, dao(), visited, durations);
}

std::vector<Ref<LogCategory>> CategoryService::sortLevel(
    const std::vector<Ref<LogCategory>>& items, int order, const Ref<DAO>& dao,
    std::unordered_set<const LogCategory*>& visited, Durations& durations) {
  // Null entries are dropped here, so the comparators below can dereference freely.
  std::vector<Ref<LogCategory>> level;
  for (const auto& item : items)
    if (item) level.push_back(item);

  if (order == CategoryOrderStyleByName) {
    // Plain code-point comparison, as the list has always sorted: "b..." after every "Z...".
    std::stable_sort(level.begin(), level.end(), [](const auto& a, const auto& b) {
      // A missing name sorts as empty, ahead of any text. Equal names stay in the order they came.
      return a->name.value_or("") < b->name.value_or("");
    });
  } else if (order == CategoryOrderStyleByTimeTracked) {
    // One grouped read for every level (kept by the DAO until the data changes).
    if (!durations && dao) durations = dao->trackedDurationByType();
    for (const auto& item : level) {
      // A group with types of 600 and 300 seconds gets 900 and sorts ahead of a plain type with
      // 800. Types without an entry add nothing, and with no DAO every total is 0, which leaves
      // the order as it was.
      int64_t total = 0;
      if (durations) {
        std::vector<std::string> guids = typeOrChildTypeGuids(item);
        std::sort(guids.begin(), guids.end());
        // Two rows sharing a GUID would otherwise count its seconds twice.
        guids.erase(std::unique(guids.begin(), guids.end()), guids.end());
        for (const auto& guid : guids)
          if (auto it = durations->find(guid); it != durations->end()) total += it->second;
      }
      item->duration = total;
    }
    std::stable_sort(level.begin(), level.end(),
                     [](const auto& a, const auto& b) { return a->duration > b->duration; });
  }

  // The visited set spans the whole recursion, so a group met again is not descended into and a
  // cyclic list ends.
  for (const auto& item : level) {
    if (!visited.insert(item.get()).second) continue;
    if (auto group = asGroup(item))
      group->children = sortLevel(group->children, order, dao, visited, durations);
  }
  return level;
}

std::vector<Ref<CategoryGroup>> CategoryService::allGroups() {
  std::vector<Ref<CategoryGroup>> out;
  for (const auto& item : flatTree())
    if (auto group = asGroup(item)) out.push_back(group);
  return out;
}

std::vector<Ref<LogCategory>> CategoryService::categoriesOnly() {
  std::vector<Ref<LogCategory>> out;
  for (const auto& item : flatTree())
    if (isExactlyType(item)) out.push_back(item);
  return out;
}

std::vector<Ref<CategoryGroup>> CategoryService::groups() {
  std::vector<Ref<CategoryGroup>> out;
  for (const auto& item : categories())
    if (auto group = asGroup(item)) out.push_back(group);
  return out;
}

int64_t CategoryService::numberOfCategories() {
  Ref<DAO> d = dao();
  return d ? d->numberOfCategories() : 0;
}

// --- Look-ups ---

Ref<LogCategory> CategoryService::categoryByGUID(const std::string& guid) {
  // Answered before the tree is touched, so the pseudo types resolve without a DAO and without a
  // build.
  if (guid == LogCategory::kUnloggedGuid) return LogCategory::unloggedCategory();
  if (guid == LogCategory::kOtherGuid) return LogCategory::otherCategory();
  if (guid.empty()) return nullptr;
  // The local pointer keeps the tree alive while the iterator is in use, even if another thread
  // drops the cache.
  std::shared_ptr<const Tree> t = tree();
  auto it = t->byGuid.find(guid);
  return it == t->byGuid.end() ? nullptr : it->second;
}

Ref<LogCategory> CategoryService::anyCategoryByGUID(const std::string& guid) {
  std::vector<Ref<LogCategory>> all;
  {
    std::lock_guard lock(mutex_);
    // Copied under the lock, so the search below runs unlocked and is not disturbed by a cache
    // drop.
    if (allCategoriesIncludingDeleted_) all = *allCategoriesIncludingDeleted_;
  }
  if (all.empty()) {
    Ref<DAO> d;
    uint64_t generation;
    {
      std::lock_guard lock(mutex_);
      d = dao_;
      generation = generation_;
    }
    if (!d) return nullptr;
    Error failure;
    all = d->categories(true, &failure);
    std::lock_guard lock(mutex_);
    // A failed read is not "no types": it is not kept.
    if (generation == generation_ && failure.domain.empty()) allCategoriesIncludingDeleted_ = all;
  }
  // A row without a GUID holds an empty optional, which equals no string, not even an empty one.
  for (const auto& c : all)
    if (c && c->guid == guid) return c;
  return nullptr;
}

Ref<LogCategory> CategoryService::findByName(const std::string& name) {
  // "Work" and "WORK" fold alike, so with both in the tree the answer is null and not the first of
  // the two.
  const std::string wanted = folded(name);
  Ref<LogCategory> found;
  for (const auto& item : flatTree()) {
    if (!isExactlyType(item) || folded(item->name.value_or("")) != wanted) continue;
    if (found) return nullptr;  // ambiguous
    found = item;
  }
  return found;
}

std::string CategoryService::fullNameForCategory(const Ref<LogCategory>& category) {
  if (!category) return "";
  // An object not yet saved has no GUID to serve as key, so its path is worked out on every call.
  // The lock is released before hierarchyForType, which takes it again through categoryByGUID.
  const std::string key = category->guid.value_or("");
  if (!key.empty()) {
    std::lock_guard lock(mutex_);
    auto it = guidToFullPath_.find(key);
    if (it != guidToFullPath_.end()) return it->second;
  }
  std::string path;
  // A missing name leaves an empty segment: Work, an unnamed group and Call give "Work//Call".
  for (const auto& item : hierarchyForType(category)) {
    if (!path.empty()) path += "/";
    path += item->name.value_or("");
  }
  if (!key.empty()) {
    std::lock_guard lock(mutex_);
    guidToFullPath_[key] = path;
  }
  return path;
}

std::vector<Ref<LogCategory>> CategoryService::hierarchyForType(const Ref<LogCategory>& type) {
  if (!type) return {};
  std::vector<Ref<LogCategory>> chain{type};
  std::unordered_set<std::string> seen;
  // The object's own GUID goes in first, so a parent chain that leads back to it is caught.
  if (type->hasGuid()) seen.insert(*type->guid);
  Ref<LogCategory> current = type;
  while (hasText(current->parentGuid)) {
    // Parents come from the GUID index, not from the tree's shape, so a row left out of the tree
    // still gets its ancestors.
    Ref<LogCategory> parent = categoryByGUID(*current->parentGuid);
    if (!parent) break;
    if (!seen.insert(parent->guid.value_or("")).second) {
      ZLOG_WARN("Parent groups of activity type {} repeat at {}", type->guid.value_or(""),
                parent->guid.value_or(""));
      break;
    }
    chain.push_back(parent);
    current = parent;
  }
  // Collected from the object upwards, so Call, Client, Work becomes Work, Client, Call.
  std::reverse(chain.begin(), chain.end());
  return chain;
}

std::vector<std::string> CategoryService::typeOrChildTypeGuids(const Ref<LogCategory>& category) {
  std::vector<std::string> out;
  if (!category) return out;
  // A group does not contribute its own GUID. One with no types below gives an empty list, as does
  // a type not yet saved.
  if (category->kind() == ModelKind::CategoryGroup) {
    for (const auto& type : childCategories(category))
      if (type->hasGuid()) out.push_back(*type->guid);
  } else if (category->hasGuid()) {
    out.push_back(*category->guid);
  }
  return out;
}

std::vector<Ref<LogCategory>> CategoryService::childCategories(const Ref<LogCategory>& group) {
  std::vector<Ref<LogCategory>> out;
  std::vector<Ref<LogCategory>> all = below(group);
  // Index 0 is the object passed in, so a plain type gives an empty list.
  for (size_t i = 1; i < all.size(); ++i)
    if (!asGroup(all[i])) out.push_back(all[i]);
  return out;
}

std::vector<Ref<LogCategory>> CategoryService::getAllChildCategories(
    const Ref<LogCategory>& category) {
  return category ? below(category) : std::vector<Ref<LogCategory>>{};
}

CategoryTotals CategoryService::totalStatisticsByGUID(const std::string& guid) {
  Ref<DAO> d = dao();
  Ref<LogCategory> category = categoryByGUID(guid);
  if (!d || !category) return {};
  return d->totalStatisticsForCategories(typeOrChildTypeGuids(category));
}

bool CategoryService::hasRecursiveReferences(const Ref<LogCategory>& category) {
  // Say group A holds B and is edited to sit under B. The walk goes from the edited A to B and
  // then to the cached A, whose GUID is already known: true. GUIDs are compared because the edited
  // object need not be the cached node. A parent that is not found ends the walk with false.
  std::unordered_set<std::string> seen;
  Ref<LogCategory> current = category;
  while (current) {
    if (current->hasGuid() && !seen.insert(*current->guid).second) return true;
    if (!hasText(current->parentGuid)) return false;
    current = categoryByGUID(*current->parentGuid);
  }
  return false;
}

// --- Changes ---

void CategoryService::announce(const std::optional<std::string>& guid) {
  // After a reorder no single type is meant, so the notification then carries no user info.
  Value userInfo;
  if (guid) userInfo = Value(Value::Dictionary{{"categoryGuid", Value(*guid)}});
  NotificationCenter::defaultCenter().post(kCategoryUpdatedNotification, {}, userInfo);
}

bool CategoryService::saveOrUpdate(const Ref<LogCategory>& category, Error* error) {
  // Name and icon are checked before anything on the object changes, so a refusal here leaves it
  // untouched.
  if (!category || !hasText(category->name))
    return setError(error, validationError("Activity type name cannot be empty", kErrorEmptyName));
  if (!hasText(category->imageGuid))
    return setError(error, validationError("Select icon", kErrorNoIcon));
  const int32_t syncStatusBefore = category->syncStatus;
  category->syncStatus = 1;

  Ref<DAO> d = dao();
  bool stored = false;
  Error cause;
  // Having a GUID is what marks an object as stored. A new group needs no cycle check: without a
  // GUID no row can name it as parent.
  if (category->hasGuid()) {
    if (asGroup(category) && hasRecursiveReferences(category))
      return setError(
          error, validationError("Group contains recursive reference", kErrorRecursiveReference));
    stored = d && d->updateCategory(category);
  } else {
    // A failed save leaves the object as it was: no GUID (it is still new) and its old order.
    const uint64_t orderBefore = category->order;
    const uint64_t maxOrder = d ? d->maxOrder(&cause) : 0;
    // A failed read must not pass for a maximum, or the new type could share its order with an
    // existing one. With 7 as the largest stored order, the new one gets 8.
    if (d && cause.domain.empty()) {
      category->order = maxOrder + 1;
      category->guid = generateGUID();
      stored = d->saveCategory(category);
    }
    if (!stored) {
      category->guid.reset();
      category->order = orderBefore;
    }
  }

  if (!stored) category->syncStatus = syncStatusBefore;

  // Also after a failed write: the caller may have edited cached nodes in place.
  cleanCache();
  LogService::sharedInstance().cleanCache();
  if (!stored) return setError(error, storageError(d, cause));
  // Posted after the caches are dropped, so an observer that reads at once gets the new state.
  announce(category->guid);
  return true;
}

bool CategoryService::updateOrder(const std::vector<Ref<LogCategory>>& categories, Error* error) {
  Ref<DAO> d = dao();
  const bool stored = d && d->updateOrders(categories);
  // Dropped whether or not the write succeeded, so the next read shows the order that is really
  // stored.
  cleanCache();
  if (!stored) return setError(error, storageError(d));
  announce(std::nullopt);
  return true;
}

bool CategoryService::remove(const Ref<LogCategory>& category, Error* error) {
  // Without a GUID there is no stored row to find, so the call succeeds with nothing to do.
  if (!category || !category->hasGuid()) return true;
  // The cached node stands in for the caller's object, whose children may be missing or outdated;
  // what gets removed is decided by the tree.
  Ref<LogCategory> node;
  {
    std::shared_ptr<const Tree> t = tree();
    // The index is read directly, since categoryByGUID would also answer with the pseudo types.
    auto it = t->byGuid.find(*category->guid);
    if (it != t->byGuid.end()) node = it->second;
  }
  if (!node) {
    ZLOG_INFO("Activity type {} is not stored; nothing to remove", *category->guid);
    return true;
  }
  Ref<DAO> d = dao();
  Error daoError;
  // The whole subtree goes to the DAO in one call: a group with two types passes three objects,
  // itself first.
  const bool removed = d && d->removeCategoriesSilently(getAllChildCategories(node), &daoError);
  cleanCache();
  LogService::sharedInstance().cleanCache();
  // The DAO's own error is preferred; storageError covers a missing DAO or a failure that reported
  // nothing.
  if (!removed) return setError(error, d && !daoError.domain.empty() ? daoError : storageError(d));
  announce(category->guid);
  // Called once the caches are gone, so types looked up from here on are read afresh.
  GoalService::sharedInstance().typesRemoved();
  return true;
}

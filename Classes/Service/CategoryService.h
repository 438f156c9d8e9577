// The activity-type service: turns the flat rows of the types table into a cached tree (groups
// holding their children, each node knowing its depth), sorts it in the user's order, answers the
// look-ups every screen needs (by GUID, by name, full paths, the types below a group, totals) and
// validates, saves, reorders and removes types and groups. Every change drops its caches and the
// activity service's, and posts "CategoryUpdatedNotification".
//
// Ownership: the composition root (UserService) hands over the one DAO. The objects handed out
// are the cached tree nodes themselves; a screen that edits one in place saves it, and the save
// drops the cache so the next call builds fresh objects.
//
// Threads: used from the main thread; look-ups (categoryByGUID) may also come from the activity
// service on other queues, so the cache fields sit behind a mutex that is never held across DAO
// calls, settings reads or notification posts. The tree is built outside the lock and installed
// only when no cache drop happened meanwhile.
//
// Stored parents come from sync and may be inconsistent: a row whose parent names no row, or a
// plain type, or that lies on a cycle of parents, is left out of the tree (still found by GUID),
// and every walk over parents or children keeps a visited set, so no shape of stored data hangs.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Service/DAO.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"

class CategoryService {
 public:
  static constexpr const char* kErrorDomain = "CategoryError";
  static constexpr long kErrorEmptyName = 101;
  static constexpr long kErrorNoIcon = 102;
  static constexpr long kErrorRecursiveReference = 103;

  static CategoryService& sharedInstance();

  // Drops the tree and the deleted-included list and keeps the DAO.
  void setDAO(Ref<DAO> dao);
  Ref<DAO> dao() const;

  // The cached tree's top level in display order, built on first use after a cache drop with the
  // settings' current sort mode.
  std::vector<Ref<LogCategory>> categories();
  // Depth-first pre-order; sets each child's nestingLevel to its group's level + 1 on the way.
  std::vector<Ref<LogCategory>> flatten(const std::vector<Ref<LogCategory>>& items);
  // nestingLevel of the items := level, of every group's children recursively level + 1.
  void fillRecursive(const std::vector<Ref<LogCategory>>& items, uint64_t level);
  // The level sorted by the style (CategoryOrderStyle; unknown values keep the order), every
  // group's children below it sorted the same way and stored back.
  std::vector<Ref<LogCategory>> sortIfNeeded(const std::vector<Ref<LogCategory>>& items, int order);

  std::vector<Ref<CategoryGroup>> allGroups();     // every group of the tree, flattened order
  std::vector<Ref<LogCategory>> categoriesOnly();  // every plain type of the tree, same order
  std::vector<Ref<CategoryGroup>> groups();        // the groups of the top level
  int64_t numberOfCategories();                    // live rows, counted by the DAO on each call

  // "unlogged" and "other" give the pseudo types; any other GUID a live row (also one left out of
  // the tree), or empty.
  Ref<LogCategory> categoryByGUID(const std::string& guid);
  // The first row of the table, deleted ones included, with exactly this GUID (not a tree node).
  Ref<LogCategory> anyCategoryByGUID(const std::string& guid);
  // The one plain type of the tree whose name matches under Unicode case folding; empty when none
  // or more than one match. Groups never match.
  Ref<LogCategory> findByName(const std::string& name);
  // "Outer/Inner/Type"; cached per GUID until the next cache drop.
  std::string fullNameForCategory(const Ref<LogCategory>& category);
  // Ancestors from the top level down, then the object itself; stops at a missing parent or a
  // repeated one.
  std::vector<Ref<LogCategory>> hierarchyForType(const Ref<LogCategory>& type);
  // For exactly a group: the GUIDs of all plain types below it; otherwise its own GUID.
  std::vector<std::string> typeOrChildTypeGuids(const Ref<LogCategory>& category);
  // All types below the group, depth first (groups descended into, not listed).
  std::vector<Ref<LogCategory>> childCategories(const Ref<LogCategory>& group);
  // The object, then every object below it, groups and types, depth first.
  std::vector<Ref<LogCategory>> getAllChildCategories(const Ref<LogCategory>& category);
  // The DAO's totals over typeOrChildTypeGuids of the object with that GUID (zeros when none).
  CategoryTotals totalStatisticsByGUID(const std::string& guid);
  // Whether the group, hung under its (new) parent, would become its own ancestor.
  bool hasRecursiveReferences(const Ref<LogCategory>& category);

  // Validates ("CategoryError" 101, 102, 103) and stores a new or changed type or group. A new
  // one gets order = largest stored order + 1 and a new GUID. False with *error set when refused
  // or not stored; nothing is stored then.
  bool saveOrUpdate(const Ref<LogCategory>& category, Error* error);
  // Stores the list's positions (1, 2, 3, ...) as the manual order.
  bool updateOrder(const std::vector<Ref<LogCategory>>& categories, Error* error);
  // Removes the type or group with everything below it (and their activities). An object that is
  // not in the tree (a pseudo type, a row removed meanwhile) is a no-op that answers true.
  bool remove(const Ref<LogCategory>& category, Error* error);

  // Drops the tree, the deleted-included list and the path cache.
  void cleanCache();

 private:
  struct Tree {
    std::vector<Ref<LogCategory>> top;
    std::unordered_map<std::string, Ref<LogCategory>> byGuid;
  };

  CategoryService() = default;
  void reset();
  static void installHooks();
  std::shared_ptr<const Tree> tree();
  std::shared_ptr<const Tree> buildTree(const Ref<DAO>& dao, int order, Error* error);
  // Seconds tracked per type, read once for a whole sort by time tracked.
  using Durations = std::optional<std::unordered_map<std::string, int64_t>>;
  std::vector<Ref<LogCategory>> sortLevel(const std::vector<Ref<LogCategory>>& items, int order,
                                          const Ref<DAO>& dao,
                                          std::unordered_set<const LogCategory*>& visited,
                                          Durations& durations);
  // Flattened tree without touching nesting levels (safe for concurrent readers).
  std::vector<Ref<LogCategory>> flatTree();
  void announce(const std::optional<std::string>& guid);

  mutable std::mutex mutex_;
  Ref<DAO> dao_;
  std::shared_ptr<const Tree> tree_;
  std::optional<std::vector<Ref<LogCategory>>> allCategoriesIncludingDeleted_;
  std::unordered_map<std::string, std::string> guidToFullPath_;
  uint64_t generation_ = 0;  // bumped by every cache drop
};

// A choice of activity types: all of them, those of a list, or all except a list. Used for the
// comment prompts, social posting and reports. Stored as a dictionary inside the settings.
// Main thread.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/foundation/Value.h"

class LogCategory;

enum CategoryRuleType : int {
  CategoryRuleTypeAll = 0,
  CategoryRuleTypeFromList = 1,
  CategoryRuleTypeAllExceptList = 2,
};

class CategoryRule {
 public:
  // The flattened activity-type tree, in tree order. The activity-type service installs it; the
  // rule keeps the records free of the service layer. Unset, there are no types.
  using TreeProvider = std::function<std::vector<Ref<LogCategory>>()>;
  static void setTreeProvider(TreeProvider provider);

  // All, with an empty list.
  CategoryRule() = default;
  // From a stored dictionary; a value that is not a dictionary counts as none. Without a stored
  // "CategoriesArray" the rule is From list with an empty list, so it selects no type.
  explicit CategoryRule(const Value& dictionary);

  // "All", "From list", "All except list"; not localised.
  static std::string titleForType(int type);
  // Every activity type (groups left out) of the tree, in tree order.
  static std::vector<Ref<LogCategory>> allCategories();

  Value dictionary() const;
  std::string title() const;
  std::string titleForCommentRule() const;
  // The types the rule selects, in tree order; GUIDs that name no current type are ignored.
  std::vector<Ref<LogCategory>> categories() const;

  int ruleType = CategoryRuleTypeAll;
  std::vector<std::string> ruleTypeCategories;
};

/*
 * Turns a stored choice of activity types into the matching types of the current tree and into
 * short titles. A provider shared by all rules supplies the tree; allCategories() filters out
 * groups, categories() applies the rule to that result, and the titles compare the two sizes. The
 * tree is fetched anew on each call, so nothing selected is cached, and until a provider is
 * installed the lists are empty.
 */
#include "Classes/Model/CategoryRule.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "Classes/Model/LogCategory.h"
#include "Classes/Model/SettingsKeys.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/PluralText.h"

namespace {
std::mutex gProviderMutex;
CategoryRule::TreeProvider gProvider;
}  // namespace

void CategoryRule::setTreeProvider(TreeProvider provider) {
  std::lock_guard lock(gProviderMutex);
  gProvider = std::move(provider);
}

CategoryRule::CategoryRule(const Value& dictionary) {
  ruleType = CategoryRuleTypeFromList;
  if (!dictionary.isDictionary() || !dictionary.contains(SettingsKeys::kRuleCategories)) return;
  // The number is kept as read, even outside the enum; categories() and titleForType() then treat
  // it like "all except list".
  ruleType = static_cast<int>(dictionary[SettingsKeys::kRuleType].asInteger());
  for (const Value& guid : dictionary[SettingsKeys::kRuleCategories].asArray()) {
    if (guid.isString()) ruleTypeCategories.push_back(guid.asString());
  }
}

std::string CategoryRule::titleForType(int type) {
  if (type == CategoryRuleTypeAll) return "All";
  if (type == CategoryRuleTypeFromList) return "From list";
  return "All except list";
}

std::vector<Ref<LogCategory>> CategoryRule::allCategories() {
  TreeProvider provider;
  {
    // Only the copy is made under the lock. The provider runs after it is released, so a provider
    // that itself reaches setTreeProvider() does not deadlock on this non-recursive mutex.
    std::lock_guard lock(gProviderMutex);
    provider = gProvider;
  }
  std::vector<Ref<LogCategory>> all;
  if (!provider) return all;
  for (auto& category : provider()) {
    // Exactly activity types: groups (and any other subclass) are left out.
    if (category && category->kind() == ModelKind::LogCategory) all.push_back(category);
  }
  return all;
}

Value CategoryRule::dictionary() const {
  Value::Array guids(ruleTypeCategories.begin(), ruleTypeCategories.end());
  return Value::Dictionary{{SettingsKeys::kRuleType, ruleType},
                           {SettingsKeys::kRuleCategories, std::move(guids)}};
}

std::vector<Ref<LogCategory>> CategoryRule::categories() const {
  std::vector<Ref<LogCategory>> all = allCategories();
  if (ruleType == CategoryRuleTypeAll) return all;
  std::unordered_set<std::string> listed(ruleTypeCategories.begin(), ruleTypeCategories.end());
  const bool keepListed = ruleType == CategoryRuleTypeFromList;
  std::vector<Ref<LogCategory>> chosen;
  for (auto& category : all) {
    // A type without a GUID counts as unlisted: a from-list rule drops it and an except-list rule
    // keeps it.
    bool inList = category->guid && listed.count(*category->guid) > 0;
    if (inList == keepListed) chosen.push_back(category);
  }
  return chosen;
}

std::string CategoryRule::title() const {
  if (ruleType == CategoryRuleTypeAll) return Localization::localizedString("All");
  if (ruleType != CategoryRuleTypeFromList) return titleForType(ruleType);
  // Counts types found in the tree, not stored GUIDs: three GUIDs of which one is gone count as 2.
  size_t selected = categories().size();
  if (selected == allCategories().size()) return Localization::localizedString("All");
  return LCount("%d activity types", static_cast<long long>(selected));
}

std::string CategoryRule::titleForCommentRule() const {
  if (ruleType == CategoryRuleTypeAll) return Localization::localizedString("On");
  if (ruleType != CategoryRuleTypeFromList) return titleForType(ruleType);
  size_t selected = categories().size();
  if (selected == allCategories().size()) return Localization::localizedString("On");
  if (selected > 0)
    return LCount("%d activity types", static_cast<long long>(selected));
  return Localization::localizedString("Off");
}

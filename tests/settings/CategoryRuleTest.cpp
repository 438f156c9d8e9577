#include "Classes/Model/CategoryGroup.h"
#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Service/CategoryService.h"
#include "tests/settings/SettingsTestSupport.h"

namespace {
std::vector<std::string> guidsOf(const std::vector<Ref<LogCategory>>& list) {
  std::vector<std::string> guids;
  for (const auto& c : list) guids.push_back(c->guid.value_or(""));
  return guids;
}
}  // namespace

// Rules over the activity types of a new home (the default types), with one group added: groups
// are never selected, unknown GUIDs are ignored, and the titles count what is selected.
TEST_F(SettingsTest, CategoryRulesSelectAndNameActivityTypes) {
  UserService::sharedInstance();  // composes the data layer, types included
  auto group = std::make_shared<CategoryGroup>();
  group->name = "Work";
  group->imageGuid = "cat_1";
  ASSERT_TRUE(CategoryService::sharedInstance().saveOrUpdate(group, nullptr));

  std::vector<Ref<LogCategory>> all = CategoryRule::allCategories();
  ASSERT_GE(all.size(), 3u);
  for (const auto& c : all) EXPECT_EQ(c->kind(), ModelKind::LogCategory);
  const std::string a = *all[0]->guid, b = *all[2]->guid;

  struct Case {
    int type;
    std::vector<std::string> list;
    std::vector<std::string> selected;
    std::string title;
    std::string commentTitle;
  };
  std::vector<std::string> allButA = guidsOf(all);
  allButA.erase(allButA.begin());
  const Case cases[] = {
      {CategoryRuleTypeAll, {}, guidsOf(all), "All", "On"},
      {CategoryRuleTypeFromList,
       {b, "NO-SUCH-TYPE", a},
       {a, b},
       "2 activity types",
       "2 activity types"},
      {CategoryRuleTypeFromList, {}, {}, "0 activity types", "Off"},
      {CategoryRuleTypeFromList, guidsOf(all), guidsOf(all), "All", "On"},
      {CategoryRuleTypeAllExceptList,
       {a, *group->guid},
       allButA,
       "All except list",
       "All except list"},
  };
  for (const Case& c : cases) {
    CategoryRule rule;
    rule.ruleType = c.type;
    rule.ruleTypeCategories = c.list;
    SCOPED_TRACE(rule.dictionary().description());
    EXPECT_EQ(guidsOf(rule.categories()), c.selected);
    EXPECT_EQ(rule.title(), c.title);
    EXPECT_EQ(rule.titleForCommentRule(), c.commentTitle);
    // The stored form reads back as the same rule.
    CategoryRule again(rule.dictionary());
    EXPECT_EQ(again.ruleType, c.type);
    EXPECT_EQ(again.ruleTypeCategories, c.list);
  }
}

/*
 * Edits a set of type GUIDs through a checklist and hands the result back as a new rule.
 * viewDidLoad fills the rows and seeds selectedCategories from categoryRule; taps change that set,
 * and the reload after each tap works the marks out again. A group's mark is derived from the
 * types below it and is not stored, so the two cannot disagree. onSave turns the set into an
 * ordered list, calls updateHandler and leaves the screen; the rule passed in is not modified
 * here.
 */
#include "types/CategoriesRuleViewController.h"

#include <algorithm>
#include <unordered_set>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"
#include "types/CategoryViewCell.h"
#include "types/NSArrayArchivedCategories.h"

namespace {
// Walks the tree depth first and adds the GUIDs of plain types only; a group contributes its
// children, not itself. `seen` stops endless recursion if a group is reachable from itself. A
// group holding A, a subgroup with B, and A again yields {A, B}.
void collectTypes(const Ref<LogCategory>& item, std::set<std::string>& out,
                  std::unordered_set<const LogCategory*>& seen) {
  if (!item || !seen.insert(item.get()).second) return;
  if (isGroup(item)) {
    for (const auto& child : static_cast<const CategoryGroup&>(*item).children) {
      collectTypes(child, out, seen);
    }
  } else if (item->guid) {
    out.insert(*item->guid);
  }
}
}  // namespace

// Drawn from the rule's full list of types rather than from the rows, so it does not depend on
// hideArchived.
std::set<std::string> CategoriesRuleViewController::allTypeGuids() {
  std::set<std::string> all;
  for (const auto& t : CategoryRule::allCategories()) {
    if (t && t->guid) all.insert(*t->guid);
  }
  return all;
}

void CategoriesRuleViewController::viewDidLoad() {
  AbstractViewController::viewDidLoad();
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::simpleButtonWithTitle(L("Cancel"), [this] { onCancel(); });
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Save"), [this] { onSave(); });
  CategoryService& service = CategoryService::sharedInstance();
  categories = service.flatten(service.categories());
  // Filtered after flattening, so archived items inside groups are dropped too and not just those
  // at the top level.
  if (hideArchived) categories = withoutArchived(categories);
  totalNumberOfTypes = int(CategoryRule::allCategories().size());
  // Starts from an empty set so that an earlier selection does not mix with the rule's. Without a
  // rule nothing is ticked.
  selectedCategories.clear();
  if (categoryRule) {
    for (const auto& t : categoryRule->categories()) {
      if (t && t->guid) selectedCategories.insert(*t->guid);
    }
  }
}

// Archived types are not filtered out, so with hideArchived set a group can show kPartly although
// each child on show is ticked. Given a plain type, it returns that type's own GUID.
std::set<std::string> CategoriesRuleViewController::childCategories(
    const Ref<LogCategory>& group) {
  std::set<std::string> out;
  std::unordered_set<const LogCategory*> seen;
  collectTypes(group, out, seen);
  return out;
}

int CategoriesRuleViewController::stateForCategory(const Ref<LogCategory>& category) {
  if (!isGroup(category)) {
    return category && category->guid && selectedCategories.count(*category->guid) ? kTicked
                                                                                    : kUnticked;
  }
  // For three types below the group, 3 ticked gives kTicked, 2 gives kPartly and 0 gives
  // kUnticked. A type reachable twice counts once, because `below` is a set.
  const std::set<std::string> below = childCategories(category);
  size_t ticked = 0;
  for (const auto& guid : below) ticked += selectedCategories.count(guid);
  if (ticked == below.size()) return kTicked;  // an empty group counts as fully ticked
  return ticked > 0 ? kPartly : kUnticked;
}

Ref<ui::ImageView> CategoriesRuleViewController::accessoryImageForState(int state) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  Ref<ui::ImageView> view;
  if (state == kTicked) {
    view = std::make_shared<ui::ImageView>(theme->accessoryCheckmarkFull());
  } else if (state == kPartly) {
    view = std::make_shared<ui::ImageView>(theme->accessoryCheckmarkHalf());
  } else {
    // An unticked row gets a view with no image rather than a null one, so the tag can still carry
    // the state.
    view = std::make_shared<ui::ImageView>();
    view->tag = state;
    return view;
  }
  if (view->image) view->sizeToFit();
  if (!theme->ios7StyleTheme) {
    ui::Rect f = view->frame();
    // The extra width stays blank to the right of the picture because the content mode is Left: 20
    // wide with a margin of 10 becomes 30, with the mark in the first 20.
    view->setFrame(ui::Rect(f.x(), f.y(), f.width() + theme->cellMargin, f.height()));
    view->contentMode = ui::ContentMode::Left;
  }
  view->tag = state;
  return view;
}

int CategoriesRuleViewController::numberOfRowsInSection(ui::TableView&, int section) {
  return section == 0 ? 1 : int(categories.size());
}

Ref<ui::TableViewCell> CategoriesRuleViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                           ui::IndexPath path) {
  if (path.section == 0) {
    auto cell = std::make_shared<DefaultViewCell>();
    cell->titleLabel->text = L("Select/deselect all");
    cell->titleLabel->textAlignment = ui::TextAlignment::Center;
    cell->prepareForTableView(table, path);
    return cell;
  }
  auto cell = std::make_shared<CategoryViewCell>(
      themedIdentifierForIdentifier("CategoryCellId", table, path));
  cell->makeLevelMargin = true;
  const Ref<LogCategory>& item = categories[size_t(path.row)];
  cell->setupWithCategory(item);
  cell->accessoryView = accessoryImageForState(stateForCategory(item));
  cell->prepareForTableView(table, path);
  return cell;
}

double CategoriesRuleViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad ? 66 : 44;
}

void CategoriesRuleViewController::didSelectRowAtIndexPath(ui::TableView& table,
                                                           ui::IndexPath path) {
  if (path.section == 0) {
    // Compares counts: with 5 types in all, 5 ticked clears the set, while 4 or fewer ticks
    // everything.
    if (int(selectedCategories.size()) == totalNumberOfTypes) {
      selectedCategories.clear();
    } else {
      // Hidden archived types are ticked too.
      selectedCategories = allTypeGuids();
    }
  } else if (size_t(path.row) < categories.size()) {
    const Ref<LogCategory>& item = categories[size_t(path.row)];
    if (isGroup(item)) {
      const std::set<std::string> below = childCategories(item);
      // A partly ticked group is completed first; a second tap clears it. For an empty group
      // `below` is empty, so the tap changes nothing.
      if (stateForCategory(item) == kTicked) {
        for (const auto& guid : below) selectedCategories.erase(guid);
      } else {
        selectedCategories.insert(below.begin(), below.end());
      }
    } else if (item->guid) {
      // erase returns how many entries it removed, so 0 means the type was not ticked and it is
      // inserted instead.
      if (!selectedCategories.erase(*item->guid)) selectedCategories.insert(*item->guid);
    }
  }
  table.deselectRowAtIndexPath(path);
  // The whole table is reloaded because one tap can change the marks of enclosing groups and of
  // many children.
  table.reloadData();
}

// Without a handler the method returns at once and the screen stays open.
void CategoriesRuleViewController::onSave() {
  if (!updateHandler) return;
  // Holds a strong reference to this screen, so that it outlives the handler call and the pop even
  // if either releases the last other owner.
  Ref<ui::ViewController> keep = self();
  auto rule = std::make_shared<CategoryRule>();
  rule->ruleType = CategoryRuleTypeFromList;
  // The chosen types in the order the list shows them (names made from them read the same way),
  // then any chosen type the list does not show.
  for (const Ref<LogCategory>& item : categories)
    if (item && item->guid && selectedCategories.count(*item->guid))
      rule->ruleTypeCategories.push_back(*item->guid);
  // With rows A, B and a selection of A, B, Z, where Z is hidden, the loop above adds A and B and
  // this one adds Z. The search keeps listed types from being added twice; the leftovers follow
  // the set's sorted order.
  for (const std::string& guid : selectedCategories)
    if (std::find(rule->ruleTypeCategories.begin(), rule->ruleTypeCategories.end(), guid) ==
        rule->ruleTypeCategories.end())
      rule->ruleTypeCategories.push_back(guid);
  // Works on a copy, so the function being run survives if the handler replaces or clears
  // updateHandler.
  UpdateHandler handler = updateHandler;
  handler(rule);
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

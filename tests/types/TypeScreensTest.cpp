// The activity-type screens in a window: creating a type through the editor, validation alerts,
// groups and moves, archiving, manual reordering, the rule picker and the pickers.
#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Model/CategoryRule.h"
#include "Classes/Model/User.h"
#include "Classes/UI/Common/ActionViewCell.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "platform/foundation/AlertRecorder.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"
#include "platform/uikit/ScreenDump.h"
#include "platform/uikit/Window.h"
#include "tests/services/ServiceTestSupport.h"
#include "types/ArchivedCategoriesController.h"
#include "types/CategoriesController.h"
#include "types/CategoriesRuleViewController.h"
#include "types/CategoryDetailsController.h"
#include "types/CategoryViewCell.h"
#include "types/EditCategoryController.h"
#include "types/IconsViewController.h"
#include "types/MoveToController.h"
#include "types/SelectCategoryOrGroupController.h"
#include "types/SelectChildViewController.h"
#include "types/SelectCategoryListView.h"
#include "types/SelectColorController.h"

using namespace ui;

namespace {

// Drives the activity-type screens as a person would, by tapping rows, buttons and alerts, then
// checks both the rows on display and what the database holds. showTypesTab() builds the
// navigation stack and has to run before top() or answer(), which read it. Checks on saved data go
// through stored(), which empties the service cache first, or through direct SQL. The last test
// reuses the fixture for the grid view, which it calls directly without a window or navigation
// stack.
class TypeScreensTest : public ServiceTest {
 protected:
  // The base set-up comes first. Both alert records are shared across tests, so they are emptied
  // here; a leftover entry could satisfy a later check on the last alert.
  void SetUp() override {
    ServiceTest::SetUp();
    AlertRecorder::sharedInstance().clear();
    AlertController::clearHistory();
  }

  // Call this after creating the types a test wants to see at the start. The list becomes the root
  // controller, which is where finished saves and moves are expected to return.
  Ref<CategoriesController> showTypesTab() {
    tab = std::make_shared<CategoriesController>();
    tab->hidesBottomBarWhenPushed = false;
    nav = std::make_shared<NavigationController>(tab);
    window->rootViewController = nav;
    window->makeKeyAndVisible();
    return tab;
  }
  template <class T>
  Ref<T> top() {
    // Gives null when another kind of screen is on top, so a null check on the result also
    // verifies the navigation step before it.
    return std::dynamic_pointer_cast<T>(nav->topViewController());
  }
  // The person answers the alert on show.
  bool answer(const std::string& button) {
    auto alert = std::dynamic_pointer_cast<AlertController>(nav->presentedViewController());
    // False when nothing is presented, when the presented screen is not an alert, or when the
    // alert does not accept the button.
    return alert && alert->answer(button);
  }
  Ref<User> user() { return UserService::sharedInstance().user(); }
  // Reads rows through the table's own cells, so it reports what is displayed and not what the
  // model holds. Type and group rows give the bare name, plain rows are put in square brackets and
  // other cells give their kind in angle brackets, as in "Cooking", "[Archived types]" or
  // "<EmptyDataSetCell>".
  std::vector<std::string> rowNames(TableView& table, int section = 0) {
    std::vector<std::string> names;
    for (int r = 0; r < table.numberOfRowsInSection(section); ++r) {
      auto cell = table.cellForRowAtIndexPath({section, r});
      if (auto type = std::dynamic_pointer_cast<CategoryViewCell>(cell)) {
        names.push_back(type->nameLabel->text);
      } else if (auto plain = std::dynamic_pointer_cast<DefaultViewCell>(cell)) {
        names.push_back("[" + plain->titleLabel->text + "]");
      } else {
        names.push_back("<" + cell->kind() + ">");
      }
    }
    return names;
  }
  // Reads the column straight from the table, bypassing the model and its cache. The type must
  // already have a GUID, since it is dereferenced without a check.
  std::optional<std::string> writer(const Ref<LogCategory>& c) {
    std::optional<std::string> out;
    // The result is captured by reference and returned right after, so this relies on the block
    // having finished when the call comes back.
    dao->dbQueue()->inDatabase([&](Database& db) {
      out = db.stringForQuery("SELECT modified_by FROM categories WHERE guid = ?", {*c->guid});
    });
    return out;
  }
  // Without emptying the cache the lookup could return the object the test already holds, and an
  // unsaved change would pass as saved. It also finds archived types, which the archive test
  // needs.
  Ref<LogCategory> stored(const Ref<LogCategory>& c) {
    types().cleanCache();
    return types().anyCategoryByGUID(*c->guid);
  }

  Ref<Window> window = std::make_shared<Window>(Screen::mainScreen().bounds());
  Ref<NavigationController> nav;
  Ref<CategoriesController> tab;
};

TEST_F(TypeScreensTest, NewTypeThroughTheEditorIsListedAndStored) {
  // With groups off the add button opens the editor directly; with groups on, a chooser between
  // group and type comes first.
  user()->groupsEnabled = false;
  user()->userDeviceId = "device-1";
  showTypesTab();
  // Nothing at all: the empty state, no "Archived types" row; a long press does nothing.
  EXPECT_EQ(rowNames(*tab->tableView), std::vector<std::string>{"<EmptyDataSetCell>"});
  tab->handleLongPress();
  EXPECT_FALSE(tab->tableView->isEditing());

  ASSERT_TRUE(tab->navigationItem().rightBarButtonItems[1]->tap());  // the add button
  auto editor = top<EditCategoryController>();
  ASSERT_NE(editor, nullptr);
  TableView& form = *editor->tableView;
  // A type that does not exist yet has a single section of three rows: name, icon and colour. An
  // existing one shows three sections, because it can also be archived.
  EXPECT_EQ(form.numberOfSections(), 1);
  EXPECT_EQ(form.numberOfRowsInSection(0), 3);
  EXPECT_TRUE(editor->nameViewCell->nameValueField->isFirstResponder());
  // No icon is preselected, and a save without one is refused, so the picker step below is needed.
  EXPECT_EQ(editor->category()->imageGuid, std::nullopt);

  // The typed name survives the icon picker.
  editor->nameViewCell->nameValueField->typeText("Reading");
  ASSERT_TRUE(form.tapRow({0, 1}));
  auto icons = top<IconsViewController>();
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->iconsType, 0);
  auto iconRow = std::dynamic_pointer_cast<SelectIconCell>(icons->tableView->cellForRowAtIndexPath({0, 0}));
  ASSERT_NE(iconRow, nullptr);
  ASSERT_TRUE(iconRow->iconButtons[2]->tap());
  // The same editor instance has to come back, since the unsaved name and icon live in it.
  ASSERT_EQ(top<EditCategoryController>(), editor);
  // The expected icon is taken from the row that was tapped, so the test does not depend on the
  // icon set's order.
  const std::string chosenIcon = iconRow->icons()[2];
  EXPECT_EQ(editor->category()->imageGuid, chosenIcon);
  EXPECT_EQ(editor->nameViewCell->nameValueField->text, "Reading");

  // The palette (setting 0): the first row's second colour.
  user()->colorPickerType = 0;
  ASSERT_TRUE(form.tapRow({0, 2}));
  auto palette = top<SelectColorController>();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->tableView->numberOfRowsInSection(0), 8);
  auto colours = std::dynamic_pointer_cast<SelectColorCell>(palette->tableView->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(colours->colorButtons[1]->tap());
  ASSERT_EQ(top<EditCategoryController>(), editor);
  EXPECT_EQ(editor->category()->color, 0x9A3034u);

  ASSERT_TRUE(editor->navigationItem().rightBarButtonItems[1]->tap());  // Save
  EXPECT_TRUE(AlertRecorder::sharedInstance().alerts().empty());
  EXPECT_EQ(nav->topViewController(), tab);  // a new type returns to the root
  EXPECT_EQ(rowNames(*tab->tableView), std::vector<std::string>{"Reading"});

  auto saved = types().categories();
  ASSERT_EQ(saved.size(), 1u);
  // The values are compared on an object read again from the database, not on the one the list
  // keeps.
  auto row = stored(saved[0]);
  EXPECT_EQ(row->name, "Reading");
  EXPECT_EQ(row->imageGuid, chosenIcon);
  EXPECT_EQ(row->color, 0x9A3034u);
  // Saving through the editor records this device as the writer. Moving and archiving do not, as
  // later tests check.
  EXPECT_EQ(writer(row), "device-1");
  EXPECT_EQ(row->kind(), ModelKind::LogCategory);
  // Order numbers start at 1 for the first type at the top level.
  EXPECT_EQ(row->order, 1u);
}

TEST_F(TypeScreensTest, RefusedSavesShowTheServiceMessageAndStoreNothing) {
  user()->groupsEnabled = false;
  showTypesTab();
  struct Case {
    std::string name;
    std::optional<std::string> icon;
    std::string message;
  };
  // Each case breaks exactly one rule: the first has an icon but no name, the second a name but no
  // icon. The message therefore shows which check refused the save.
  const std::vector<Case> cases{{"", "cat_1", "Activity type name cannot be empty"},
                                {"Walking", std::nullopt, "Select icon"}};
  for (const Case& c : cases) {
    AlertRecorder::sharedInstance().clear();
    tab->onAdd();
    auto editor = top<EditCategoryController>();
    ASSERT_NE(editor, nullptr);
    editor->nameViewCell->nameValueField->typeText(c.name);
    // The icon is set on the editor's working copy directly, which skips the picker and lets the
    // second case leave it out.
    editor->category()->imageGuid = c.icon;
    editor->onSave();
    // The refusal is on screen over the editor; Close leaves the editor.
    const std::string screen = ScreenDump::dump(*window);
    // Matching the line breaks along with the text ties title, message and button together as one
    // alert, so the same words elsewhere on the screen cannot satisfy it.
    EXPECT_NE(screen.find("\n[Alert] Save error\n  " + c.message + "\n  (Close) (cancel)"),
              std::string::npos)
        << screen;
    ScreenDump shown(*window);
    // Asking for an alert action keeps the search from finding some other element labelled Close.
    const ScreenDump::Target* close = shown.find("Close", ScreenDump::Kind::AlertAction);
    ASSERT_TRUE(close && close->tap());
    EXPECT_EQ(top<EditCategoryController>(), editor);  // the editor stays with its edits
    EXPECT_EQ(editor->nameViewCell->nameValueField->text, c.name);
    // Checked after the alert is closed, so neither the refused save nor closing the alert may
    // leave a row behind.
    EXPECT_EQ(number("SELECT COUNT(*) FROM categories"), 0);
    // Leaves the editor so that the next case starts from the list with a fresh one.
    editor->onCancel();
  }
  EXPECT_EQ(nav->topViewController(), tab);
}

TEST_F(TypeScreensTest, GroupsAreMadeThroughTheChooserAndTypesMovedIntoThem) {
  user()->groupsEnabled = true;
  auto walking = newType("Walking");
  showTypesTab();

  // The add button asks for a group or a type; the new group goes back to the root.
  tab->onAdd();
  auto chooser = top<SelectCategoryOrGroupController>();
  ASSERT_NE(chooser, nullptr);
  // Row 0 of the chooser makes a group, which the editor's title confirms.
  ASSERT_TRUE(chooser->tableView->tapRow({0, 0}));
  auto editor = top<EditCategoryController>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->title(), "Create group");
  editor->nameViewCell->nameValueField->typeText("Sport");
  editor->category()->imageGuid = "cat_2";
  editor->onSave();
  ASSERT_EQ(nav->topViewController(), tab);
  // The new group is placed after the existing type, so Sport is at index 1 in the list and in the
  // service.
  EXPECT_EQ(rowNames(*tab->tableView), (std::vector<std::string>{"Walking", "Sport"}));
  auto sport = types().categories()[1];
  ASSERT_EQ(sport->kind(), ModelKind::CategoryGroup);

  // The type's details offer "Move to ..", with the group; moving returns to the root.
  ASSERT_TRUE(tab->tableView->tapRow({0, 0}));
  auto details = top<CategoryDetailsController>();
  ASSERT_NE(details, nullptr);
  // The second section holds the move action. Its row 0 opens the list of destinations.
  ASSERT_EQ(details->tableView->numberOfSections(), 2);
  ASSERT_TRUE(details->tableView->tapRow({1, 0}));
  auto move = top<MoveToController>();
  ASSERT_NE(move, nullptr);
  EXPECT_FALSE(move->moveToTop);  // at the top level there is no "Top" row
  ASSERT_EQ(move->tableView->numberOfRowsInSection(0), 1);
  ASSERT_TRUE(move->tableView->tapRow({0, 0}));
  EXPECT_EQ(nav->topViewController(), tab);

  auto moved = stored(walking);
  EXPECT_EQ(moved->parentGuid, sport->guid);
  EXPECT_EQ(moved->kind(), ModelKind::LogCategory);  // the working copy never makes it a group
  // A null and an empty writer are both accepted; what matters is that no device is named.
  EXPECT_EQ(writer(moved).value_or(""), "");  // the working copy carries no writer
  EXPECT_EQ(rowNames(*tab->tableView), std::vector<std::string>{"Sport"});
  auto badge = std::dynamic_pointer_cast<CategoryViewCell>(tab->tableView->cellForRowAtIndexPath({0, 0}));
  // The badge counts the group's items: Walking is now its only child.
  EXPECT_EQ(badge->numberOfChildrenLabel->text, "1");

  // From the group's details the item chooser adds another type as its last item; the group itself,
  // its present item and (here none) its ancestors cannot be chosen.
  auto running = newType("Running");
  ASSERT_TRUE(tab->tableView->tapRow({0, 0}));
  auto groupDetails = top<CategoryDetailsController>();
  // Section 1 starts with the "Items" heading, so children begin at row 1. That is why Running,
  // the second child, is opened later at row 2.
  ASSERT_EQ(rowNames(*groupDetails->tableView, 1),
            (std::vector<std::string>{"[Items]", "Walking"}));
  groupDetails->onAddChild();
  auto pick = top<SelectChildViewController>();
  ASSERT_NE(pick, nullptr);
  std::vector<bool> allowed;
  // The flat list shows groups followed by their children, so the three answers stand for Sport
  // (the group itself), Walking (already inside) and Running (free to add).
  for (const auto& c : pick->flatCategories) allowed.push_back(pick->isCategoryCanBeSelected(c));
  EXPECT_EQ(allowed, (std::vector<bool>{false, false, true}));  // Sport, Walking, Running
  // The refusal has to hold on the tap itself too, not only in the check above.
  ASSERT_TRUE(pick->tableView->tapRow({0, 0}));  // refused: stays
  EXPECT_EQ(top<SelectChildViewController>(), pick);
  ASSERT_TRUE(pick->tableView->tapRow({0, 2}));
  EXPECT_EQ(top<CategoryDetailsController>(), groupDetails);
  EXPECT_EQ(rowNames(*groupDetails->tableView, 1),
            (std::vector<std::string>{"[Items]", "Walking", "Running"}));
  EXPECT_EQ(stored(running)->parentGuid, sport->guid);
  EXPECT_EQ(stored(running)->order, 1u);

  // Moving the inner type to the top again: "Top" is offered, the group is not (its parent).
  ASSERT_TRUE(groupDetails->tableView->tapRow({1, 2}));
  auto runningDetails = top<CategoryDetailsController>();
  runningDetails->onMoveTo();
  auto back = top<MoveToController>();
  ASSERT_TRUE(back->moveToTop);
  EXPECT_TRUE(back->isDisabled(back->groups[0]));
  // "Top" takes row 0 here. In the earlier move, from the top level, the same row was the group
  // Sport.
  ASSERT_TRUE(back->tableView->tapRow({0, 0}));
  EXPECT_EQ(nav->topViewController(), tab);
  // The top level is stored as no parent at all, not as an empty GUID.
  EXPECT_EQ(stored(running)->parentGuid, std::nullopt);
}

TEST_F(TypeScreensTest, ArchiveAndUnarchiveFromTheDetails) {
  auto reading = newType("Reading");
  auto cooking = newType("Cooking");
  user()->userDeviceId = "device-1";
  showTypesTab();
  ASSERT_TRUE(tab->tableView->tapRow({0, 0}));
  top<CategoryDetailsController>()->onEdit();
  auto editor = top<EditCategoryController>();
  // An existing type has the archive action in section 1, row 0. The same row later offers to
  // unarchive.
  ASSERT_EQ(editor->tableView->numberOfSections(), 3);
  auto action = std::dynamic_pointer_cast<ActionViewCell>(editor->tableView->cellForRowAtIndexPath({1, 0}));
  EXPECT_EQ(action->title(), "Archive");
  // A name typed and not saved is not part of the archive.
  editor->nameViewCell->nameValueField->text = "Renamed";
  ASSERT_TRUE(editor->tableView->tapRow({1, 0}));
  // Tapping the row only asks. The history is read while the alert is open, and nothing is
  // archived until it is answered.
  ASSERT_EQ(AlertController::history().back().message, "Archive activity type?");
  ASSERT_TRUE(answer("Archive"));
  EXPECT_EQ(nav->topViewController(), tab);
  auto row = stored(reading);
  EXPECT_TRUE(row->archived);
  EXPECT_EQ(row->name, "Reading");
  // The device id is set at the start of the test so that this comparison means something: an
  // editor save would have written it.
  EXPECT_NE(writer(row), "device-1");  // archiving does not stamp this device as the writer

  // The row for archived types was absent from the empty list and appears at the end once there is
  // something to show.
  EXPECT_EQ(rowNames(*tab->tableView), (std::vector<std::string>{"Cooking", "[Archived types]"}));
  ASSERT_TRUE(tab->tableView->tapRow({0, 1}));
  auto archived = top<ArchivedCategoriesController>();
  ASSERT_NE(archived, nullptr);
  EXPECT_EQ(rowNames(*archived->tableView), std::vector<std::string>{"Reading"});
  ASSERT_TRUE(archived->tableView->tapRow({0, 0}));
  top<CategoryDetailsController>()->onEdit();
  // This is a new visit, so the editor and its action cell are fetched again; the old references
  // belong to the screen that was left.
  editor = top<EditCategoryController>();
  action = std::dynamic_pointer_cast<ActionViewCell>(editor->tableView->cellForRowAtIndexPath({1, 0}));
  EXPECT_EQ(action->title(), "Unarchive");
  ASSERT_TRUE(editor->tableView->tapRow({1, 0}));
  ASSERT_TRUE(answer("Unarchive"));
  EXPECT_FALSE(stored(reading)->archived);
  // Reading returns to its former place ahead of Cooking, and the archived row goes away with the
  // last archived type.
  EXPECT_EQ(rowNames(*tab->tableView), (std::vector<std::string>{"Reading", "Cooking"}));
  (void)cooking;
}

TEST_F(TypeScreensTest, ManualReorderIsSavedAndOtherOrdersRefuseIt) {
  auto a = newType("A");
  auto b = newType("B");
  auto c = newType("C");
  showTypesTab();

  // A move by hand has no meaning while another order decides the rows, so the long press must
  // explain itself and stay out of editing.
  user()->categoryOrder = 1;  // by name
  tab->handleLongPress();
  EXPECT_FALSE(tab->tableView->isEditing());
  EXPECT_EQ(ProgressOverlay::status(),
            "Reorder is available only for Manual mode. Switch to Manual mode");

  // Menu item 0 writes order 0 to the user, and that value is what lets the next long press start
  // editing.
  tab->didSelectMenuItem(0);  // Manual
  EXPECT_EQ(user()->categoryOrder, 0);
  tab->handleLongPress();
  ASSERT_TRUE(tab->tableView->isEditing());
  // The row at index 2 is taken out and put back at index 0, so A, B, C becomes C, A, B. This is
  // visible at once but not saved yet.
  ASSERT_TRUE(tab->tableView->moveRow({0, 2}, {0, 0}));
  EXPECT_EQ(rowNames(*tab->tableView), (std::vector<std::string>{"C", "A", "B"}));
  // Cancel drops the unsaved order.
  tab->navigationItem().leftBarButtonItems[1]->tap();
  EXPECT_FALSE(tab->tableView->isEditing());
  EXPECT_EQ(rowNames(*tab->tableView), (std::vector<std::string>{"A", "B", "C"}));

  // Enters reordering directly, without the long press, and starts again from the order that
  // Cancel restored.
  tab->activateReorder();
  ASSERT_TRUE(tab->tableView->moveRow({0, 2}, {0, 0}));
  tab->navigationItem().rightBarButtonItems[1]->tap();  // Save
  EXPECT_FALSE(tab->tableView->isEditing());
  EXPECT_EQ(rowNames(*tab->tableView), (std::vector<std::string>{"C", "A", "B"}));
  // Saving renumbers the whole list from 1 in display order: C gets 1, A gets 2 and B gets 3.
  EXPECT_EQ(stored(c)->order, 1u);
  EXPECT_EQ(stored(a)->order, 2u);
  EXPECT_EQ(stored(b)->order, 3u);
}

TEST_F(TypeScreensTest, RulePickerTurnsAllExceptIntoAnExplicitSortedList) {
  auto sport = newGroup("Sport");
  auto walking = newType("Walking", sport->guid);
  auto running = newType("Running", sport->guid);
  auto reading = newType("Reading");
  auto hidden = newType("Hidden");
  // The flag has to be saved before the rule is shown, because the picker gets its types from the
  // service.
  hidden->archived = true;
  Error error;
  ASSERT_TRUE(types().saveOrUpdate(hidden, &error));

  auto rule = std::make_shared<CategoryRule>();
  rule->ruleType = CategoryRuleTypeAllExceptList;
  // Everything except Running is selected, which means Walking, Reading and the archived Hidden. A
  // later save has to carry the last one along although it has no row.
  rule->ruleTypeCategories = {*running->guid};
  user()->commentOnStartCategoryRule = rule;
  UserService::sharedInstance().updateUser(user());

  showTypesTab();
  auto picker = std::make_shared<CategoriesRuleViewController>();
  picker->categoryRule = user()->commentOnStartCategoryRule;
  picker->hideArchived = true;
  picker->updateHandler = [](const Ref<CategoryRule>& r) {
    Ref<User> u = UserService::sharedInstance().user();
    u->commentOnStartCategoryRule = r;
    UserService::sharedInstance().updateUser(u);
  };
  nav->pushViewController(picker, false);
  TableView& table = *picker->tableView;
  // Section 0 holds the select-all row and section 1 the types. Children follow their group
  // directly, and Hidden has no row because archived types are hidden.
  EXPECT_EQ(rowNames(table, 1), (std::vector<std::string>{"Sport", "Walking", "Running", "Reading"}));
  // The mark is read from the tag of the accessory view. The cell is requested anew on each call,
  // so a state from before a tap is never reused.
  auto state = [&](int row) {
    return std::dynamic_pointer_cast<CategoryViewCell>(table.cellForRowAtIndexPath({1, row}))
        ->accessoryView->tag;
  };
  // A group's mark comes from its children: one of Sport's two is selected, so it is half marked.
  EXPECT_EQ(state(0), CategoriesRuleViewController::kPartly);
  EXPECT_EQ(state(1), CategoriesRuleViewController::kTicked);
  EXPECT_EQ(state(2), CategoriesRuleViewController::kUnticked);
  EXPECT_EQ(state(3), CategoriesRuleViewController::kTicked);

  // The half-marked group ticks both; again clears both.
  ASSERT_TRUE(table.tapRow({1, 0}));
  EXPECT_EQ(state(0), CategoriesRuleViewController::kTicked);
  // A fully marked group clears its children, while a half-marked one fills them first. Getting
  // from the starting state to none takes two taps.
  ASSERT_TRUE(table.tapRow({1, 0}));
  EXPECT_EQ(state(1), CategoriesRuleViewController::kUnticked);
  EXPECT_EQ(state(2), CategoriesRuleViewController::kUnticked);
  // Ticks only the child. Reading and the hidden type were not touched by the group taps and
  // remain selected.
  ASSERT_TRUE(table.tapRow({1, 1}));  // Walking alone

  // The caches are rebuilt before Save: the selection is kept by GUID.
  types().cleanCache();
  picker->onSave();
  EXPECT_EQ(nav->topViewController(), tab);
  UserService::sharedInstance().updateUser(UserService::sharedInstance().user());
  Ref<CategoryRule> saved = UserService::sharedInstance().user()->commentOnStartCategoryRule;
  ASSERT_NE(saved, nullptr);
  // The rule changes from an exclusion to an explicit list on save, so types created later are not
  // included by it.
  EXPECT_EQ(saved->ruleType, CategoryRuleTypeFromList);
  // The hidden archived type was selected by the rule and stays so.
  // The shown types come in the list's order, then the one the list does not show.
  std::vector<std::string> expected{*walking->guid, *reading->guid, *hidden->guid};
  std::vector<std::string> got = saved->ruleTypeCategories;
  ASSERT_EQ(got.size(), 3u);
  // The position of the hidden type has to be checked before sorting, which discards the order.
  // The sorted comparison then covers only which GUIDs are present.
  EXPECT_EQ(got.back(), *hidden->guid);
  std::sort(expected.begin(), expected.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);

  // Select-all also ticks the hidden archived type; pressing again clears everything.
  auto again = std::make_shared<CategoriesRuleViewController>();
  again->categoryRule = saved;
  again->hideArchived = true;
  nav->pushViewController(again, false);
  ASSERT_TRUE(again->tableView->tapRow({0, 0}));
  // The four are Walking, Running, Reading and Hidden. The group Sport is not counted, as only
  // types are selected.
  EXPECT_EQ(again->selectedCategories.size(), 4u);
  EXPECT_TRUE(again->selectedCategories.count(*hidden->guid));
  ASSERT_TRUE(again->tableView->tapRow({0, 0}));
  EXPECT_TRUE(again->selectedCategories.empty());
  again->onCancel();
}

TEST_F(TypeScreensTest, ATypeRemovedMeanwhileIsNeverWrittenBack) {
  user()->groupsEnabled = true;
  auto walking = newType("Walking");
  newGroup("Sport");
  showTypesTab();
  ASSERT_TRUE(tab->tableView->tapRow({0, 0}));
  auto details = top<CategoryDetailsController>();
  ASSERT_EQ(details->category->name, "Walking");
  // Opens the editor on top of the details, so two screens hold the type when it is removed.
  details->onEdit();
  auto editor = top<EditCategoryController>();

  // A sync removes the type while both screens are open.
  ASSERT_TRUE(types().remove(types().categoryByGUID(*walking->guid), nullptr));
  editor->nameViewCell->nameValueField->text = "Walking again";
  editor->onSave();
  // The person has to learn that the edit was dropped, so the failed save raises an alert and does
  // not just close the editor.
  ASSERT_TRUE(AlertRecorder::sharedInstance().lastAlert().has_value());
  // Both the editor and the details are left, since neither has anything to show any more.
  EXPECT_EQ(nav->topViewController(), tab);
  // Removal marks the row and keeps it in the table. A save that wrote the old copy back could
  // have cleared this mark.
  EXPECT_EQ(number("SELECT is_deleted FROM categories WHERE guid = ?", {*walking->guid}), 1);
  // Searching by name and not by GUID also rules out the edit being stored as a new type.
  EXPECT_EQ(number("SELECT COUNT(*) FROM categories WHERE name = 'Walking again'"), 0);
}

}  // namespace

namespace {

// Records the picks in order, so a test can check both what was chosen and that opening a group
// was not reported as a choice.
class GridPicks : public SelectCategoryViewDelegate {
 public:
  std::vector<std::string> picked;
  void didSelectCategory(SelectCategoryListView&, const Ref<LogCategory>& c) override {
    picked.push_back(c->name.value_or(""));
  }
};

using TypeGridTest = TypeScreensTest;

TEST_F(TypeGridTest, GroupsOpenInPlaceAndLeadBackUpWithoutArchivedItems) {
  // Shows groups as buttons that open in place. With the setting off, the grid lists types only,
  // as the end of the test checks.
  UserService::sharedInstance().user()->activityTabShowGroups = true;
  auto outer = newGroup("Outer");
  auto inner = newGroup("Inner", outer->guid);
  newType("Deep", inner->guid);
  auto gone = newType("Gone", outer->guid);
  // Gone is archived inside a group that stays active, so the filter has to work within an opened
  // group too.
  gone->archived = true;
  Error error;
  ASSERT_TRUE(types().saveOrUpdate(gone, &error));
  newType("Top");

  SelectCategoryListView grid(Rect(0, 0, 320, 400));
  GridPicks picks;
  grid.reloadData();
  // Only the top level is counted; Inner, Deep and Gone all lie below Outer.
  EXPECT_EQ(grid.categories.size(), 2u);  // Outer, Top
  grid.didButtonPressed(1);               // without a delegate nothing happens
  grid.selectCategoryDelegate = &picks;

  grid.didButtonPressed(0);  // Outer: the back button, then Inner only (Gone is archived)
  ASSERT_NE(grid.parentGroup, nullptr);
  EXPECT_EQ(grid.categories.size(), 1u);
  // Two buttons, back and Inner, share a single row.
  EXPECT_EQ(grid.numberOfRowsInSection(0), 1);
  // Inside a group the back button takes position 0, so the category at index i is button i + 1.
  // Button 1 here is therefore categories[0].
  grid.didButtonPressed(1);  // Inner
  ASSERT_EQ(grid.parentGroup->name, "Inner");
  grid.didButtonPressed(1);  // Deep
  // Opening Outer and Inner told the delegate nothing; only a plain type counts as a pick.
  EXPECT_EQ(picks.picked, std::vector<std::string>{"Deep"});

  grid.didButtonPressed(0);  // up to Outer
  EXPECT_EQ(grid.parentGroup->name, "Outer");
  // A parent that has disappeared leads to the top level, not to an empty grid.
  grid.parentGroup->parentGuid = "MISSING";
  grid.didButtonPressed(0);
  EXPECT_EQ(grid.parentGroup, nullptr);
  EXPECT_EQ(grid.categories.size(), 2u);
  // At the top level there is no back button, so positions match the indexes again and button 1 is
  // Top.
  grid.didButtonPressed(1);
  EXPECT_EQ(picks.picked, (std::vector<std::string>{"Deep", "Top"}));

  // Plain types only: every type of every group at one level, archived ones left out.
  UserService::sharedInstance().user()->activityTabShowGroups = false;
  // The setting was changed after the grid had loaded, so its categories have to be worked out
  // again.
  grid.updateCategories();
  std::vector<std::string> names;
  for (const auto& c : grid.categories) names.push_back(c->name.value_or(""));
  // Deep comes up from two levels down, ahead of Top. Both groups are gone from the list, and Gone
  // stays out because it is archived.
  EXPECT_EQ(names, (std::vector<std::string>{"Deep", "Top"}));
}

}  // namespace

// Shared helpers of the More and settings tests: a window with a navigation stack, and the
// person's verbs on settings rows (tap a row, flip its switch, pick from the opened list).
#pragma once
#include <string>

#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/SelectValueViewController.h"
#include "Classes/UI/Common/SwitchViewCell.h"
#include "Classes/UI/More/Settings/SettingsTableController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

// The helpers that open or pick from lists read nav, which stays null until show() has run, so a
// test calls show() first.
class MoreTest : public ZentrelTest {
 protected:
  Ref<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
  Ref<ui::NavigationController> nav;

  // T needs a tableView, because the table is loaded here once the window is visible. A second
  // call builds a new navigation stack and makes it the window's root, so a test that wants to
  // keep its stack pushes onto nav instead.
  template <class T>
  Ref<T> show(Ref<T> screen) {
    nav = std::make_shared<ui::NavigationController>(screen);
    window->rootViewController = nav;
    window->makeKeyAndVisible();
    screen->tableView->ensureLoaded();
    return screen;
  }
  static Ref<User> user() { return UserService::sharedInstance().user(); }

  // Counts the posts of a notification from now on.
  struct Counter {
    int count = 0;
    std::string name;
    // The centre is given this object's own address and the callback captures it, so a Counter has
    // to stay where it was built: a copy would not be registered and its count would stand still.
    explicit Counter(std::string n) : name(std::move(n)) {
      NotificationCenter::defaultCenter().addObserver(name, this,
                                                      [this](const Notification&) { ++count; });
    }
    ~Counter() { NotificationCenter::defaultCenter().removeObserver(this); }
  };

  // An unknown title records a failure but does not stop the test; the caller then goes on with a
  // default path.
  static ui::IndexPath pathOf(SettingsTableController& screen, const std::string& title) {
    auto path = screen.indexPathForTitle(title);
    EXPECT_TRUE(path) << title;
    return path.value_or(ui::IndexPath{});
  }
  // The placeholder text makes a comparison fail readably when the row is of another cell type.
  static std::string detailOf(SettingsTableController& screen, const std::string& title) {
    auto cell = std::dynamic_pointer_cast<DefaultViewCell>(
        screen.tableView->cellForRowAtIndexPath(pathOf(screen, title)));
    return cell ? cell->detailLabel->text : "<no value row>";
  }
  // False when the row holds no switch, otherwise whatever toggle() reports.
  static bool flip(SettingsTableController& screen, const std::string& title) {
    auto cell = std::dynamic_pointer_cast<SwitchViewCell>(
        screen.tableView->cellForRowAtIndexPath(pathOf(screen, title)));
    return cell && cell->switchControl->toggle();
  }
  // False stands both for a switch that is off and for a row without a switch.
  static bool switchState(SettingsTableController& screen, const std::string& title) {
    auto cell = std::dynamic_pointer_cast<SwitchViewCell>(
        screen.tableView->cellForRowAtIndexPath(pathOf(screen, title)));
    return cell && cell->switchControl->isOn();
  }
  // Taps the row and returns the list it opened (empty when it opened none).
  Ref<SelectValueViewController> openList(SettingsTableController& screen,
                                          const std::string& title) {
    // The opened list is recognised by being on top of the stack after the tap, so a row that
    // pushes another kind of screen gives null too.
    screen.tableView->tapRow(pathOf(screen, title));
    auto list = std::dynamic_pointer_cast<SelectValueViewController>(nav->topViewController());
    if (list) list->tableView->ensureLoaded();
    return list;
  }
  // The row counts within section 0 of the list. False means that no list opened or that the tap
  // was not accepted.
  bool pick(SettingsTableController& screen, const std::string& title, int row) {
    auto list = openList(screen, title);
    return list && list->tableView->tapRow(ui::IndexPath{0, row});
  }
};

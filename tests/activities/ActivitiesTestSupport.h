// Fixture of the Activities screen tests: a fresh database with only the types a case makes, the
// screen as the root of a navigation controller in the key window, and helpers that tap grid
// buttons and row controls the way a person does.
#pragma once
#include <string>
#include <vector>

#include "Classes/Model/User.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Activity/ActivitiesController.h"
#include "Classes/UI/Activity/CurrentActivityItem.h"
#include "Classes/UI/Activity/SelectCategoryViewCell.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Window.h"
#include "tests/services/ServiceTestSupport.h"

class ActivitiesTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // No confirmations unless a case asks for them.
    changeUser([](User& u) { u.warnOnStartStopActivity = false; });
  }
  void TearDown() override {
    if (screen && screen->isViewLoaded()) screen->viewWillDisappear(false);
    window.reset();
    nav.reset();
    screen.reset();
    ServiceTest::TearDown();
  }

  template <class F>
  void changeUser(F change) {
    Ref<User> user = UserService::sharedInstance().user();
    user->userDeviceId = "DEVICE-1";
    user->runBefore = true;  // before the first start completes, taps are always simple
    change(*user);
    UserService::sharedInstance().updateUser(user);
  }

  // Shows the screen (viewDidLoad, viewWillAppear) in the key window.
  void show() {
    screen = std::make_shared<ActivitiesController>();
    nav = std::make_shared<ui::NavigationController>(screen);
    window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
    window->rootViewController = nav;
    window->makeKeyAndVisible();
  }

  ui::TableView& table() { return *screen->tableView; }

  // The grid button showing `name` (its label), or null.
  Ref<SelectCategoryButton> gridButton(const std::string& name) {
    for (int r = 0; r < table().numberOfRowsInSection(1); ++r) {
      auto row =
          std::dynamic_pointer_cast<SelectCategoryViewCell>(table().cellForRowAtIndexPath({1, r}));
      if (!row) continue;
      for (const auto& b : row->buttons)
        if (b->enabled && b->categoryLabel->text == name) return b;
    }
    return nullptr;
  }
  bool tapType(const std::string& name) {
    Ref<SelectCategoryButton> b = gridButton(name);
    return b && b->tap();
  }
  Ref<CurrentActivityItem> row(int r) {
    return std::dynamic_pointer_cast<CurrentActivityItem>(table().cellForRowAtIndexPath({0, r}));
  }
  std::vector<std::string> rowNames() {
    std::vector<std::string> names;
    for (int r = 0; r < table().numberOfRowsInSection(0); ++r)
      names.push_back(row(r)->nameLabel->text);
    return names;
  }
  // The alert on show, or null.
  ui::AlertController* shownAlert() {
    return dynamic_cast<ui::AlertController*>(window->topViewController());
  }
  // Lets the clock run, firing the screen's timer on the way.
  void letTimePass(double seconds) {
    Clock::advance(seconds);
    RunLoop::main().runUntilIdle();
  }

  Ref<ActivitiesController> screen;
  Ref<ui::NavigationController> nav;
  Ref<ui::Window> window;
};

// Shared set-up of the history screen tests: a fresh database behind the real services, helpers
// for types and stopped activities, the screens shown in a window, and reading the alerts shown.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/GUID.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/AlertRecorder.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

class HistoryTest : public ZentrelTest {
 protected:
  Ref<DAO> dao;
  Ref<ui::Window> window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
  Ref<ui::NavigationController> nav;

  void SetUp() override {
    ZentrelTest::SetUp();
    dao = UserService::sharedInstance().dao();
    ASSERT_TRUE(dao && dao->isReady());
    dao->setSecondsPrecision(true);
    ui::AlertController::clearHistory();
    AlertRecorder::sharedInstance().clear();
  }

  template <class T>
  Ref<T> show(Ref<T> root) {
    nav = std::make_shared<ui::NavigationController>(root);
    window->rootViewController = nav;
    window->makeKeyAndVisible();
    return root;
  }

  // Local wall-clock time on a day of the pinned zone.
  static Date at(long year, long month, long day, long hour, long minute = 0) {
    DateComponents c = DateComponents::ymd(year, month, day);
    c.hour = hour;
    c.minute = minute;
    c.second = 0;
    return DateExtension::dateFromComponents(c);
  }

  std::string type(const std::string& name) {
    auto c = std::make_shared<LogCategory>();
    c->guid = generateGUID();
    c->name = name;
    c->imageGuid = "cat_1";
    EXPECT_TRUE(dao->saveCategory(c));
    CategoryService::sharedInstance().cleanCache();
    return *c->guid;
  }

  // A stopped activity of the type with one interval per pair of dates.
  Ref<TimeLog> activity(const std::string& typeGuid,
                        const std::vector<std::pair<Date, Date>>& spans,
                        const std::optional<std::string>& comment = {}) {
    auto log = std::make_shared<TimeLog>();
    log->guid = generateGUID();
    log->setCategoryGuid(typeGuid);
    log->comment = comment;
    for (const auto& [from, to] : spans) {
      auto i = std::make_shared<TimeInterval>();
      i->range = DateRange::dateRangeFrom(from, to);
      i->categoryGuid = typeGuid;
      i->comment = comment;
      log->timeIntervals.push_back(i);
    }
    EXPECT_TRUE(dao->saveLog(log));
    LogService::sharedInstance().cleanCache();
    return log;
  }

  static Ref<User> user() { return UserService::sharedInstance().user(); }
  static void saveUser(const Ref<User>& u) { UserService::sharedInstance().updateUser(u); }

  // The alert on show (an AlertController presented in the window), if any.
  Ref<ui::AlertController> presentedAlert() const {
    for (ui::ViewController* vc = nav.get(); vc; vc = vc->presentedViewController().get()) {
      if (auto alert =
              std::dynamic_pointer_cast<ui::AlertController>(vc->presentedViewController())) {
        return alert;
      }
    }
    return nullptr;
  }

  // Title and message of the last alert shown, by a screen or through the error helper.
  static std::pair<std::string, std::string> lastAlert() {
    auto shown = ui::AlertController::history();
    if (!shown.empty()) {
      return {shown.back().title.value_or(""), shown.back().message.value_or("")};
    }
    if (auto recorded = AlertRecorder::sharedInstance().lastAlert()) {
      return {recorded->title, recorded->message};
    }
    return {};
  }
  static bool anyAlert() {
    return !ui::AlertController::history().empty() ||
           AlertRecorder::sharedInstance().lastAlert().has_value();
  }
};

// Fixture of the application tests: a fresh home, the application launched with a real
// ZentrelAppDelegate on the real data layer (default types removed), the bridge's entries
// recorded, the log captured, and helpers for types and activities.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Classes/Model/LogCategory.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/DAO.h"
#include "Classes/Service/LogService.h"
#include "Classes/Service/UserService.h"
#include "app/lib/ZentrelAppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/sqlite/Database.h"
#include "platform/sqlite/DatabaseQueue.h"
#include "platform/uikit/Application.h"
#include "tests/support/ZentrelTest.h"

class AppTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    capture = Log::addCaptureLogger();
  }
  void TearDown() override {
    delegate = nullptr;
    Log::removeAllLoggers();
    ZentrelTest::TearDown();
  }

  // Makes a new delegate with recording bridge entries and launches the application.
  void launch() {
    ui::Application& app = ui::Application::sharedApplication();
    auto d = std::make_shared<ZentrelAppDelegate>();
    d->installLoggers = false;
    d->bridge.processClickWithAction = [this](const std::string& action, const std::string& id) {
      clicks.push_back(action + " " + id);
    };
    d->bridge.saveCloudSubscription = [this](const std::string& type, const std::string& id) {
      subscriptions.push_back(type + " " + id);
    };
    app.delegate = d;
    delegate = d.get();
    app.launch();
    app.runUntilIdle();
  }

  // The data layer without its default types.
  void clearTypes() {
    UserService::sharedInstance().dao()->dbQueue()->inDatabase(
        [](Database& db) { db.executeUpdate("DELETE FROM categories"); });
    CategoryService::sharedInstance().cleanCache();
  }

  Ref<LogCategory> newType(const std::string& name) {
    auto t = std::make_shared<LogCategory>();
    t->name = name;
    t->imageGuid = "cat_1";
    Error error;
    EXPECT_TRUE(CategoryService::sharedInstance().saveOrUpdate(t, &error)) << error.failureReason;
    return t;
  }

  Ref<TimeLog> start(const Ref<LogCategory>& type) {
    return LogService::sharedInstance().startForCategory(type, std::nullopt);
  }

  // Activities in progress of the type, in service order.
  std::vector<Ref<TimeLog>> inProgress(const Ref<LogCategory>& type) {
    std::vector<Ref<TimeLog>> out;
    for (const auto& log : LogService::sharedInstance().currentActivities())
      if (log->categoryGuid() == type->guid) out.push_back(log);
    return out;
  }

  bool logged(const std::string& text) const {
    for (const auto& line : capture->lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  bool open(const std::string& url) {
    bool answer = ui::Application::sharedApplication().receiveURL(url);
    ui::Application::sharedApplication().runUntilIdle();
    return answer;
  }

  static ui::Application& app() { return ui::Application::sharedApplication(); }

  ZentrelAppDelegate* delegate = nullptr;
  std::shared_ptr<LogCapture> capture;
  std::vector<std::string> clicks, subscriptions;
};

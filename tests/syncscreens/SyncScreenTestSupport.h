// The synchronisation and backup screens in a window, driven as a person would through the screen
// dump: tap by text, type into fields, answer alerts. A local sync server holds the account.
#pragma once
#include <memory>
#include <string>

#include "Classes/Service/Sync/SyncService.h"
#include "Classes/Service/UserService.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenDump.h"
#include "platform/uikit/Window.h"
#include "tests/support/SyncTestServer.h"
#include "tests/support/ZentrelTest.h"

class SyncScreenTest : public ZentrelTest {
 protected:
  static constexpr const char* kEmail = "ann@example.com";
  static constexpr const char* kPassword = "Sekrit-Phrase-42";

  void SetUp() override {
    ZentrelTest::SetUp();
    Keychain::useMemoryStore(true);
    capture = Log::addCaptureLogger();
    UserService::sharedInstance().user();  // composes the data layer
    window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
  }
  void TearDown() override {
    window.reset();
    nav.reset();
    Log::removeAllLoggers();
    server.reset();
    ZentrelTest::TearDown();
  }

  void startServer() {
    server = std::make_unique<SyncTestServer>();
    server->addAccount(kEmail, kPassword);
    SyncService::setServerAddress(server->baseAddress());
  }

  void show(const Ref<ui::ViewController>& root) {
    nav = std::make_shared<ui::NavigationController>(root);
    window->rootViewController = nav;
    window->makeKeyAndVisible();
  }
  std::string dump() { return ui::ScreenDump::dump(*window); }
  // Taps what the person sees under `what` (alert buttons and bar items first).
  void tap(const std::string& what) {
    ui::ScreenDump d(*window);
    const ui::ScreenDump::Target* target = d.find(what);
    ASSERT_TRUE(target) << "nothing to tap named " << what << " in\n" << d.text();
    ASSERT_TRUE(target->tap()) << what;
  }
  // Runs the main loop until the screen is idle (no overlay) and `done` holds.
  template <class F>
  void waitFor(F done) {
    ASSERT_TRUE(
        RunLoop::main().runUntil([&] { return !ui::ProgressOverlay::isVisible() && done(); }, 30))
        << dump();
  }
  // The last alert shown, as "title / message".
  static std::string lastAlert() {
    auto history = ui::AlertController::history();
    if (history.empty()) return "";
    return history.back().title.value_or("") + " / " + history.back().message.value_or("");
  }
  static bool alertShown(const std::string& titleAndMessage) {
    for (const auto& a : ui::AlertController::history())
      if (a.title.value_or("") + " / " + a.message.value_or("") == titleAndMessage) return true;
    return false;
  }
  template <class T>
  Ref<T> top() {
    return std::dynamic_pointer_cast<T>(nav->topViewController());
  }

  std::shared_ptr<LogCapture> capture;
  std::unique_ptr<SyncTestServer> server;
  Ref<ui::Window> window;
  Ref<ui::NavigationController> nav;
};

// The application's entry point. With no arguments it launches the application (the window with
// its tab bar) and runs the interactive shell on standard input and output, so a person or a
// script can use every screen; "--window" shows the phone's screen in a desktop window that takes
// the mouse and keyboard as touches, with the shell still reading standard input beside it;
// "--print-home" only reports where the data lives.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "Classes/Service/UserService.h"
#include "app/lib/ZentrelAppDelegate.h"
#include "app/wiring/DeviceBridge.h"
#include "app/wiring/ScreenWiring.h"
#include "platform/foundation/HeapPrefault.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/LanguageChoice.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessThreads.h"
#include "platform/desktop/DeviceWindow.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/Window.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: zentrel [--window | --print-home]\n"
               "  with no arguments: start the application and read shell commands from standard "
               "input (\"help\" lists them)\n"
               "  --window: show the phone's screen in a window (mouse and keyboard are touches); "
               "the shell still reads standard input\n");
  return 2;
}

bool databaseUsable() {
  UserService& users = UserService::sharedInstance();
  if (const auto& failure = users.databaseError()) {
    // The description says what "cannot be used" says already; the reason is what to tell.
    std::string reason = failure->failureReason.empty() ? "" : ": " + failure->failureReason;
    if (reason.empty() || reason.back() != '.') reason += '.';
    std::fprintf(stderr, "zentrel: the database at %s cannot be used%s\n",
                 UserService::dbPath().c_str(), reason.c_str());
    return false;
  }
  return true;
}

int printHome() {
  Log::addConsoleLogger();
  if (!databaseUsable()) return 1;
  std::printf("Zentrel data lives in %s\n", Home::root().c_str());
  std::printf("Shared container: %s\n", Home::appGroup().c_str());
  std::printf("Database: %s\n", UserService::dbPath().c_str());
  return 0;
}

int runApplication(bool inWindow) {
  // The device's screen: ZENTREL_SCREEN=320x568 (a narrow phone), =pad, ... (see Screen).
  if (const char* screen = std::getenv("ZENTREL_SCREEN"); screen && *screen) {
    if (!ui::Shell::setUpScreen(screen)) {
      std::fprintf(stderr,
                   "zentrel: ZENTREL_SCREEN=%s is no screen: use WIDTHxHEIGHT in points, "
                   "phone, narrow or pad.\n",
                   screen);
      return 2;
    }
  }
  // The window opens for that screen before the application starts any thread of its own.
  if (inWindow) ui::DeviceWindow::prepare("zentrel");
  // The language chosen in the settings takes effect here, before any text is made.
  LanguageChoice::applyAtStart();
  // An unusable database is reported before anything runs on it: the first-launch steps
  // (remembered as done) must not run on a file that cannot hold what they record.
  if (!databaseUsable()) return 1;
  ui::Application& app = ui::Application::sharedApplication();
  ScreenWiring::install();
  auto delegate = std::make_shared<ZentrelAppDelegate>();
  DeviceBridge::install(*delegate);
  app.delegate = delegate;
  app.launch();
  app.runUntilIdle();

  ui::Shell shell(*delegate->window);
  DeviceBridge::addShellCommands(shell);
  shell.echo = !isatty(STDIN_FILENO);  // a piped script reads better with its commands shown
  // Standard input ends early when a signal asks the process to end: the shell then stops as at
  // the end of its input, and so does the window.
  std::istream& in = ProcessThreads::standardInput();
  int status = inWindow ? ui::DeviceWindow::run("zentrel", shell, in, std::cout)
                        : shell.run(in, std::cout);
  DeviceBridge::settle();
  app.terminate();
  Log::flush();
  return status;
}

int run(int argc, char** argv) {
  std::string error;
  if (!Home::ensure(&error)) {
    std::fprintf(stderr, "zentrel: %s.\n", error.c_str());
    return 1;
  }
  if (argc == 1) return runApplication(false);
  if (argc == 2 && std::strcmp(argv[1], "--window") == 0) return runApplication(true);
  if (argc == 2 && std::strcmp(argv[1], "--print-home") == 0) return printHome();
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  HeapPrefault::prefaultHeap(512 * 1024);
  // Every thread started from here on ends before main returns, on every path out of run().
  ProcessThreads::Scope threads;
  return threads.finish(run(argc, argv));
}

#include "platform/uikit/Shell.h"

#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/uikit/Application.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/ScreenDump.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/Window.h"

namespace ui {

namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

const char* kHelp =
    "show | tap <text|#n> | back | tab <title|n> | alert <button> | type [#n] <text> | return |\n"
    "toggle <text|#n> | delete <text|#n> | swipe <text|#n> <action> | open <url> |\n"
    "wait <seconds> | rotate | background | foreground | screenshot <file.png> | help | quit\n";

// The navigation controller of the screen on top, following tabs.
NavigationController* topNavigation(ViewController* vc) {
  while (vc) {
    if (auto* nav = dynamic_cast<NavigationController*>(vc)) return nav;
    if (auto* tab = dynamic_cast<TabBarController*>(vc)) {
      vc = tab->selectedViewController().get();
      continue;
    }
    return nullptr;
  }
  return nullptr;
}

}  // namespace

void Shell::show(std::ostream& out) { out << ScreenDump::dump(window_); }

int Shell::run(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    if (echo) out << "> " << line << "\n";
    if (!execute(line, out)) break;
  }
  return 0;
}

bool Shell::execute(const std::string& raw, std::ostream& out) {
  std::string line = trim(raw);
  if (line.empty() || line[0] == '#') return true;  // blank lines and comments in scripts
  std::string cmd = line, arg;
  if (auto sp = line.find(' '); sp != std::string::npos) {
    cmd = line.substr(0, sp);
    arg = trim(line.substr(sp + 1));
  }
  Application& app = Application::sharedApplication();
  auto settle = [&] {
    app.runUntilIdle();
    show(out);
  };
  auto fail = [&](const std::string& why) { out << "? " << why << "\n"; };

  if (cmd == "quit" || cmd == "exit") return false;
  if (cmd == "help") {
    out << kHelp;
    return true;
  }
  if (cmd == "show") {
    app.runUntilIdle();
    show(out);
    return true;
  }
  if (cmd == "tap" || cmd == "alert" || cmd == "toggle" || cmd == "tab") {
    if (arg.empty()) {
      fail(cmd + " what?");
      return true;
    }
    ScreenDump dump(window_);
    std::optional<ScreenDump::Kind> kind;
    if (cmd == "alert") kind = ScreenDump::Kind::AlertAction;
    if (cmd == "toggle") kind = ScreenDump::Kind::Switch;
    if (cmd == "tab") kind = ScreenDump::Kind::Tab;
    const ScreenDump::Target* t = nullptr;
    if (cmd == "tab" && std::isdigit(static_cast<unsigned char>(arg[0]))) {
      int n = std::atoi(arg.c_str());
      int seen = 0;
      for (const auto& cand : dump.targets()) {
        if (cand.kind == ScreenDump::Kind::Tab && ++seen == n) t = &cand;
      }
    } else {
      t = dump.find(arg, kind);
    }
    if (!t) {
      fail("nothing to " + cmd + ": " + arg);
      return true;
    }
    if (t->blocked) {
      fail("an alert is open: answer it first");
      return true;
    }
    if (!t->tap()) {
      fail("cannot " + cmd + ": " + arg);
      return true;
    }
    settle();
    return true;
  }
  if (cmd == "back") {
    ViewController* top = window_.rootViewController.get();
    ViewController* presented = top;
    while (presented && presented->presentedViewController()) {
      presented = presented->presentedViewController().get();
    }
    NavigationController* nav = topNavigation(presented);
    if (nav && nav->goBack()) {
      settle();
    } else if (presented != top && presented && presented->modalInPresentation) {
      fail("this screen cannot be left this way");
    } else if (presented != top && presented) {
      presented->dismissViewControllerAnimated(true);
      settle();
    } else {
      fail("no way back");
    }
    return true;
  }
  if (cmd == "type" || cmd == "return") {
    ScreenDump dump(window_);
    std::string text = arg;
    const ScreenDump::Target* field = nullptr;
    if (cmd == "type" && !arg.empty() && arg[0] == '#') {
      auto sp = arg.find(' ');
      field = dump.find(arg.substr(0, sp), ScreenDump::Kind::Field);
      text = sp == std::string::npos ? "" : arg.substr(sp + 1);
    }
    if (!field) {
      for (const auto& t : dump.targets()) {
        if (t.kind != ScreenDump::Kind::Field || t.blocked) continue;
        bool editing = (t.field && t.field->isFirstResponder()) ||
                       (t.textView && t.textView->isFirstResponder());
        if (editing || !field) field = &t;
        if (editing) break;
      }
    }
    if (!field) {
      fail("no field to type into");
      return true;
    }
    if (field->blocked) {
      fail("an alert is open: answer it first");
      return true;
    }
    if (cmd == "return") {
      if (field->field) field->field->pressReturn();
    } else if (field->field) {
      if (!field->field->replaceText(text)) fail("the field refused the text");
    } else if (field->textView) {
      if (!field->textView->replaceText(text)) fail("the field refused the text");
    }
    settle();
    return true;
  }
  if (cmd == "delete" || cmd == "swipe") {
    std::string what = arg, action;
    if (cmd == "swipe") {
      // The row is everything up to the last word; the action is the last word.
      auto sp = arg.rfind(' ');
      if (sp == std::string::npos) {
        fail("swipe <row> <action>");
        return true;
      }
      what = arg.substr(0, sp);
      action = arg.substr(sp + 1);
    }
    ScreenDump dump(window_);
    const ScreenDump::Target* row = dump.find(what, ScreenDump::Kind::Row);
    if (!row || !row->table) {
      fail("no row: " + what);
      return true;
    }
    if (row->blocked) {
      fail("an alert is open: answer it first");
      return true;
    }
    bool ok = cmd == "delete" ? row->table->swipeToDelete(row->indexPath)
                              : row->table->performSwipeAction(row->indexPath, action);
    if (!ok) {
      fail("cannot " + cmd + ": " + what);
      return true;
    }
    settle();
    return true;
  }
  if (cmd == "open") {
    bool ok = openURL ? openURL(arg) : app.receiveURL(arg);
    if (!ok) out << "(the application did not take the URL)\n";
    settle();
    return true;
  }
  if (cmd == "wait") {
    char* end = nullptr;
    double seconds = std::strtod(arg.c_str(), &end);
    if (arg.empty() || end == arg.c_str() || seconds < 0) {
      fail("wait <seconds>");
      return true;
    }
    app.advanceTime(seconds);
    show(out);
    return true;
  }
  if (cmd == "screenshot") {
    if (arg.empty()) {
      fail("screenshot <file.png>");
      return true;
    }
    app.runUntilIdle();
    std::string error;
    if (ScreenRenderer::savePNG(window_, arg, &error)) {
      out << "(saved " << arg << ")\n";
    } else {
      fail(error);
    }
    return true;
  }
  if (cmd == "rotate") {
    Screen& s = Screen::mainScreen();
    s.rotate(s.isLandscape() ? InterfaceOrientation::Portrait
                             : InterfaceOrientation::LandscapeLeft);
    settle();
    return true;
  }
  if (cmd == "background") {
    app.enterBackground();
    app.runUntilIdle();
    out << "(in the background)\n";
    return true;
  }
  if (cmd == "foreground") {
    app.enterForeground();
    settle();
    return true;
  }
  fail("unknown command: " + cmd + " (try help)");
  return true;
}

}  // namespace ui

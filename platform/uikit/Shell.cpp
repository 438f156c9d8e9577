/*
 * Drives a window by text commands. run reads lines, and execute splits each into a name and an
 * argument and runs the matching entry of the command table. A handler that works on a target
 * takes a fresh ScreenDump, finds the target in it, performs the touch and ends with settle, which
 * lets work finish and prints the screen; fail prints a line starting with a question mark
 * instead. Targets are pointers into their dump, so they are used only while that dump lives. The
 * constructor fills the table, and addCommand can replace an entry later.
 */
#include "platform/uikit/Shell.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <istream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/foundation/Calendar.h"
#include "platform/intents/AppIntentCall.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/BarButtonItem.h"
#include "platform/uikit/SegmentedControl.h"
#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/DatePicker.h"
#include "platform/uikit/DocumentPickerViewController.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/LayoutCheck.h"
#include "platform/uikit/LockScreen.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/PageControl.h"
#include "platform/uikit/PickerView.h"
#include "platform/uikit/ProgressOverlay.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenDump.h"
#include "platform/uikit/ScreenFrames.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/ShakeResponder.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/TouchArea.h"
#include "platform/uikit/TouchPath.h"
#include "platform/uikit/Window.h"
#include "platform/widgets/LiveActivityCenter.h"

namespace ui {

namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  // Text of blanks only ends here, so the search from the back below is sure to find a character.
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // above 127 would be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The navigation controller of the screen on top, following tabs.
NavigationController* topNavigation(ViewController* vc) {
  // A tab bar passes the search on to its selected screen, and the first navigation controller met
  // is the answer. Any other kind of screen, or a tab bar with nothing selected, gives null.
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

// The screen presented last (the root when nothing is presented).
ViewController* topPresented(Window& window) {
  // A window without a root gives null. Callers rely on dynamic_cast turning that null into
  // another null.
  ViewController* vc = window.rootViewController.get();
  while (vc && vc->presentedViewController()) vc = vc->presentedViewController().get();
  return vc;
}

// Splits "#n rest" into the target and the rest; no target when the line does not start with #n.
std::pair<std::string, std::string> leadingNumber(const std::string& arg) {
  // "#3 09:30" gives "#3" and "09:30", and "#3" alone gives "#3" and an empty rest. "#red" has no
  // digit after the sign, so it comes back whole as the rest. The sign stays on the number because
  // ScreenDump::find is given it in that form.
  if (arg.size() > 1 && arg[0] == '#' && std::isdigit(static_cast<unsigned char>(arg[1]))) {
    auto sp = arg.find(' ');
    return {arg.substr(0, sp), sp == std::string::npos ? "" : trim(arg.substr(sp + 1))};
  }
  return {"", arg};
}

// "#n" names that target; otherwise the first target of the kind that passes `accept`.
const ScreenDump::Target* numberedOrFirst(const ScreenDump& dump, const std::string& number,
                                          ScreenDump::Kind kind,
                                          const std::function<bool(const ScreenDump::Target&)>&
                                              accept = nullptr) {
  // A number that names a target of another kind gives null here, which lets the caller answer
  // that it is not a wheel or a slider. A numbered target may be blocked, so callers test that
  // themselves.
  if (!number.empty()) return dump.find(number, kind);
  // Targets within reach are preferred. Only when there is none does the second loop return a
  // blocked one, so that the caller can say what lies over it instead of claiming that the screen
  // has no such control.
  for (const auto& t : dump.targets())
    if (t.kind == kind && !t.blocked && (!accept || accept(t))) return &t;
  for (const auto& t : dump.targets())
    if (t.kind == kind && (!accept || accept(t))) return &t;
  return nullptr;
}

// A wheel's row by its title: whole, then ignoring case, then by prefix; -1 when none.
int rowTitled(PickerView& picker, int component, const std::string& value) {
  int rows = picker.rowCount(component);
  std::string lv = lower(value);
  // Each pass goes through every row before a looser one starts. With rows "10" and "1", the value
  // "1" finds row 1 in the first pass; a single pass that took prefixes too would stop at "10".
  for (int pass = 0; pass < 3; ++pass) {
    for (int r = 0; r < rows; ++r) {
      std::string title = picker.title(r, component);
      if (pass == 0 && title == value) return r;
      if (pass == 1 && lower(title) == lv) return r;
      // rfind from position 0 matches only at the start of the title. Without the test for an
      // empty value, an empty text would be a prefix of the first row and choose it.
      if (pass == 2 && !lv.empty() && lower(title).rfind(lv, 0) == 0) return r;
    }
  }
  return -1;
}

// "a | b" gives "a" and "b", and "a|" gives "a" and an empty part. There is at least one part even
// for empty text, so pick may read the first without a check.
std::vector<std::string> splitBars(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t bar = s.find('|', start);
    parts.push_back(trim(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

// "2026-12-16 09:30", "2026-12-16" (keeps the time) or "09:30" (keeps the day), in the device's
// zone; absent when it reads as none of them.
std::optional<::Date> parseDate(const std::string& text, ::Date current) {
  Calendar cal = Calendar::currentCalendar();
  DateComponents now = cal.components(
      CalendarUnit(CalendarUnitYear | CalendarUnitMonth | CalendarUnitDay | CalendarUnitHour |
                   CalendarUnitMinute),
      current);
  // The fields start from the current date, and the readers below overwrite only the half that was
  // typed. That is how "09:30" keeps the day and "2026-12-16" keeps the time.
  long y = now.year.value_or(1970), mo = now.month.value_or(1), d = now.day.value_or(1);
  long h = now.hour.value_or(0), mi = now.minute.value_or(0);
  std::istringstream in(text);
  std::string first, second, extra;
  in >> first >> second >> extra;
  // A third word refuses the text, so nothing typed after the time is silently dropped.
  if (first.empty() || !extra.empty()) return std::nullopt;
  auto readDay = [&](const std::string& s) {
    char a = 0, b = 0, rest = 0;
    // The last %c must stay unread: exactly 5 conversions mean that the text ended after the day.
    // "2026-12-16x" makes 6 and "2026-12" makes 3, and both are refused. The separators are read
    // as characters and then compared with the dash.
    return std::sscanf(s.c_str(), "%ld%c%ld%c%ld%c", &y, &a, &mo, &b, &d, &rest) == 5 && a == '-' &&
           b == '-' && mo >= 1 && mo <= 12 && d >= 1 && d <= 31;
  };
  auto readTime = [&](const std::string& s) {
    char colon = 0, rest = 0;
    // Exactly 3 conversions, for the same reason as above. "9:05" and "09:05" read alike, while
    // "24:00" fails the hour test.
    return std::sscanf(s.c_str(), "%ld%c%ld%c", &h, &colon, &mi, &rest) == 3 && colon == ':' &&
           h >= 0 && h < 24 && mi >= 0 && mi < 60;
  };
  if (second.empty()) {
    // With a single word, a dash decides that it is a day; otherwise it has to be a time.
    if (first.find('-') != std::string::npos) {
      if (!readDay(first)) return std::nullopt;
    } else if (!readTime(first)) {
      return std::nullopt;
    }
  } else if (!readDay(first) || !readTime(second)) {
    return std::nullopt;
  }
  // Seconds are set to 0, so a picked time falls on the full minute whatever the current date
  // held.
  return cal.dateWithEra(1, y, mo, d, h, mi, 0);
}

// "1:30" (hours:minutes), "90m", "2h" or "1h 30m": seconds; absent otherwise.
std::optional<double> parseDuration(const std::string& text) {
  long h = 0, m = 0;
  char c = 0, rest = 0;
  // "1:30" gives 1 * 3600 + 30 * 60 = 5400. Minutes stop at 59 in this form, while hours have no
  // upper limit. Text after the minutes makes a third conversion and falls through to the reading
  // by units.
  if (std::sscanf(text.c_str(), "%ld:%ld%c", &h, &m, &rest) == 2 && h >= 0 && m >= 0 && m < 60)
    return double(h * 3600 + m * 60);
  std::istringstream in(text);
  std::string part;
  double total = 0;
  bool any = false;
  while (in >> part) {
    long n = 0;
    // Each part must be one number and one letter, 2 conversions. "90m" passes and gives 5400;
    // "90" makes 1 and "1h30m" makes 3, so both are refused. Parts are therefore separated by
    // spaces: "1h 30m" adds 3600 and 1800.
    if (std::sscanf(part.c_str(), "%ld%c%c", &n, &c, &rest) != 2 || n < 0) return std::nullopt;
    if (c == 'h') total += double(n) * 3600;
    else if (c == 'm') total += double(n) * 60;
    else return std::nullopt;
    any = true;
  }
  // Text without any part is absent rather than a duration of 0.
  return any ? std::optional<double>(total) : std::nullopt;
}

const char* kBlockedByAlert = "an alert is open: answer it first";
const char* kBlockedBySheet = "a sheet is open: finish it first";

// Why a target under something else cannot be reached.
std::string blockedWhy(Window& window) {
  // The sheet is named before the alert, the same order in which the back command tests them, so
  // both give the same answer when the two are up together.
  if (ScreenDump::sheetOnShow()) return kBlockedBySheet;
  if (dynamic_cast<AlertController*>(topPresented(window))) return kBlockedByAlert;
  return "something lies over the screen: tap it away first";
}

// Runs the main loop until the work under the progress overlay is done, for at most `seconds`;
// whether it is done.
bool waitWhileBusy(double seconds) {
  return !ProgressOverlay::isBusy() ||
         RunLoop::main().runUntil([] { return !ProgressOverlay::isBusy(); }, seconds);
}


// "@x,y": a point of the screen, in points from its top left corner.
std::optional<Point> parsePoint(const std::string& text) {
  double x = 0, y = 0;
  char rest = 0;
  // The shortest point is "@1,2", four characters. The unread %c refuses "@10,20pt", and the
  // finite tests are needed because %lf also reads words such as inf and nan.
  if (text.size() < 4 || text[0] != '@' ||
      std::sscanf(text.c_str() + 1, "%lf,%lf%c", &x, &y, &rest) != 2 || !std::isfinite(x) ||
      !std::isfinite(y))
    return std::nullopt;
  return Point{x, y};
}

// Where a target is drawn, in screen points; absent when it is not on show.
std::optional<Rect> whereIs(TouchPath& touches, const ScreenDump::Target& t) {
  // The order decides, since a target can carry several parts. A rectangle recorded in the dump
  // wins, the parts that have a frame lookup of their own follow, and the view is the last resort.
  // An alert's field and a bar item are looked up by themselves only when they have no view.
  if (t.drawn) return t.drawn;
  if (t.action) return touches.frameOf(*t.action);
  if (t.field && !t.view) return touches.frameOfAlertField(*t.field);
  if (t.tabs) return touches.frameOfTab(*t.tabs, t.tab);
  if (t.back) return touches.frameOfBackButton(*t.back);
  if (t.barItem && !t.view) return touches.frameOf(*t.barItem);
  if (t.segments) {
    auto f = touches.frameOf(*t.segments);
    // The count is tested before it is divided by.
    if (!f || t.segments->numberOfSegments() == 0) return std::nullopt;
    double w = f->width() / double(t.segments->numberOfSegments());
    // For a control at x 10 that is 300 wide with 3 segments, segment 2 starts at 10 + 100 * 2 =
    // 210 and is 100 wide.
    return Rect(f->minX() + w * t.segment, f->minY(), w, f->height());
  }
  if (t.view) return touches.frameOf(*t.view);
  return std::nullopt;
}

// A place a finger goes: "@x,y", or the middle of a target by text or #n. False, with the
// reason, when there is no such place on show.
bool spot(Shell& shell, const std::string& what, Point* at, std::string* why) {
  if (auto p = parsePoint(what)) {
    *at = *p;
    return true;
  }
  // Text that starts with @ but is no point gets the format explained, instead of being looked up
  // as a name.
  if (what.empty() || what[0] == '@') {
    *why = "a point reads @x,y (screen points from the top left)";
    return false;
  }
  ScreenDump dump(shell.window());
  // Whether the target is blocked is not tested here. Callers hand the point to the touch path and
  // pass on its reason when it refuses the touch.
  const ScreenDump::Target* t = dump.find(what);
  if (!t) {
    *why = "nothing on screen: " + what;
    return false;
  }
  auto frame = whereIs(shell.touchPath(), *t);
  if (!frame) {
    *why = what + " is not on show: scroll it into view first";
    return false;
  }
  *at = Point{frame->midX(), frame->midY()};
  return true;
}

// "12", "1.5", "-40": a finite number; absent otherwise.
std::optional<double> parseNumber(const std::string& text) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // The number must reach the end of the text, so "12px" is refused. strtod returns infinity for a
  // number too large and also reads nan, and the finite test turns both away.
  if (text.empty() || end == text.c_str() || *end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Splits off the last word when it is a number: ("Row 1", 2) from "Row 1 2".
std::pair<std::string, std::optional<double>> trailingNumber(const std::string& arg) {
  // A single word comes back whole with no number, even if it is one: the place has to be there
  // before the amount. "Row 1" therefore splits into "Row" and 1.
  auto sp = arg.rfind(' ');
  if (sp == std::string::npos) return {arg, std::nullopt};
  auto n = parseNumber(arg.substr(sp + 1));
  if (!n) return {arg, std::nullopt};
  return {trim(arg.substr(0, sp)), n};
}

}  // namespace

bool Shell::setUpScreen(const std::string& description) {
  return Screen::mainScreen().configure(description);
}

// Handlers call this last: it waits for the work their touch started and then prints the screen.
// Both waits have a deadline, so work that hangs delays the answer but does not prevent it; the
// screen is then printed as it stands.
void Shell::Context::settle() const {
  Application& app = Application::sharedApplication();
  // Queued work runs first, since it may be what puts up the overlay tested below.
  app.runUntilIdle();
  // Work the screen started in the background (a spinner or progress over the screen) is given
  // a few seconds of real time to finish, as a person would wait for it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Only a spinner or a progress display is waited for. An overlay of another kind is printed at
  // once as part of the screen.
  auto busy = [] {
    auto kind = ProgressOverlay::kind();
    return ProgressOverlay::isVisible() &&
           (kind == ProgressOverlay::Kind::Spinner || kind == ProgressOverlay::Kind::Progress);
  };
  while (busy() && std::chrono::steady_clock::now() < until) {
    // The sleep leaves time to the background threads, and the turn of the run loop after it
    // handles what they handed to the main thread. Without that turn the overlay could stay up
    // until the deadline.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    app.runUntilIdle();
  }
  // An intent a button started in the background (a Live Activity's stop) is waited for too, the
  // run loop kept turning meanwhile; one that waits out data another program holds takes the
  // database's busy timeout, so it is given longer.
  const auto intentsUntil = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (AppIntentCall::inFlight() > 0 && std::chrono::steady_clock::now() < intentsUntil) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    app.runUntilIdle();
  }
  // Handles what the last finished work queued after the loops above looked for the last time, so
  // that the printed screen includes it.
  app.runUntilIdle();
  shell.show(out);
}

// Only prints: it does not throw or end the handler. Handlers write "return c.fail(...)" to stop,
// which compiles because both return void.
void Shell::Context::fail(const std::string& why) const { out << "? " << why << "\n"; }

Shell::Shell(Window& window) : window_(window), touchPath_(std::make_unique<TouchPath>(window)) {
  addBuiltInCommands();
  addPointCommands();
}

Shell::~Shell() = default;

void Shell::addCommand(Command command) {
  // A command of the same name is replaced in its place, so it keeps its position in the help
  // list. A new name goes to the end.
  for (auto& c : commands_) {
    if (c.name == command.name) {
      c = std::move(command);
      return;
    }
  }
  commands_.push_back(std::move(command));
}

void Shell::show(std::ostream& out) { out << ScreenDump::dump(window_); }

int Shell::run(std::istream& in, std::ostream& out) {
  Application::sharedApplication().runUntilIdle();
  show(out);  // the first screen, as a person sees it when the application opens
  std::string line;
  while (std::getline(in, line)) {
    if (echo) out << "> " << line << "\n";
    // execute gives false only for quit and exit. The end of the input leaves the loop in the same
    // way, so a script needs no quit at its end.
    if (!execute(line, out)) break;
    // Flushed after each command, so a program that reads through a pipe has the whole answer
    // before it sends the next line.
    out.flush();
  }
  // Work under way finishes first, as the device lets it when the application is left.
  waitWhileBusy(busyWaitSeconds);
  // The result is 0 even when commands failed; a script sees failures in the lines that start with
  // a question mark.
  return 0;
}

// Runs one line and says whether to go on. Blank lines, unknown names, refused touches and failed
// handlers all give true, so one bad line does not end a script.
bool Shell::execute(const std::string& raw, std::ostream& out) {
  std::string line = trim(raw);
  if (line.empty() || line[0] == '#') return true;  // blank lines and comments in scripts
  std::string name = line, arg;
  // "tap  Save all " gives the name "tap" and the argument "Save all". Outer blanks go, while the
  // ones inside the argument stay, as titles may hold them.
  if (auto sp = line.find_first_of(" \t"); sp != std::string::npos) {
    name = line.substr(0, sp);
    arg = trim(line.substr(sp + 1));
  }
  // Tested before the table is searched, so a command added under one of these names would not be
  // reached.
  if (name == "quit" || name == "exit") return false;
  Context ctx{*this, arg, out};
  // One command is one event: what it frees goes once it has been handled.
  AutoreleasePool::Scope event;
  // The progress overlay's mask takes every touch while work is under way: a person waits for it.
  static const std::set<std::string> touches = {
      "tap",   "alert", "toggle", "tab",   "back",  "type",  "return", "delete",    "swipe",
      "pick",  "slide", "touch",  "hold",  "drag",  "shake", "page",   "files",     "scroll",
      "pinch", "doubletap", "notification"};
  // The name is tested first, so commands outside the set, such as show, wait or screenshot, run
  // at once under the overlay. For a touch the wait lasts at most busyWaitSeconds, after which the
  // command is dropped with the overlay's status as the reason.
  if (touches.count(name) && !waitWhileBusy(busyWaitSeconds)) {
    ctx.fail("busy: " + ProgressOverlay::status() +
             " (no touch reaches the screen until it is done)");
    return true;
  }
  for (const Command& c : commands_) {
    if (c.name != name) continue;
    // An exception derived from std::exception becomes a failure line and the session goes on with
    // the next command.
    try {
      c.run(ctx);
    } catch (const std::exception& e) {
      ctx.fail(name + " failed: " + e.what());
    }
    return true;
  }
  ctx.fail("unknown command: " + name + " (try help)");
  return true;
}

// Registers the commands for targets, screens and the device, in the order help prints them.
// tapKind, typeInto and rowVerb are called once here and return the handler. Those handlers hold
// their settings by value, because they run long after this function's locals are gone; the shell
// itself reaches them through the Context.
void Shell::addBuiltInCommands() {
  using Kind = ScreenDump::Kind;

  addCommand({"show", "", "print the screen", [](const Context& c) { c.settle(); }});

  addCommand({"help", "", "list the commands", [](const Context& c) {
                // Reads the table when asked, so commands that were added or replaced later are
                // listed too.
                for (const Command& cmd : c.shell.commands()) {
                  std::string head = cmd.name + (cmd.usage.empty() ? "" : " " + cmd.usage);
                  // A usage line longer than the column keeps two spaces before its help.
                  const size_t pad = head.size() + 2 < 34 ? 34 - head.size() : 2;
                  // "tap <text|#n|@x,y>" has 18 characters and gets 16 spaces, so its help starts
                  // after 34 characters plus the two in front.
                  c.out << "  " << head << std::string(pad, ' ') << cmd.help << "\n";
                }
                // quit is handled by execute and has no entry in the table, so its line is written
                // by hand: 4 letters and 30 spaces reach the same column of 34.
                c.out << "  quit" << std::string(30, ' ') << "leave\n"
                      << "Targets go by their text (whole, then a prefix, then a word) or by the "
                         "#number the screen shows.\n";
              }});

  // Tapping anything by text or number; alert, toggle and tab narrow the kind.
  auto tapKind = [](std::optional<Kind> kind, const std::string& verb) {
    return [kind, verb](const Context& c) {
      if (c.arg.empty()) return c.fail(verb + " what?");
      // Only the general tap takes a point. For alert, toggle and tab the argument stays a name,
      // as a point could not be held to one kind.
      if (!kind && c.arg[0] == '@') {
        auto at = parsePoint(c.arg);
        if (!at) return c.fail("tap @x,y (screen points from the top left)");
        if (auto r = c.shell.touchPath().tap(*at); !r) return c.fail(r.why);
        return c.settle();
      }
      // Taken anew for each command, so numbers and texts refer to the screen as it is now.
      ScreenDump dump(c.shell.window());
      const ScreenDump::Target* t = nullptr;
      // An argument that starts with a digit counts the tabs: with "tab 2" the counter reaches 2
      // at the second target of kind Tab. 0 or a number past the last tab matches none, leaves t
      // null and ends in the message below.
      if (kind == Kind::Tab && std::isdigit(static_cast<unsigned char>(c.arg[0]))) {
        long long n = std::strtoll(c.arg.c_str(), nullptr, 10), seen = 0;
        for (const auto& cand : dump.targets())
          if (cand.kind == Kind::Tab && ++seen == n) t = &cand;
      } else {
        t = dump.find(c.arg, kind);
      }
      if (!t) return c.fail("nothing to " + verb + ": " + c.arg);
      // Tested before the tap, which would otherwise reach a control under an alert or a sheet.
      if (t->blocked) return c.fail(blockedWhy(c.shell.window()));
      // tap is a function that a target may lack, and calling an empty one would throw.
      if (!t->tap) return c.fail(c.arg + " is not tapped: see help");
      if (!t->tap()) return c.fail("cannot " + verb + ": " + c.arg + " (it is disabled)");
      c.settle();
    };
  };
  addCommand({"tap", "<text|#n|@x,y>",
              "tap a row, button, bar item, segment, tab, sheet or alert button, or a point",
              tapKind(std::nullopt, "tap")});
  addCommand({"alert", "<button>", "answer the alert or sheet on screen",
              tapKind(Kind::AlertAction, "alert")});
  addCommand({"toggle", "<text|#n>", "flip a switch", tapKind(Kind::Switch, "toggle")});
  addCommand({"tab", "<title|n>", "switch to a tab (n counts from 1)", tapKind(Kind::Tab, "tab")});

  addCommand({"back", "", "go back (the back button, a custom one, or close a modal screen)",
              [](const Context& c) {
                Window& w = c.shell.window();
                // What lies on top has to be answered first, so a sheet or an alert is refused
                // before any way back is tried. After that the ways go from the nearest to the
                // furthest: the navigation stack, a button of the screen's own, closing the
                // presented screen.
                if (ScreenDump::sheetOnShow()) return c.fail(kBlockedBySheet);
                ViewController* top = w.rootViewController.get();
                ViewController* presented = topPresented(w);
                if (presented && dynamic_cast<AlertController*>(presented))
                  return c.fail(kBlockedByAlert);
                // With nothing presented this is the root screen, so one lookup serves both cases.
                // A null screen gives a null controller.
                NavigationController* nav = topNavigation(presented);
                if (nav && nav->goBack()) return c.settle();
                // A screen with a back button of its own: that button, as a person would.
                if (nav && nav->viewControllers().size() > 1) {
                  auto top2 = nav->topViewController();
                  // Reached only when the stack holds more than one screen, so a left button on
                  // its first screen, a menu for instance, is not taken for a way back.
                  for (auto& item : top2->navigationItem().leftBarButtonItems) {
                    // Spaces and disabled items are passed over, and the first item that accepts
                    // the tap ends the search.
                    if (item->isSpace() || !item->enabled) continue;
                    if (item->tap()) return c.settle();
                  }
                }
                if (presented != top && presented && presented->modalInPresentation)
                  return c.fail("this screen cannot be left this way");
                if (presented != top && presented) {
                  // presented differs from the root here, so this closes the topmost screen and
                  // can never dismiss the root.
                  presented->dismissViewControllerAnimated(true);
                  return c.settle();
                }
                c.fail("no way back");
              }});

  auto typeInto = [](bool pressReturn) {
    // Serves both type and return. The field is the numbered one if a number was given, else the
    // one being edited, else the first within reach. return skips the number, since a key press
    // goes to the field that has the focus.
    return [pressReturn](const Context& c) {
      ScreenDump dump(c.shell.window());
      std::string text = c.arg;
      const ScreenDump::Target* field = nullptr;
      if (!pressReturn) {
        auto [number, rest] = leadingNumber(c.arg);
        if (!number.empty()) {
          // "type #2 hello" puts "hello" into field #2, and "type #2" alone leaves an empty text,
          // which clears it. A number of another kind of target is refused rather than typed as
          // text.
          field = dump.find(number, Kind::Field);
          if (!field) return c.fail(number + " is not a field");
          text = rest;
        }
      }
      if (!field) {
        // The field being edited, else the first one a person can reach.
        for (const auto& t : dump.targets()) {
          if (t.kind != Kind::Field || t.blocked) continue;
          bool editing = (t.field && t.field->isFirstResponder()) ||
                         (t.textView && t.textView->isFirstResponder());
          // The first reachable field is kept as a fallback. A later one that is being edited
          // takes its place and ends the loop.
          if (editing || !field) field = &t;
          if (editing) break;
        }
      }
      if (!field) {
        // Getting here with a field on the screen means that each one is blocked, so the reason is
        // what covers them, not that there is none.
        for (const auto& t : dump.targets())
          if (t.kind == Kind::Field) return c.fail(blockedWhy(c.shell.window()));
        return c.fail("no field to type into");
      }
      // Only a field chosen by number can be blocked at this point, as the loop above skips
      // blocked ones.
      if (field->blocked) return c.fail(blockedWhy(c.shell.window()));
      if (pressReturn) {
        // A text view has no return press here; for it the command only settles and prints the
        // screen.
        if (field->field) field->field->pressReturn();
        return c.settle();
      }
      const std::string before = field->field ? field->field->text : field->textView->text;
      // A field target without a text field is a text view, so one of the two pointers is used
      // throughout.
      bool ok = field->field ? field->field->replaceText(text) : field->textView->replaceText(text);
      // Some screens take the keys themselves and answer "no" to the field; what counts is
      // whether the field changed.
      const std::string after = field->field ? field->field->text : field->textView->text;
      // Turned only after the field's text has been read for the last time, as queued work may
      // take the field off the screen.
      Application::sharedApplication().runUntilIdle();
      // A refusal needs all four: the field said no, its text is unchanged, the text is not what
      // was asked for, and the screen prints as it did before. Typing what is already there is
      // therefore no failure. The screen is settled and printed even after a refusal.
      if (!ok && after == before && after != text && ScreenDump::dump(c.shell.window()) == dump.text())
        c.fail("the field refused the text");
      c.settle();
    };
  };
  addCommand({"type", "[#n] <text>", "clear a field and type (the field being edited, else the first)",
              typeInto(false)});
  addCommand({"return", "", "press the return key in the field being edited", typeInto(true)});

  auto rowVerb = [](bool swipe) {
    return [swipe](const Context& c) {
      std::string what = c.arg, action;
      if (swipe) {
        // The row is everything up to the last word; the action is the last word.
        auto sp = c.arg.rfind(' ');
        if (sp == std::string::npos) return c.fail("swipe <row> <action>");
        what = c.arg.substr(0, sp);
        action = c.arg.substr(sp + 1);
      }
      ScreenDump dump(c.shell.window());
      const ScreenDump::Target* row = dump.find(what, Kind::Row);
      // The table performs the action by index path, so a row without one cannot be swiped.
      if (!row || !row->table) return c.fail("no row: " + what);
      if (row->blocked) return c.fail(blockedWhy(c.shell.window()));
      bool ok = swipe ? row->table->performSwipeAction(row->indexPath, action)
                      : row->table->swipeToDelete(row->indexPath);
      if (!ok) return c.fail("cannot " + std::string(swipe ? "swipe" : "delete") + ": " + what);
      c.settle();
    };
  };
  addCommand({"delete", "<row>", "swipe a row and delete it", rowVerb(false)});
  addCommand({"swipe", "<row> <action>", "a row's swipe action by title", rowVerb(true)});
  // A long list shows only some of its rows; a drag of a screenful brings the next ones.
  addCommand({"scroll", "up|down|top|bottom|to <n>",
              "scroll the long list on screen (to <n>: its n-th row, from 1)", [](const Context& c) {
                ScreenDump dump(c.shell.window());
                if (dump.partialTables().empty())
                  return c.fail("nothing to scroll: every row is on show");
                TableView& t = *dump.partialTables().front();
                const double page = t.frame().height();
                // This end already counts the bottom inset, so the last row comes to rest above
                // the home indicator.
                const double end = t.maximumContentOffset().y;
                const double at = t.contentOffset.y;
                if (c.arg == "up" || c.arg == "top") {
                  // One page is the table's height, held at the top: from 150 with a page of 400,
                  // max(0, -250) gives 0.
                  t.scrollTo(Point{0, c.arg == "top" ? 0.0 : std::max(0.0, at - page)});
                } else if (c.arg == "down" || c.arg == "bottom") {
                  // From 900 with a page of 400 and an end of 1100, min(1100, 1300) stops at 1100.
                  t.scrollTo(Point{0, c.arg == "bottom" ? end : std::min(end, at + page)});
                } else if (c.arg.rfind("to ", 0) == 0) {
                  const long long n = std::strtoll(c.arg.c_str() + 3, nullptr, 10);
                  // Rows are typed from 1 and looked up from 0, so "to 1" asks for ordinal 0. The
                  // clamp comes before the cast, because a huge number would not fit an int.
                  auto row = t.indexPathForOrdinal(int(std::clamp<long long>(n, 0, 1LL << 30)) - 1);
                  if (!row) return c.fail("no row " + c.arg.substr(3) + " of " +
                                          std::to_string(t.totalRows()));
                  t.scrollToRowAtIndexPath(*row);
                } else {
                  return c.fail("scroll up, down, top, bottom or to <n>");
                }
                c.settle();
              }});

  addCommand({"pick", "[#n] <value>",
              "turn a wheel to a row by title (wheels side by side: a | b), a date picker to "
              "2026-12-16 09:30 (or a day, or a time), a duration to 1:30",
              [](const Context& c) {
                auto [number, value] = leadingNumber(c.arg);
                if (value.empty()) return c.fail("pick [#n] <value>");
                ScreenDump dump(c.shell.window());
                const ScreenDump::Target* t = numberedOrFirst(dump, number, Kind::Picker);
                if (!t) return c.fail(number.empty() ? "no wheel on screen" : number + " is not a wheel");
                if (t->blocked) return c.fail(blockedWhy(c.shell.window()));
                if (DatePicker* dp = t->datePicker) {
                  bool ok = false;
                  // A countdown reads its value as a duration, and every other mode as a date or a
                  // time.
                  if (dp->datePickerMode == DatePickerMode::CountDownTimer) {
                    auto seconds = parseDuration(value);
                    if (!seconds) return c.fail("a duration reads 1:30, 90m or 1h 30m");
                    ok = dp->pickCountDown(*seconds);
                  } else {
                    // The picker's own date is passed in to fill the half that was not typed.
                    auto date = parseDate(value, dp->date);
                    if (!date) return c.fail("a date reads 2026-12-16 09:30, 2026-12-16 or 09:30");
                    ok = dp->pick(*date);
                  }
                  if (!ok) return c.fail("the date picker is disabled");
                  return c.settle();
                }
                PickerView* pv = t->picker;
                std::vector<std::string> values = splitBars(value);
                int components = pv->componentCount();
                if (values.size() == 1 && components > 1) {
                  // One value: the first wheel that has a row of that title.
                  for (int comp = 0; comp < components; ++comp) {
                    int r = rowTitled(*pv, comp, values[0]);
                    if (r >= 0) {
                      if (!pv->pick(r, comp)) return c.fail("the wheel is disabled");
                      return c.settle();
                    }
                  }
                  return c.fail("no wheel has a row " + values[0]);
                }
                // Too many values are refused, while fewer are fine: the wheels to the right keep
                // their rows.
                if (int(values.size()) > components)
                  return c.fail("the picker has " + std::to_string(components) + " wheels");
                for (int comp = 0; comp < int(values.size()); ++comp) {
                  // An empty part or a dash leaves its wheel alone, so "- | March" turns only the
                  // second one.
                  if (values[size_t(comp)].empty() || values[size_t(comp)] == "-") continue;
                  int r = rowTitled(*pv, comp, values[size_t(comp)]);
                  if (r < 0) return c.fail("no row " + values[size_t(comp)]);
                  if (!pv->pick(r, comp)) return c.fail("the wheel is disabled");
                  // Turned between wheels because the choice on one may change the rows of the
                  // next, whose title is looked up only afterwards. A title that is not found
                  // leaves the earlier wheels where they were turned to.
                  Application::sharedApplication().runUntilIdle();
                }
                c.settle();
              }});

  addCommand({"slide", "[#n] <value>", "drag a slider to a value",
              [](const Context& c) {
                auto [number, value] = leadingNumber(c.arg);
                char* end = nullptr;
                double v = std::strtod(value.c_str(), &end);
                // The whole rest must be one finite number. "#2 0.5" drags slider #2 to 0.5, and
                // "0.5x" gets the usage line.
                if (value.empty() || end == value.c_str() || *end || !std::isfinite(v))
                  return c.fail("slide [#n] <number>");
                ScreenDump dump(c.shell.window());
                const ScreenDump::Target* t = numberedOrFirst(dump, number, Kind::Slider);
                if (!t) return c.fail(number.empty() ? "no slider on screen" : number + " is not a slider");
                if (t->blocked) return c.fail(blockedWhy(c.shell.window()));
                if (!t->slider->slideTo(v)) return c.fail("the slider is disabled");
                c.settle();
              }});

  addCommand({"touch", "[#n] <x> <y>",
              "touch an area (a colour field) at x, y from 0 to 1 across and down",
              [](const Context& c) {
                auto [number, rest] = leadingNumber(c.arg);
                double x = 0, y = 0;
                char extra = 0;
                // Exactly 2 conversions mean that nothing follows the second number. The
                // comparisons are written negated so that nan, for which every comparison is
                // false, is refused too.
                if (std::sscanf(rest.c_str(), "%lf %lf %c", &x, &y, &extra) != 2 || !(x >= 0) ||
                    !(x <= 1) || !(y >= 0) || !(y <= 1))
                  return c.fail("touch [#n] <x> <y> (each from 0 to 1)");
                ScreenDump dump(c.shell.window());
                const ScreenDump::Target* t = numberedOrFirst(dump, number, Kind::Area);
                if (!t) return c.fail(number.empty() ? "no area to touch on screen" : number + " is not an area");
                if (t->blocked) return c.fail(blockedWhy(c.shell.window()));
                // The touch goes through the touch path at a screen point, so the area has to be
                // on show.
                auto frame = c.shell.touchPath().frameOf(*t->area);
                if (!frame) return c.fail("the area is not on show");
                // The far edges are the last points inside the area.
                const double inside = 1e-6;
                // For an area at x 10 that is 200 wide, 0.5 gives 110. 1 gives 209.999999 instead
                // of 210, which would already lie past the area.
                Point at{frame->minX() + std::min(frame->width() * x, frame->width() - inside),
                         frame->minY() + std::min(frame->height() * y, frame->height() - inside)};
                if (auto r = c.shell.touchPath().tap(at); !r) return c.fail(r.why);
                c.settle();
              }});

  addCommand({"hold", "<text|#n|@x,y> [seconds]", "touch and hold (a long press)",
              [](const Context& c) {
                if (!c.arg.empty() && c.arg[0] == '@') {
                  // "@10,20 2" holds the point for 2 seconds. Without a number the touch path
                  // receives no time and chooses it.
                  auto [where, seconds] = trailingNumber(c.arg);
                  auto at = parsePoint(where);
                  if (!at || (seconds && *seconds < 0))
                    return c.fail("hold @x,y [seconds]");
                  if (auto r = c.shell.touchPath().hold(*at, seconds); !r) return c.fail(r.why);
                  return c.settle();
                }
                std::string what = c.arg;
                std::optional<double> seconds;
                // "hold Photo 2" holds "Photo" for 2 seconds. A last word that is no number, or a
                // negative one, stays part of the name, and a single word is a name even when it
                // is a number.
                if (auto sp = what.rfind(' '); sp != std::string::npos) {
                  char* end = nullptr;
                  std::string last = what.substr(sp + 1);
                  double s = std::strtod(last.c_str(), &end);
                  if (end != last.c_str() && !*end && s >= 0 && std::isfinite(s)) {
                    seconds = s;
                    what = trim(what.substr(0, sp));
                  }
                }
                if (what.empty()) return c.fail("hold what?");
                // Held by pointer because the dump is made again after scrolling.
                auto dump = std::make_unique<ScreenDump>(c.shell.window());
                const ScreenDump::Target* t = dump->find(what);
                if (!t) return c.fail("nothing to hold: " + what);
                if (t->blocked) return c.fail(blockedWhy(c.shell.window()));
                // A row out of sight is scrolled into view first, as a person would.
                if (!t->view && t->table) {
                  t->table->scrollRowToVisible(t->indexPath);
                  // This frees the dump that t points into, so t must be looked up again before
                  // its next use.
                  dump = std::make_unique<ScreenDump>(c.shell.window());
                  t = dump->find(what);
                  if (!t) return c.fail("nothing to hold: " + what);
                }
                // minimumFor gives nothing for a view without a long press, and this test also
                // makes it valid to read its value in the message below.
                if (!t->view || !LongPressGestureRecognizer::minimumFor(*t->view))
                  return c.fail("holding " + what + " does nothing");
                if (!LongPressGestureRecognizer::press(*t->view, seconds)) {
                  return c.fail("hold it longer: at least " +
                                std::to_string(*LongPressGestureRecognizer::minimumFor(*t->view)) +
                                " seconds");
                }
                c.settle();
              }});

  addCommand({"drag", "<from> to <to>",
              "drag a finger from a point or target to another (@x,y, text or #n); two rows of a "
              "list being reordered: move the row",
              [](const Context& c) {
                std::string from = c.arg, to;
                // The word between the places wins: "Row 1 to Row 2" splits into "Row 1" and "Row
                // 2". Without it the last space divides, which suits "@1,2 @3,4". The 4 skipped is
                // the length of the word with its two spaces.
                if (auto at = c.arg.find(" to "); at != std::string::npos) {
                  from = trim(c.arg.substr(0, at));
                  to = trim(c.arg.substr(at + 4));
                } else if (auto sp = c.arg.rfind(' '); sp != std::string::npos) {
                  from = trim(c.arg.substr(0, sp));
                  to = trim(c.arg.substr(sp + 1));
                }
                if (from.empty() || to.empty()) return c.fail("drag <from> to <to>");
                ScreenDump dump(c.shell.window());
                // Points are not looked up, so a drag with a point at either end is a finger's
                // drag below. Moving a row needs rows at both ends.
                const ScreenDump::Target* a = from[0] == '@' ? nullptr : dump.find(from, Kind::Row);
                const ScreenDump::Target* b = to[0] == '@' ? nullptr : dump.find(to, Kind::Row);
                if (!a || !b || !a->table) {
                  // A finger's drag from one place to another.
                  Point p, q;
                  std::string why;
                  // The second place is tried only when the first was found, so why holds the
                  // reason for the first that failed.
                  if (!spot(c.shell, from, &p, &why) || !spot(c.shell, to, &q, &why))
                    return c.fail(why);
                  if (auto r = c.shell.touchPath().drag(p, q); !r) return c.fail(r.why);
                  return c.settle();
                }
                if (!a || !a->table) return c.fail("no row: " + from);
                // A row moves only within its own table, since the index paths of two tables have
                // nothing to do with each other.
                if (!b || b->table != a->table) return c.fail("no row of the same list: " + to);
                if (a->blocked) return c.fail(blockedWhy(c.shell.window()));
                // Rows are moved only while the list is in editing mode, and the answer tells that
                // apart from a row that refuses to move.
                if (!a->table->isEditing()) return c.fail("the list is not being reordered");
                if (!a->table->moveRow(a->indexPath, b->indexPath))
                  return c.fail("that row does not move");
                c.settle();
              }});

  addCommand({"shake", "", "shake the device", [](const Context& c) {
                if (ScreenDump::sheetOnShow()) return c.fail(kBlockedBySheet);
                // An unanswered shake is no failure: it prints a note without the question mark
                // and does not print the screen again.
                if (!ShakeResponder::shake()) {
                  c.out << "(nothing on this screen answers a shake)\n";
                  return;
                }
                c.settle();
              }});

  addCommand({"page", "[#n] next|back", "swipe paged content (the dots) to the next or previous page",
              [](const Context& c) {
                auto [number, dir] = leadingNumber(c.arg);
                // A bare "page" or "page #2" means next, and prev is taken like back. Any other
                // word gives 0, which brings the usage line.
                int delta = dir == "next" || dir.empty() ? 1 : dir == "back" || dir == "prev" ? -1 : 0;
                if (!delta) return c.fail("page [#n] next|back");
                ScreenDump dump(c.shell.window());
                const ScreenDump::Target* t = numberedOrFirst(dump, number, Kind::Page);
                if (!t) return c.fail("no pages on screen");
                if (t->blocked) return c.fail(blockedWhy(c.shell.window()));
                if (!t->pages->swipe(delta)) return c.fail(delta > 0 ? "this is the last page" : "this is the first page");
                c.settle();
              }});

  addCommand({"files", "<folder>", "show another folder in the document picker (~ is your home)",
              [](const Context& c) {
                // The picker has to be the topmost presented screen; one that has something
                // presented over it is not found.
                auto* picker = dynamic_cast<DocumentPickerViewController*>(topPresented(c.shell.window()));
                if (!picker) return c.fail("no document picker on screen");
                if (c.arg.empty()) return c.settle();
                if (!picker->showFolder(c.arg)) return c.fail("not a folder that can be read: " + c.arg);
                c.settle();
              }});

  addCommand({"open", "<url>", "hand a URL to the application", [](const Context& c) {
                if (c.arg.empty()) return c.fail("missing URL: open <url>");
                Application& app = Application::sharedApplication();
                // A file always comes from another application (a share or "open in"), which
                // brings this one to the front with it.
                const bool file = ::strncasecmp(c.arg.c_str(), "file://", 7) == 0;
                bool ok = c.shell.openURL ? c.shell.openURL(c.arg)
                          : file          ? app.receiveURLFromOtherApplication(c.arg)
                                          : app.receiveURL(c.arg);
                if (!ok) c.out << "(the application did not take the URL)\n";
                c.settle();
              }});

  addCommand({"wait", "<seconds>", "let time pass (clock and run loop)", [](const Context& c) {
                char* end = nullptr;
                double seconds = std::strtod(c.arg.c_str(), &end);
                // Written as a negation so that nan is refused as well, and the upper limit also
                // stops infinity. 1e9 seconds are about 31 years.
                if (c.arg.empty() || end == c.arg.c_str() || *end || !(seconds >= 0) ||
                    seconds > 1e9)
                  return c.fail("wait <seconds>");
                Application::sharedApplication().advanceTime(seconds);
                c.settle();
              }});

  addCommand({"rotate", "", "turn the device between portrait and landscape", [](const Context& c) {
                Screen& s = Screen::mainScreen();
                // From either landscape side the device goes back to portrait, so two calls return
                // a portrait screen to where it began.
                InterfaceOrientation to = s.isLandscape() ? InterfaceOrientation::Portrait
                                                          : InterfaceOrientation::LandscapeLeft;
                // The screen turns only when the screens on show allow it (never on a phone).
                if (!s.rotate(to))
                  return c.fail(s.idiom() == UserInterfaceIdiom::Phone
                                    ? "the screen stays upright: a phone does not rotate"
                                    : "this screen does not rotate now");
                c.settle();
              }});

  addCommand({"screenshot", "<file.png>", "save what the screen shows (bars, content, alerts) as a PNG",
              [](const Context& c) {
                if (c.arg.empty()) return c.fail("screenshot <file.png>");
                // Queued work runs first, so the picture shows its result rather than a state in
                // between.
                Application::sharedApplication().runUntilIdle();
                Ref<Image> shot = ScreenRenderer::snapshot(c.shell.window());
                if (!shot->writePNG(c.arg)) return c.fail("cannot write " + c.arg);
                c.out << "(saved " << c.arg << ")\n";
                // The check is given the very image that was saved, so what it records belongs to
                // the file named beside it.
                if (LayoutCheck::recording())
                  LayoutCheck::record(c.arg, LayoutCheck::check(c.shell.window(), *shot));
              }});

  addCommand({"check", "", "name what the screen shows laid out wrong (texts cut or overlapping, "
              "views past an edge or under the tab bar, faint texts, an edited field's caret "
              "out of sight, a list's last row kept under the home indicator or the tab bar)",
              [](const Context& c) {
                Application::sharedApplication().runUntilIdle();
                Ref<Image> shot = ScreenRenderer::snapshot(c.shell.window());
                c.out << LayoutCheck::describe(LayoutCheck::check(c.shell.window(), *shot));
              }});

  addCommand({"frames", "", "list the views in sight with where they lie (x,y width x height)",
              [](const Context& c) {
                Application::sharedApplication().runUntilIdle();
                c.out << ScreenFrames::describe(c.shell.window());
              }});

  addCommand({"background", "", "send the application away", [](const Context& c) {
                Application& app = Application::sharedApplication();
                app.enterBackground();
                // The handler does not settle, so no screen is printed while the application is
                // away; foreground prints it again.
                app.runUntilIdle();
                c.out << "(in the background)\n";
              }});
  addCommand({"foreground", "", "bring the application back", [](const Context& c) {
                Application::sharedApplication().enterForeground();
                c.settle();
              }});

  addCommand({"lock", "", "lock the device: the lock screen with the Live Activities and notifications",
              [](const Context& c) {
                if (!LockScreen::lock()) return c.fail("the device is locked already");
                c.settle();
              }});
  addCommand({"unlock", "", "unlock the device and go back to the application", [](const Context& c) {
                if (!LockScreen::unlock()) return c.fail("the device is not locked");
                c.settle();
              }});
  addCommand({"liveactivities", "[on|off]",
              "the device's setting that allows Live Activities (kept for every program on this "
              "home); without on or off, say which",
              [](const Context& c) {
                LiveActivityCenter& center = LiveActivityCenter::shared();
                if (c.arg == "on" || c.arg == "off") {
                  if (!center.setActivitiesEnabled(c.arg == "on"))
                    return c.fail("the device could not store the setting");
                } else if (!c.arg.empty()) {
                  return c.fail("liveactivities [on|off]");
                }
                // Reached after on, off or no argument. It prints what the center reports, not
                // what was typed.
                c.out << "(Live Activities " << (center.areActivitiesEnabled() ? "on" : "off")
                      << ")\n";
              }});
  addCommand({"notification", "[n]",
              "open a notification delivered while the application was away (1: the newest); "
              "without n, list them",
              [](const Context& c) {
                Application& app = Application::sharedApplication();
                const auto& centre = app.notificationCentre();
                if (c.arg.empty()) {
                  if (centre.empty()) c.out << "(no notifications)\n";
                  // The test comes before the decrement, so the unsigned index counts down to 0
                  // without wrapping. With 3 notifications, i runs 2, 1, 0 and prints 1, 2, 3: the
                  // last one stored is number 1.
                  for (size_t i = centre.size(); i-- > 0;) {
                    c.out << "  " << centre.size() - i << ". " << centre[i].alertBody;
                    if (centre[i].fireDate)
                      c.out << " (" << ScreenDump::formatDate(centre[i].fireDate->timeIntervalSince1970())
                            << ")";
                    c.out << "\n";
                  }
                  return;
                }
                auto n = parseNumber(c.arg);
                // Only whole numbers from 1 to the count pass. With an empty centre no number can,
                // and the message says so instead of giving a range of 1 to 0.
                if (!n || *n < 1 || *n != std::floor(*n) || *n > double(centre.size()))
                  return c.fail(centre.empty() ? "no notification has been delivered"
                                               : "notification <1 to " + std::to_string(centre.size()) + ">");
                // Opened from the lock screen, it unlocks the device on the way.
                LockScreen::openNotification(centre.size() - size_t(*n));
                c.settle();
              }});
}

// Registers the commands that work on a place. spot turns a text, a number or a point into screen
// coordinates, and the touch path carries out the gesture there and gives the reason when it does
// not. where touches nothing and only prints.
void Shell::addPointCommands() {
  addCommand({"doubletap", "<text|#n|@x,y>", "tap twice in quick succession", [](const Context& c) {
                Point at;
                std::string why;
                if (!spot(c.shell, c.arg, &at, &why)) return c.fail(why);
                if (auto r = c.shell.touchPath().doubleTap(at); !r) return c.fail(r.why);
                c.settle();
              }});

  addCommand({"pinch", "<text|#n|@x,y> <scale>",
              "pinch two fingers around a place (scale above 1: apart, below: together)",
              [](const Context& c) {
                // "pinch Map 2" gives the place "Map" and the scale 2. The scale is a factor, so 0
                // and negative numbers are refused.
                auto [where, scale] = trailingNumber(c.arg);
                if (!scale || !(*scale > 0)) return c.fail("pinch <text|#n|@x,y> <scale above 0>");
                Point at;
                std::string why;
                if (!spot(c.shell, where, &at, &why)) return c.fail(why);
                if (auto r = c.shell.touchPath().pinch(at, *scale); !r) return c.fail(r.why);
                c.settle();
              }});

  addCommand({"wheel", "<text|#n|@x,y> <dy>",
              "turn the scroll wheel over a place (dy points: positive shows what lies below)",
              [](const Context& c) {
                auto [where, dy] = trailingNumber(c.arg);
                // Only a missing number is refused. A negative one is valid and turns the wheel
                // the other way, as in "wheel List -40".
                if (!dy) return c.fail("wheel <text|#n|@x,y> <dy>");
                Point at;
                std::string why;
                if (!spot(c.shell, where, &at, &why)) return c.fail(why);
                if (auto r = c.shell.touchPath().scroll(at, *dy); !r) return c.fail(r.why);
                c.settle();
              }});

  addCommand({"where", "<text|#n>", "print where a target is drawn: x y width height, in points",
              [](const Context& c) {
                if (c.arg.empty()) return c.fail("where <text|#n>");
                ScreenDump dump(c.shell.window());
                const ScreenDump::Target* t = dump.find(c.arg);
                if (!t) return c.fail("nothing on screen: " + c.arg);
                // The same lookup that spot uses, so the middle of the printed rectangle is where
                // a double tap on this target lands.
                auto frame = whereIs(c.shell.touchPath(), *t);
                if (!frame) return c.fail(c.arg + " is not on show: scroll it into view first");
                char buf[128];
                // %g leaves out zeros at the end, so 44.0 prints as 44, and it rounds to six
                // significant digits. Four such numbers fit the buffer with room to spare.
                std::snprintf(buf, sizeof buf, "%g %g %g %g\n", frame->minX(), frame->minY(),
                              frame->width(), frame->height());
                c.out << buf;
              }});
}

}  // namespace ui

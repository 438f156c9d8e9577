/*
 * Plays the part of the widget's host for one TodayViewController: construction settles margins,
 * display mode and appearance, and destruction makes the widget disappear. Each text command goes
 * through execute(), which first lets due timers and messages run, then acts on the controller's
 * own cells, buttons and callbacks. Commands that may change the widget end by printing newly
 * opened URLs and the widget as text. Window mode feeds the same execute() and adds clicks, while
 * its drawing shares picture() with the screenshots.
 */
#include "extensions/today/lib/DawnpaneShell.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>

#include "extensions/today/lib/WidgetActivityViewCell.h"
#include "extensions/today/lib/WidgetTypeViewCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/desktop/WidgetWindow.h"
#include "platform/uikit/LayoutCheck.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TouchPath.h"

namespace {

constexpr const char* kCommands =
    "try show, tap <n|name>, start <n|name>, stop <n>, pause <n>, resume <n>, row <n>, update, "
    "expand, compact, screenshot <file.png>, help, quit\n";

// A number from 1, or 0 when the word is not one.
int ordinal(const std::string& word) {
  // Digits only: "-1" or "Go back" gives 0, which lets the caller try the word as a name.
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return 0;
  // Digits too large for an int, such as "99999999999", make std::stoi throw and count as no
  // number.
  try {
    return std::stoi(word);
  } catch (...) {
    return 0;
  }
}

// The most room the host gives the widget in a display mode: the platform's fixed compact
// height, or the whole screen.
ui::Size maxSizeFor(WidgetDisplayMode mode, const ui::View& view) {
  constexpr double kCompactHeight = 110;
  ui::Size size = view.bounds().size;
  if (mode == WidgetDisplayMode::Compact) size.height = kCompactHeight;
  return size;
}

}  // namespace

DawnpaneShell::DawnpaneShell() {
  controller_ = std::make_shared<TodayViewController>(context_);
  // The host lays the widget's view on its platter inside the margins the widget asks for.
  margins_ = controller_->widgetMarginInsetsForProposedMarginInsets(ui::EdgeInsets{0, 16, 0, 16});
  ui::View& view = *controller_->view();
  // With the 10 points a side that the controller answers, a view 320 points wide becomes 300.
  view.setFrame(ui::insetRect(view.frame(), ui::EdgeInsets{0, margins_.left, 0, margins_.right}));
  // The mode is read only after the view has been asked for, because attachDatabase() sets the
  // largest mode to Expanded when it finds the database.
  controller_->widgetActiveDisplayModeDidChange(
      context_.widgetLargestAvailableDisplayMode,
      maxSizeFor(context_.widgetLargestAvailableDisplayMode, *controller_->view()));
  // Leads to viewWillAppear(), which starts the one-second timer and allows later content size
  // changes.
  controller_->beginAppearanceTransition(true, false);
  controller_->endAppearanceTransition();
}

DawnpaneShell::~DawnpaneShell() {
  // Leads to viewWillDisappear(), which ends the timer and schedules the reminders that appearing
  // had cancelled.
  controller_->beginAppearanceTransition(false, false);
  controller_->endAppearanceTransition();
}

std::string DawnpaneShell::render() const {
  std::ostringstream out;
  auto& c = *controller_;
  // The button and the notice each stand in for the lists, so they are tested first. Past both
  // tests a database is attached, and with it the collection view exists.
  if (c.noDataButton()) {
    out << "[" << c.noDataButton()->currentTitle() << "]\n";
    return out.str();
  }
  if (c.notice()) {
    out << c.notice()->text << "\n";
    return out.str();
  }
  auto cv = c.collectionView();
  cv->ensureLoaded();
  out << "Activities:\n";
  // Numbers are printed from 1, and stop, pause, resume and row take the same numbers.
  for (int i = 0; i < cv->itemCount(0); ++i) {
    auto cell =
        std::static_pointer_cast<WidgetActivityViewCell>(cv->cellForItemAtIndexPath({0, i}));
    cell->updateDuration();
    out << "  " << i + 1 << ". " << cell->nameLabel->text << "  " << cell->hourMinuteLabel->text
        << " " << cell->secondLabel->text;
    if (!cell->pauseButton->hidden) out << "  [pause]";
    if (!cell->resumeButton->hidden) out << "  [resume]";
    out << "  [stop]";
    if (!cell->commentLabel->text.empty()) out << "  \"" << cell->commentLabel->text << "\"";
    out << "\n";
  }
  // Inside a group the heading carries the group's name, and a group without one leaves that place
  // blank.
  out << (c.group ? "Types in " + c.group->name.value_or("") + ":\n" : std::string("Types:\n"));
  for (int i = 0; i < cv->itemCount(1); ++i) {
    auto tile = std::static_pointer_cast<WidgetTypeViewCell>(cv->cellForItemAtIndexPath({1, i}));
    out << "  " << i + 1 << ". " << tile->nameLabel->text;
    if (!tile->numberOfChildrenLabel->hidden)
      out << " (" << tile->numberOfChildrenLabel->text << ")";
    out << "\n";
  }
  return out.str();
}

int DawnpaneShell::run(std::istream& in, std::ostream& out) {
  out << render();
  std::string line;
  while (std::getline(in, line)) {
    // Echoed before it runs, so "quit" appears in the output too.
    out << "> " << line << "\n";
    if (!execute(line, out)) break;
  }
  return 0;
}

bool DawnpaneShell::execute(const std::string& line, std::ostream& out) {
  std::istringstream words(line);
  std::string verb;
  // On a blank line nothing is extracted and the verb stays empty, which counts as "show".
  words >> verb;
  std::string rest;
  // Takes the remainder whole, so names may contain spaces: "start  Go back" gives the verb
  // "start" and the rest "Go back".
  std::getline(words >> std::ws, rest);
  auto& c = *controller_;
  RunLoop::main().runUntilIdle();
  c.onTick();  // messages from the other processes
  bool ok = true;
  if (verb.empty() || verb == "show") {
    // A look at the widget is the widget appearing again, after the due timers above.
    c.beginAppearanceTransition(false, false);
    c.endAppearanceTransition();
    c.beginAppearanceTransition(true, false);
    c.endAppearanceTransition();
  } else if (verb == "quit") {
    return false;
  } else if ((verb == "tap" || verb == "start") && c.collectionView()) {
    // A number wins over a name, so a type called "2" is reached by its position. Otherwise the
    // first type with exactly this name is taken, and duplicates after it are passed over.
    int n = ordinal(rest);
    for (size_t i = 0; n == 0 && i < c.types.size(); ++i)
      if (c.types[i]->name && *c.types[i]->name == rest) n = int(i) + 1;
    // A tile goes by the name it shows too ("Go back" has no type name of its own).
    for (size_t i = 0; n == 0 && i < c.types.size(); ++i) {
      // Section 1 is built from `types` in the same order, so one index serves both.
      auto tile = std::dynamic_pointer_cast<WidgetTypeViewCell>(
          c.collectionView()->cellForItemAtIndexPath({1, int(i)}));
      if (tile && tile->nameLabel && tile->nameLabel->text == rest) n = int(i) + 1;
    }
    // The test for n > 0 keeps an unknown name from becoming row -1.
    ok = n > 0 && c.collectionView()->tapItem({1, n - 1});
  } else if ((verb == "stop" || verb == "pause" || verb == "resume") && c.collectionView()) {
    const int n = ordinal(rest);
    // Row 1 as printed is item 0 of section 0; anything that is not a number from 1 leaves the
    // cell null.
    auto cell = n > 0 ? std::dynamic_pointer_cast<WidgetActivityViewCell>(
                            c.collectionView()->cellForItemAtIndexPath({0, n - 1}))
                      : nullptr;
    Ref<ui::Button> button = !cell             ? nullptr
                             : verb == "stop"  ? cell->stopButton
                             : verb == "pause" ? cell->pauseButton
                                               : cell->resumeButton;
    ok = button && button->tap();
  } else if (verb == "row" && c.collectionView()) {
    const int n = ordinal(rest);
    // Goes to the row itself and not to its buttons; the controller answers by opening a URL,
    // which is printed below.
    ok = n > 0 && c.collectionView()->tapItem({0, n - 1});
  } else if (verb == "screenshot") {
    // Both outcomes return early, so a screenshot is answered by one line without the widget's
    // text.
    if (rest.empty()) {
      out << "usage: screenshot <file.png>\n";
      return true;
    }
    out << (saveScreenshot(rest) ? "(saved " + rest + ")\n" : "(cannot write " + rest + ")\n");
    return true;
  } else if (verb == "update") {
    // Capturing `out` by reference works because the controller calls the handler before it
    // returns, on each of its paths.
    c.widgetPerformUpdateWithCompletionHandler([&out](TodayViewController::UpdateResult r) {
      out << (r == TodayViewController::UpdateResult::NewData  ? "(new data)\n"
              : r == TodayViewController::UpdateResult::NoData ? "(no data)\n"
                                                               : "(failed)\n");
    });
  } else if (verb == "expand" || verb == "compact") {
    const auto mode = verb == "expand" ? WidgetDisplayMode::Expanded : WidgetDisplayMode::Compact;
    c.widgetActiveDisplayModeDidChange(mode, maxSizeFor(mode, *c.view()));
  } else if (verb == "tap" && c.noDataButton()) {
    // Reached only without a collection view, since the earlier branch takes "tap" otherwise.
    // There is one button to press, so the argument is ignored.
    ok = c.noDataButton()->tap();
  } else if (verb == "help") {
    out << kCommands;
    return true;
  } else {
    out << "unknown command; " << kCommands;
    return true;
  }
  if (!ok) out << "(nothing to tap there)\n";
  showOpenedURLs(out);
  out << render();
  return true;
}

void DawnpaneShell::showOpenedURLs(std::ostream& out) {
  // The index is kept between commands, so each URL is told of once although the context's list
  // keeps growing.
  for (; urlsShown_ < context_.openedURLs().size(); ++urlsShown_)
    out << "(opens " << context_.openedURLs()[urlsShown_] << ")\n";
}

bool DawnpaneShell::saveScreenshot(const std::string& path) {
  const double scale = ui::Screen::mainScreen().scale();
  Ref<ui::Image> shot = picture(scale);
  if (!shot->writePNG(path)) return false;
  // The check reads the content where its views lie, without the platter's margins.
  if (ui::LayoutCheck::recording())
    ui::LayoutCheck::record(path,
                            ui::LayoutCheck::checkView(*controller_->view(), *picture(scale, false)));
  return true;
}

int DawnpaneShell::runWindow(std::istream& in, std::ostream& out) {
  ui::WidgetWindow window;
  window.name = "dawnpane";
  window.title = "Dawnpane \xE2\x80\x94 Today widget";
  // Laid out first, so that the size read next is the settled one.
  controller_->view()->layoutIfNeeded();
  window.size = controller_->view()->bounds().size;
  // The window is the view plus its platter: a view of 300 by 400 with margins of 10 and kMargin
  // of 8 gives 320 by 416.
  window.size.width += margins_.left + margins_.right;
  window.size.height += 2 * kMargin;
  window.draw = [this](double scale) { return picture(scale); };
  window.tick = [this] { controller_->onTick(); };
  window.click = [this, &out](ui::Point at) {
    // Turns window coordinates into the view's own by taking off the margins that picture() adds:
    // a click at (10, 8) is the view's (0, 0) when the left margin is 10.
    ui::TouchPath::tapIn(*controller_->view(), ui::Point{at.x - margins_.left, at.y - kMargin});
    // Runs what the tap left on the run loop, so URLs opened there are printed with this click.
    RunLoop::main().runUntilIdle();
    showOpenedURLs(out);
    out.flush();
  };
  window.command = [this, &out](const std::string& line) {
    out << "> " << line << "\n";
    const bool more = execute(line, out);
    out.flush();
    return more;
  };
  return window.run(in);
}

Ref<ui::Image> DawnpaneShell::picture(double scale, bool withMargins) {
  ui::View& view = *controller_->view();
  // Laid out twice: first so the collection view has its size when it loads its cells, then to
  // place what loading added.
  view.layoutIfNeeded();
  if (auto cv = controller_->collectionView()) cv->ensureLoaded();
  view.layoutIfNeeded();
  // The widget as tall as it asked to be (at least the height of its one-line states), on the
  // system's light, rounded platter, which leaves a margin above the first row and below the last
  // and the widget's own margins at its sides.
  constexpr double kLeastHeight = 60;
  const double margin = withMargins ? kMargin : 0;
  const double left = withMargins ? margins_.left : 0, right = withMargins ? margins_.right : 0;
  ui::Size size = view.bounds().size;
  size.width += left + right;
  // The wanted height is held between 60 and the view's own height, which must therefore be at
  // least 60. A wish of 131 in a view 500 high gives 131 + 16 = 147 with margins.
  size.height = std::clamp(controller_->preferredContentSize.height, kLeastHeight, size.height) +
                2 * margin;
  ui::Canvas canvas(size, scale);
  canvas.beginPath();
  canvas.addRoundedRect(ui::Rect(0, 0, size.width, size.height), 13);
  canvas.setFillColor(ui::Color::colorWithWhite(0.96, 0.92));
  canvas.fillPath();
  // Moves the origin inside the margins only after the platter is filled, since the platter covers
  // the full size.
  canvas.translate(left, margin);
  view.render(canvas);
  return canvas.makeImage();
}

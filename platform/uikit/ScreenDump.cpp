/*
 * Writes what is on show as indented text and, in the same walk, gathers a numbered target for
 * each thing that can be touched, so that a number or a name can be turned back into a tap. The
 * constructor goes from the bottom layer up: the screen, its overlays, an alert, the system
 * sheets, the progress overlay. A layer that covers what came before marks the targets gathered so
 * far as blocked, so this order matters. controller() unwraps tabs and navigation, view() picks
 * the form of each control and table() lists rows; find() then searches the result. Targets hold
 * plain pointers to views, so a dump serves only while those views live.
 */
#include "platform/uikit/ScreenDump.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/foundation/Calendar.h"
#include "platform/graphics/AssetCatalog.h"
#include "platform/services/DocumentInteractionController.h"
#include "platform/services/MailComposer.h"
#include "platform/services/SocialClientKit.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/CollectionView.h"
#include "platform/uikit/DatePicker.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/HomeScreen.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/LockScreen.h"
#include "platform/uikit/MailBody.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenLayout.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/PageControl.h"
#include "platform/uikit/PickerView.h"
#include "platform/uikit/ProgressOverlay.h"
#include "platform/uikit/SegmentedControl.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Switch.h"
#include "platform/uikit/SystemSheet.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/TextView.h"
#include "platform/uikit/TouchArea.h"
#include "platform/uikit/TouchResponder.h"
#include "platform/uikit/WebPage.h"
#include "platform/uikit/Window.h"

namespace ui {

namespace {

std::string lower(std::string s) {
  // Works byte by byte and keeps the length, which containsWord() relies on. The unsigned char
  // matters because std::tolower is undefined for negative values, as bytes beyond ASCII can be.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The same "#n" form that find() reads back.
std::string num(int n) { return "#" + std::to_string(n); }

void pictureMarks(View& v, std::string& out);

// Texts of the labels, buttons and switches under a view, depth-first, skipping `skip`.
void collectTexts(View& v, std::vector<std::string>& out, const std::vector<const View*>& skip) {
  // The views to skip are compared by address, and a skipped view takes its subviews with it.
  if (v.hidden || std::find(skip.begin(), skip.end(), &v) != skip.end()) return;
  if (auto* l = dynamic_cast<Label*>(&v)) {
    if (!l->text.empty()) out.push_back(l->text);
    return;
  }
  if (auto* b = dynamic_cast<Button*>(&v)) {
    if (!b->currentTitle().empty()) out.push_back("[" + b->currentTitle() + "]");
    return;
  }
  // A group that names itself (one side of a two-sided row) reads as its name and its texts.
  if (v.shouldGroupAccessibilityChildren && !v.accessibilityLabel.empty()) {
    // The inner texts are gathered apart so they can be joined under the name: a group "Home" with
    // the texts "A" and "B" and a tick reads "Home: A, B [x]". A group without texts adds nothing,
    // not even its tick.
    std::vector<std::string> inner;
    for (auto& s : v.subviews()) collectTexts(*s, inner, skip);
    if (inner.empty()) return;
    std::string group = v.accessibilityLabel + ":";
    for (size_t i = 0; i < inner.size(); ++i) group += (i ? ", " : " ") + inner[i];
    // A tick inside the group tells which side is chosen, so it stays with its side.
    std::string marks;
    for (auto& s : v.subviews()) pictureMarks(*s, marks);
    out.push_back(group + marks);
    return;
  }
  for (auto& s : v.subviews()) collectTexts(*s, out, skip);
}

// The texts of the labels inside a view (a button drawing its own labels, as the type grid does).
void labelTexts(View& v, std::vector<std::string>& out) {
  if (v.hidden) return;
  if (auto* l = dynamic_cast<Label*>(&v)) {
    if (!l->text.empty()) out.push_back(l->text);
    return;
  }
  for (auto& s : v.subviews()) labelTexts(*s, out);
}

// A row's texts, as its line shows them: text label, detail label, then the labels inside; the
// labels a row is found by add all of them joined (its whole line).
std::vector<std::string> rowTexts(TableViewCell& cell, std::vector<const View*>* shown = nullptr) {
  std::vector<std::string> texts;
  std::vector<const View*> skip;
  if (cell.hasTextLabel() && !cell.textLabel()->text.empty()) {
    texts.push_back(cell.textLabel()->text);
    // A label already taken is skipped in the walk below, which would list it a second time if it
    // lies in the content view.
    skip.push_back(cell.textLabel().get());
  }
  if (cell.hasDetailTextLabel() && !cell.detailTextLabel()->text.empty()) {
    texts.push_back(cell.detailTextLabel()->text);
    skip.push_back(cell.detailTextLabel().get());
  }
  collectTexts(*cell.contentView(), texts, skip);
  if (shown) *shown = skip;
  return texts;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  // Two texts "Milk" and "2 l" become "Milk | 2 l".
  for (auto& x : texts) out += (out.empty() ? "" : " | ") + x;
  return out;
}

// The name of a picture: the one it was loaded under, else its name in the image catalogue.
std::string imageName(const Ref<Image>& img) {
  if (!img) return "";
  if (!img->nameX().empty()) return img->nameX();
  return AssetCatalog::sharedInstance().nameOf(*img);
}

// What a person calls a button: its title, else its accessibility label, else the texts it draws
// in labels of its own, else the name of its image or background image. Empty when it has none.
std::string buttonName(Button& b) {
  if (!b.currentTitle().empty()) return b.currentTitle();
  if (!b.accessibilityLabel.empty()) return b.accessibilityLabel;
  std::vector<std::string> texts;
  for (auto& s : b.subviews()) {
    // The title label is passed over, since the title was already found empty above; only labels
    // added to the button count.
    if (s.get() != b.titleLabel().get()) labelTexts(*s, texts);
  }
  if (!texts.empty()) return texts.front();
  for (const Ref<Image>& img : {b.currentImage(), b.backgroundImageForState(ControlState::Normal)})
    if (std::string name = imageName(img); !name.empty()) return name;
  return "";
}

// Whether `what` (lower case) stands in `label` as a whole word: between non-letters, or as a
// capitalised part of a compound name ("Pause" in "ac_btnPause_wht.png").
bool containsWord(const std::string& label, const std::string& what) {
  if (what.empty()) return false;
  std::string lw = lower(label);
  auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  auto up = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
  auto low = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
  // The search runs on the lower-case copy while the tests below look at the same positions in the
  // original, where the capitals are. Each retry starts one character further on, so overlapping
  // places are tried too.
  for (size_t pos = lw.find(what); pos != std::string::npos; pos = lw.find(what, pos + 1)) {
    size_t end = pos + what.size();
    // In "ac_btnPause_wht.png" the capital P after a small n begins a word and the underscore ends
    // it. In "paused" the d that follows is a small letter, so "pause" is no word there.
    bool startOk = pos == 0 || !alnum(label[pos - 1]) || (up(label[pos]) && low(label[pos - 1]));
    bool endOk =
        end == label.size() || !alnum(label[end]) || (up(label[end]) && !up(label[end - 1]));
    if (startOk && endOk) return true;
  }
  return false;
}

// A tab's name: its item's title; for an image-only item, the title of the screen it holds (the
// root of its navigation), else the image's name.
std::string tabTitle(ViewController& vc) {
  const TabBarItem& item = vc.tabBarItem();
  if (!item.title.empty()) return item.title;
  if (!item.accessibilityLabel.empty()) return item.accessibilityLabel;
  if (!vc.title().empty()) return vc.title();
  if (auto* nav = dynamic_cast<NavigationController*>(&vc);
      nav && !nav->viewControllers().empty()) {
    ViewController& root = *nav->viewControllers().front();
    // The root and not the top screen is asked, so the tab keeps its name while other screens are
    // pushed over it.
    if (!root.navigationItem().title.empty()) return root.navigationItem().title;
    if (!root.title().empty()) return root.title();
  }
  return imageName(item.image);
}

std::string accessoryMark(TableViewCellAccessoryType t) {
  switch (t) {
    case TableViewCellAccessoryType::None:
      return "";
    case TableViewCellAccessoryType::DisclosureIndicator:
      return " >";
    case TableViewCellAccessoryType::DetailDisclosureButton:
      return " (i) >";
    case TableViewCellAccessoryType::DetailButton:
      return " (i)";
    case TableViewCellAccessoryType::Checkmark:
      return " [x]";
  }
  // Reached only by a value outside the enumeration; the switch has no default, which lets a
  // compiler warn when a new type is left out.
  return "";
}

// The mark a row's picture stands for: a tick, a half tick (some of a group chosen) or a
// disclosure arrow, by the picture's name; empty for any other picture.
std::string pictureMark(const Ref<Image>& img) {
  std::string name = lower(imageName(img));
  if (name.empty()) return "";
  if (name.find("accessoryhalf") != std::string::npos) return " [-]";
  if (name.find("accessoryfull") != std::string::npos || name.find("checkmark") != std::string::npos)
    return " [x]";
  if (name.find("disclosure") != std::string::npos) return " >";
  return "";
}

// The marks drawn by the visible pictures inside a row (its accessory view or its content).
void pictureMarks(View& v, std::string& out) {
  if (v.hidden || v.alpha <= 0) return;
  if (v.shouldGroupAccessibilityChildren && !v.accessibilityLabel.empty()) return;  // read with its group
  if (auto* iv = dynamic_cast<ImageView*>(&v)) {
    std::string m = pictureMark(iv->image);
    // A mark goes in once, however many pictures stand for it. What the caller already put in
    // `out` counts as well: after " (i) >" a disclosure picture adds nothing, because " >" is
    // found in it.
    if (!m.empty() && out.find(m) == std::string::npos) out += m;
    return;
  }
  for (auto& s : v.subviews()) pictureMarks(*s, out);
}

std::string two(long n) {
  char buf[8];
  // Pads to two digits, 7 giving "07"; the buffer size bounds longer numbers.
  std::snprintf(buf, sizeof buf, "%02ld", n);
  return buf;
}

// Runs a person's touch on a control, keeping the control alive until the touch has ended: the
// screen that owns it may close while it sends its actions.
template <class F>
bool alive(View& control, F touch) {
  // Locking the weak pointer gives null, not an exception, for a control that no shared pointer
  // owns, and the touch still runs.
  Ref<View> keep = control.weak_from_this().lock();
  return touch();
}

// Whether controls of their own lie inside a view (then they, not the view, take the taps).
bool holdsControls(const View& v) {
  for (const auto& s : v.subviews())
    if (dynamic_cast<const Control*>(s.get()) || holdsControls(*s)) return true;
  return false;
}

std::string disabled(const Control& c) { return c.enabled ? "" : " (disabled)"; }

}  // namespace

std::string ScreenDump::formatDate(double secondsSince1970) {
  // Uses the current calendar. The year is written as it is and the other parts with two digits,
  // so hour 9 and minute 5 give "09:05". A part the calendar leaves out is written as zero.
  Calendar cal = Calendar::currentCalendar();
  DateComponents c = cal.components(
      CalendarUnit(CalendarUnitYear | CalendarUnitMonth | CalendarUnitDay | CalendarUnitHour |
                   CalendarUnitMinute),
      ::Date(secondsSince1970));
  return std::to_string(c.year.value_or(0)) + "-" + two(c.month.value_or(0)) + "-" +
         two(c.day.value_or(0)) + " " + two(c.hour.value_or(0)) + ":" + two(c.minute.value_or(0));
}

bool ScreenDump::sheetOnShow() { return SystemSheet::anyOnShow(); }

// The system's sheets over the application, each with its buttons where they are drawn; what is
// under them refuses.
void ScreenDump::sheets(Window& window) {
  const auto shown = SystemSheet::onShow(Screen::mainScreen().bounds(),
                                         ScreenRenderer::statusBarHeight(window));
  for (const SystemSheet& sheet : shown) {
    // Runs once for each sheet, so it also blocks the buttons of a sheet listed earlier; only
    // those of the last sheet stay free.
    for (Target& t : targets_) t.blocked = true;
    switch (sheet.kind) {
      case SystemSheet::Kind::Mail: {
        const auto shown = MailComposer::presented();
        // Without a presented mail an empty message stands in, and the To and Subject lines are
        // still written, with nothing after them.
        const MailMessage m = shown ? *shown : MailMessage{};
        line(0, "[Mail]");
        std::string to;
        for (auto& r : m.toRecipients) to += (to.empty() ? "" : ", ") + r;
        line(1, "To: " + to);
        line(1, "Subject: " + m.subject);
        for (auto& a : m.attachments)
          line(1, "Attachment: " + a.fileName + " (" + std::to_string(a.data.size()) + " bytes)");
        if (m.bodyIsHTML) {
          // A rich body as it reads: its headings, paragraphs and table rows, cells apart.
          MailBody::readHTML(m.body, [this](const MailBody::Block& b) {
            // The end of a table gets no line of its own.
            if (b.kind == MailBody::Block::Kind::TableEnd) return true;
            std::string text = b.text;
            for (size_t i = 0; i < b.cells.size(); ++i)
              text += (i ? " | " : "") + b.cells[i].text;
            line(1, "| " + text);
            return true;
          });
          break;
        }
        const std::string& body = m.body;
        size_t start = 0;
        // The `<=` lets an empty body give one empty line, and a body that ends in a line break a
        // last empty one: "a\n" is written as "| a" and "| ".
        while (start <= body.size()) {
          size_t end = body.find('\n', start);
          line(1, "| " + body.substr(start, end == std::string::npos ? std::string::npos : end - start));
          if (end == std::string::npos) break;
          start = end + 1;
        }
        break;
      }
      case SystemSheet::Kind::Post:
        line(0, "[Post]");
        line(1, "| " + SocialClientKit::sharedInstance().composerText().value_or(""));
        break;
      case SystemSheet::Kind::Share: {
        std::string path = DocumentInteractionController::menuOnShow()->path();
        // Only the file's name is shown. For a path without a slash find_last_of gives npos, and
        // adding one wraps to 0, so the whole path is kept.
        line(0, "[Share] " + path.substr(path.find_last_of('/') + 1));
        break;
      }
      case SystemSheet::Kind::Web:
        line(0, "[Web] " + WebPage::onShow().value_or(""));
        line(1, "(no network: the page is not shown)");
        break;
      case SystemSheet::Kind::Draft:
        line(0, "[Draft]");
        break;
    }
    std::string buttons;
    for (const SystemSheet::Button& b : sheet.buttons) {
      // Sheet buttons share the kind of alert actions, which find() ranks before the rest when one
      // name fits several targets.
      Target t = mk(Kind::AlertAction, {b.title}, b.press);
      t.drawn = b.rect;
      // Builds a line such as "(Cancel) #4 (Send) #5".
      buttons += (buttons.empty() ? "(" : " (") + b.title + ") " + num(add(std::move(t)));
    }
    line(1, buttons);
  }
}

void ScreenDump::overlays(ViewController& root) {
  for (View* sub : ScreenLayout::overlays(root)) {
    if (sub->hidden || sub->alpha <= 0) continue;
    line(0, "[Over the screen]");
    // Targets before this index lie under the overlay, and those added by view() below are its
    // own, so the loop further down can block the first and leave the second free.
    const size_t under = targets_.size();
    view(*sub, 1);
    // A layer over the whole screen that takes touches (a hint a tap dismisses) keeps them
    // from everything under it, the tab bar included.
    const Rect all = root.view()->bounds(), f = sub->frame();
    // The overlay may reach beyond the root view and still counts as covering it. One that takes
    // no touches blocks nothing, however large it is.
    if (sub->userInteractionEnabled && f.minX() <= all.minX() && f.minY() <= all.minY() &&
        f.maxX() >= all.maxX() && f.maxY() >= all.maxY()) {
      for (size_t i = 0; i < under; ++i) targets_[i].blocked = true;
    }
  }
}

ScreenDump::Target ScreenDump::mk(Kind kind, std::vector<std::string> labels,
                                  std::function<bool()> tap) {
  // The number is left for add() to give. `tap` may be null, as for sliders, pickers, areas and
  // page dots, which have no plain tap here.
  Target t;
  t.kind = kind;
  t.labels = std::move(labels);
  t.tap = std::move(tap);
  return t;
}

int ScreenDump::add(Target t) {
  // The number is the position plus one, and find() counts on that to go from "#n" to targets_[n -
  // 1]. Targets must therefore not be removed or reordered once added.
  t.number = int(targets_.size()) + 1;
  targets_.push_back(std::move(t));
  return targets_.back().number;
}

void ScreenDump::line(int depth, const std::string& s) {
  // Two spaces for each level. The depth must not be negative, as the cast would turn it into a
  // huge size.
  text_ += std::string(size_t(depth) * 2, ' ') + s + "\n";
}

ScreenDump::ScreenDump(Window& window) {
  if (View* cover = HomeScreen::cover(Screen::mainScreen().bounds())) {
    // Only the lock screen or the home screen is on show, whatever the application had on its
    // screen.
    line(0, LockScreen::isLocked() ? "[Lock screen]" : "[Home screen]");
    // Laid out before it is read, because view() decides by frames whether some views are in
    // sight.
    cover->layoutIfNeeded();
    view(*cover, 1);
    return;
  }
  window.layoutIfNeeded();
  Ref<ViewController> root = window.rootViewController;
  if (!root) {
    line(0, "(no screen)");
    return;
  }
  // The topmost screen that is not an alert fills the screen; alerts float over it, and of
  // alerts stacked one over another only the topmost is seen and answered.
  ViewController* base = root.get();
  AlertController* alert = nullptr;
  // With a form over the root, an alert over the form and a second alert over that, `base` ends as
  // the form and `alert` as the second alert. Once an alert has been met, a later screen that is
  // not an alert no longer becomes the base.
  for (ViewController* v = root.get(); v; v = v->presentedViewController().get()) {
    if (auto* a = dynamic_cast<AlertController*>(v)) {
      alert = a;
    } else if (!alert) {
      base = v;
    }
  }
  const bool popover = base != root.get() && ScreenLayout::isTabletPopover(*base);
  // A popover leaves the screen under it in view; a tap anywhere outside it closes it.
  if (popover) line(0, "(popover: tap outside closes it)");
  else if (base != root.get()) line(0, "(modal)");
  controller(*base, 0);
  if (popover) {
    ViewController* shown = base;
    // This target is found by the name "outside"; its number stands in no line. It is added after
    // the popover's own controls, so their numbers do not shift.
    add(mk(Kind::Button, {"outside"}, [shown] {
      // Taken when the tap runs and held until it returns, so the screen is not destroyed in the
      // middle of its own dismissal.
      Ref<ViewController> keep = shown->shared_from_this();
      shown->dismissViewControllerAnimated(true);
      return true;
    }));
  }
  // The overlays lie over the root, so they are left out when another screen has taken its place
  // as the base.
  if (base == root.get()) overlays(*root);
  if (alert) {
    // Comes before the alert's fields and buttons are added, which therefore stay free.
    for (Target& t : targets_) t.blocked = true;
    std::string head = "[Alert]";
    if (alert->alertTitle) head += " " + *alert->alertTitle;
    line(0, head);
    if (alert->message && !alert->message->empty()) line(1, *alert->message);
    for (auto& f : alert->textFields()) {
      TextField* field = f.get();
      Target t =
          mk(Kind::Field, {field->placeholder}, [field] { return field->becomeFirstResponder(); });
      t.field = field;
      int n = add(std::move(t));
      line(1, "[field " + field->placeholder + ": \"" + field->text + "\"] " + num(n));
    }
    for (auto& a : alert->actions()) {
      // The tap owns a reference, so the alert outlives its own closing for as long as the target
      // exists.
      Ref<AlertController> keep =
          std::static_pointer_cast<AlertController>(alert->shared_from_this());
      std::string title = a->title;
      Target target = mk(Kind::AlertAction, {title}, [keep, title] { return keep->answer(title); });
      target.action = a.get();
      int n = add(std::move(target));
      const char* style = a->style == AlertActionStyle::Cancel        ? " (cancel)"
                          : a->style == AlertActionStyle::Destructive ? " (destructive)"
                                                                      : "";
      line(1, "(" + title + ")" + style + (a->enabled ? "" : " (disabled)") + " " + num(n));
    }
  }
  // Must follow the alert, so that a sheet also blocks the alert's fields and buttons.
  sheets(window);
  // Work under way: its mask covers everything, the alerts included.
  if (ProgressOverlay::isBusy()) {
    for (Target& t : targets_) t.blocked = true;
  }
  // Asks for visible and not busy, so a brief mark is written too, although it blocks nothing.
  if (ProgressOverlay::isVisible()) {
    std::string s = "[Progress] " + ProgressOverlay::status();
    if (ProgressOverlay::kind() == ProgressOverlay::Kind::Progress) {
      char buf[32];
      // Written as a whole percentage: 0.456 gives " 46%".
      std::snprintf(buf, sizeof buf, " %.0f%%", ProgressOverlay::progress() * 100);
      s += buf;
    }
    line(0, s);
  }
}

void ScreenDump::controller(ViewController& vc, int depth) {
  if (auto* tab = dynamic_cast<TabBarController*>(&vc)) {
    // The content goes first, so the tabs get the higher numbers and their line comes last, as
    // they stand on the screen.
    if (auto sel = tab->selectedViewController()) controller(*sel, depth);
    if (!tab->isTabBarVisible()) return;
    std::string bar = "[Tabs]";
    const auto& tabs = tab->viewControllers();
    for (int i = 0; i < int(tabs.size()); ++i) {
      const TabBarItem& item = tabs[size_t(i)]->tabBarItem();
      std::string title = tabTitle(*tabs[size_t(i)]);
      TabBarController* t = tab;
      Target target = mk(Kind::Tab, {title}, [t, i] { return t->tapTab(i); });
      target.tabs = t;
      target.tab = i;
      int n = add(std::move(target));
      // A chosen tab with a badge of 3 after a plain one reads "Home #4 | *News*(3) #5".
      std::string shown = i == tab->selectedIndex() ? "*" + title + "*" : title;
      if (item.badgeValue) shown += "(" + *item.badgeValue + ")";
      bar += " " + shown + " " + num(n) + (i + 1 < int(tabs.size()) ? " |" : "");
    }
    line(depth, bar);
    return;
  }
  if (auto* nav = dynamic_cast<NavigationController*>(&vc)) {
    auto top = nav->topViewController();
    if (!top) return;
    if (!nav->navigationBarHidden) {
      std::string bar = "[Nav]";
      if (auto back = nav->backButtonTitle()) {
        // Three names lead to the same button: the arrow, the word "Back" and the title the button
        // shows.
        Target target = mk(Kind::Back, {"<", "Back", *back}, [nav] { return nav->goBack(); });
        target.back = nav;
        int n = add(std::move(target));
        bar += " < " + *back + " " + num(n) + " |";
      }
      NavigationItem& item = top->navigationItem();
      auto items = [&](const std::vector<Ref<BarButtonItem>>& list) {
        for (auto& it : list) {
          // A space takes up room in the bar but gets neither a number nor text.
          if (it->isSpace()) continue;
          std::string title = it->displayTitle();
          // The tap holds this reference, which also keeps the plain `barItem` pointer of the
          // target good while the target lives.
          Ref<BarButtonItem> keep = it;
          Target target = mk(Kind::BarItem, {title}, [keep] { return keep->tap(); });
          target.barItem = keep.get();
          target.view = keep->customView.get();
          int n = add(std::move(target));
          bar += " [" + title + "]" + (it->enabled ? "" : "(disabled)") + " " + num(n);
        }
      };
      items(item.leftBarButtonItems);
      std::string title = item.title.empty() ? top->title() : item.title;
      if (item.titleView) {
        std::vector<std::string> texts;
        collectTexts(*item.titleView, texts, {});
        // The first text of a title view replaces the title. For a button this text comes in
        // brackets from collectTexts(), so the bar reads "[Sort] #3".
        if (!texts.empty()) title = texts.front();
        if (auto* b = dynamic_cast<Button*>(item.titleView.get())) {
          Target target = mk(Kind::Button, {b->currentTitle()}, [b] { return alive(*b, [b] { return b->tap(); }); });
          target.view = b;
          int n = add(std::move(target));
          title += " " + num(n);
        }
        // Plain buttons are dealt with above and segmented controls below; this part is for other
        // title views, and only looks at their direct subviews.
        if (!dynamic_cast<Button*>(item.titleView.get()) &&
            !dynamic_cast<SegmentedControl*>(item.titleView.get())) {
          // A switch made of picture buttons: each button by its picture's name.
          for (auto& sub : item.titleView->subviews()) {
            auto* b = dynamic_cast<Button*>(sub.get());
            if (!b || b->hidden) continue;
            std::string name = buttonName(*b);
            Target target = mk(Kind::Segment, {name}, [b] { return alive(*b, [b] { return b->tap(); }); });
            target.view = b;
            int n = add(std::move(target));
            title += (title.empty() ? "" : " ") + std::string(b->selected ? "*" : "") + "[" + name +
                     "]" + (b->selected ? "*" : "") + " " + num(n);
          }
        }
        if (auto* seg = dynamic_cast<SegmentedControl*>(item.titleView.get())) {
          // The segments take the place of the title gathered so far.
          title.clear();
          for (size_t i = 0; i < seg->numberOfSegments(); ++i) {
            std::string st = seg->titleForSegmentAtIndex(i);
            Target target = mk(Kind::Segment, {st}, [seg, i] { return alive(*seg, [seg, i] { return seg->select(i); }); });
            target.segments = seg;
            target.segment = int(i);
            int n = add(std::move(target));
            title +=
                (int(i) == seg->selectedSegmentIndex ? "*" + st + "*" : st) + " " + num(n) + " ";
          }
        }
      }
      // Left items, title, then right items: the numbers rise in the order in which the bar is
      // read.
      bar += " \"" + title + "\" |";
      items(item.rightBarButtonItems);
      line(depth, bar);
    }
    // Only the top screen of the stack is walked; those under it give no lines and no targets.
    controller(*top, depth);
    return;
  }
  // A screen inside a navigation has its title in the bar, so the heading is for screens that
  // stand on their own.
  if (!vc.title().empty() && !vc.navigationController()) line(depth, "== " + vc.title() + " ==");
  view(*vc.view(), depth);
}

void ScreenDump::table(TableView& t, int depth) {
  // Must come first, as the row counts and cells below are read from the loaded table.
  t.ensureLoaded();
  // A long table makes only the rows on show: say which, and of how many.
  const int total = t.totalRows();
  const auto cells = t.visibleCells();
  const bool partial = int(cells.size()) < total;
  if (partial) {
    // Remembered for find(), which turns to the rows of these tables when nothing on show has the
    // name.
    tables_.push_back(&t);
    // Ordinals count from 0 and the line from 1: ordinals 0 to 9 of 40 rows read "rows 1-10 of
    // 40". With no cell on show both ends are 0.
    const int first = cells.empty() ? 0 : t.ordinalOfRow(*t.indexPathForCell(*cells.front())) + 1;
    const int last = cells.empty() ? 0 : t.ordinalOfRow(*t.indexPathForCell(*cells.back())) + 1;
    line(depth, "(rows " + std::to_string(first) + "-" + std::to_string(last) + " of " +
                    std::to_string(total) + " on show: scroll up, down or to a row)");
  }
  if (t.tableHeaderView) view(*t.tableHeaderView, depth);
  for (int s = 0; s < t.numberOfSections(); ++s) {
    // In a partly shown table a section out of sight is left out whole, with its header and
    // footer.
    if (partial && !t.isSectionVisible(s)) continue;
    std::string head;
    if (auto title = t.headerTitle(s)) head = *title;
    if (auto hv = t.headerView(s)) {
      std::vector<std::string> texts;
      collectTexts(*hv, texts, {});
      for (auto& x : texts) head += (head.empty() ? "" : " | ") + x;
    }
    line(depth, "-- " + head + (head.empty() ? "" : " ") + "--");
    // The header is walked a second time for its controls. Its joined text goes along as context,
    // which keeps its labels from being listed again and lets some controls borrow it as a name.
    if (auto hv = t.headerView(s)) {
      std::vector<std::string> context{head};
      view(*hv, depth + 1, &context);
    }
    for (int r = 0; r < t.numberOfRowsInSection(s); ++r) {
      IndexPath p{s, r};
      Ref<TableViewCell> cell = t.cellForRowAtIndexPath(p);
      // In a long table a row may have no cell, and is then passed over; findOutOfSight() can
      // still reach it.
      if (!cell || cell->hidden) continue;
      std::vector<const View*> skip;
      std::vector<std::string> texts = rowTexts(*cell, &skip);
      std::string rowText = joined(texts);
      TableView* tp = &t;
      // The tap keeps the index path and not the cell, and scrolls there first, so it works on the
      // row even when another cell shows it by then.
      Target target = mk(Kind::Row, {}, [tp, p] {
        tp->scrollRowToVisible(p);
        return tp->tapRow(p);
      });
      target.table = tp;
      target.view = cell.get();
      target.indexPath = p;
      // Both the parts and the whole line are names: a row reading "Milk | 2 l" is found by
      // "Milk", by "2 l" or by the full line.
      for (auto& x : texts) target.labels.push_back(x);
      if (!texts.empty()) target.labels.push_back(rowText);
      int n = add(std::move(target));
      // An accessory view takes the place of the standard mark, as on the device.
      const bool ownAccessory = cell->accessoryView && !cell->accessoryView->hidden;
      std::string extra = ownAccessory ? "" : accessoryMark(cell->accessoryType);
      if (ownAccessory) pictureMarks(*cell->accessoryView, extra);
      // `extra` already holds the accessory's mark, so a tick drawn in the content as well is not
      // written twice.
      pictureMarks(*cell->contentView(), extra);
      if (auto* sw = dynamic_cast<Switch*>(cell->accessoryView.get())) {
        // The switch goes by the row's texts, so asking for a switch by the row's name finds it.
        Target toggle = mk(Kind::Switch, texts, [sw] { return alive(*sw, [sw] { return sw->toggle(); }); });
        toggle.view = sw;
        int m = add(std::move(toggle));
        extra += std::string(" [") + (sw->isOn() ? "on" : "off") + " " + num(m) + "]" + disabled(*sw);
      } else if (cell->accessoryView && !cell->accessoryView->hidden) {
        std::vector<std::string> acc;
        collectTexts(*cell->accessoryView, acc, {});
        for (auto& x : acc) extra += " " + x;
        if (auto* b = dynamic_cast<Button*>(cell->accessoryView.get())) {
          Target press = mk(Kind::Button, {b->currentTitle()}, [b] { return alive(*b, [b] { return b->tap(); }); });
          press.view = b;
          int m = add(std::move(press));
          extra += " " + num(m);
        }
      }
      if (cell->selected) extra += " (selected)";
      if (!cell->userInteractionEnabled) extra += " (disabled)";
      // Marks where this row's line begins, so that the replacement below changes this row's
      // "(empty row)" and not an earlier one.
      const size_t at = text_.size();
      line(depth + 1, num(n) + " " + (rowText.empty() ? "(empty row)" : rowText) + extra);
      // The controls inside the row, each with a number of its own under the row's line.
      const size_t before = targets_.size();
      // The row's texts go along as context, so its labels and pictures are not repeated and the
      // controls inside can be found by the row's name.
      view(*cell->contentView(), depth + 2, &texts);
      // A switch or button as the accessory already has its number from above; walking it again
      // would give it a second one.
      if (cell->accessoryView && !dynamic_cast<Switch*>(cell->accessoryView.get()) &&
          !dynamic_cast<Button*>(cell->accessoryView.get()))
        view(*cell->accessoryView, depth + 2, &texts);
      // Ties each inner control to its row. find() uses this to choose the control over the row
      // when both carry the name asked for.
      for (size_t i = before; i < targets_.size(); ++i) targets_[i].row = n;
      // A row without texts but with controls in it is not empty, so its line is reworded once
      // they are known.
      if (rowText.empty() && targets_.size() > before) {
        const std::string empty = "(empty row)";
        text_.replace(text_.find(empty, at), empty.size(), "(row)");
      }
    }
    std::string foot;
    if (auto title = t.footerTitle(s)) foot = *title;
    if (auto fv = t.footerView(s)) {
      std::vector<std::string> texts;
      collectTexts(*fv, texts, {});
      for (auto& x : texts) foot += (foot.empty() ? "" : " | ") + x;
    }
    if (!foot.empty()) line(depth + 1, "(" + foot + ")");
    if (auto fv = t.footerView(s)) {
      std::vector<std::string> context{foot};
      view(*fv, depth + 1, &context);
    }
  }
  if (t.tableFooterView) view(*t.tableFooterView, depth);
  // A list dropped down over the rows (a title menu laid in the list itself), after them as it
  // lies over them; parked above, it is out of sight.
  const std::vector<Ref<View>> lying = t.subviews();
  // Walked from a copy, so the loop holds even if reading a nested list changes the table's
  // subviews.
  for (const Ref<View>& sub : lying)
    if (dynamic_cast<TableView*>(sub.get())) view(*sub, depth);
}

void ScreenDump::view(View& v, int depth, const std::vector<std::string>* row) {
  // The tests below run from the top and the first type that fits decides, so the broad test for
  // any tappable control must stay after the particular ones. A view that fits none only passes
  // the walk on to its subviews. `row` is null outside a row, header, footer or collection item,
  // and otherwise holds the texts that controls in there may go by.
  if (v.hidden || v.alpha <= 0) return;
  // A list parked wholly above its superview (a closed drop-down menu) is out of sight.
  if (v.superview() && v.frame().maxY() <= 0 && dynamic_cast<TableView*>(&v)) return;
  // Inside a row the row's line already carries its texts and pictures; only controls are listed.
  if (row && (dynamic_cast<Label*>(&v) || dynamic_cast<ImageView*>(&v))) return;
  if (auto* t = dynamic_cast<TableView*>(&v)) {
    table(*t, depth);
    return;
  }
  if (auto* cv = dynamic_cast<CollectionView*>(&v)) {
    cv->ensureLoaded();
    for (int s = 0; s < cv->sectionCount(); ++s) {
      // Asks for the items of each section in turn, whether or not they are on show, so unlike
      // table() there is no search for the rest later.
      for (int i = 0; i < cv->itemCount(s); ++i) {
        IndexPath p{s, i};
        Ref<CollectionViewCell> cell = cv->cellForItemAtIndexPath(p);
        std::vector<std::string> texts;
        collectTexts(*cell, texts, {});
        std::string label;
        for (auto& x : texts) label += (label.empty() ? "" : " | ") + x;
        // An item that draws only pictures goes by its accessibility label; without one it reads
        // "(item)" and can be found only by its number.
        if (label.empty()) label = cell->accessibilityLabel;
        if (!label.empty()) texts.push_back(label);
        Target item = mk(Kind::Row, texts, [cv, p] { return cv->tapItem(p); });
        item.view = cell.get();
        int n = add(std::move(item));
        line(depth, "(" + (label.empty() ? "item" : label) + ")" +
                        (cell->selected ? " (selected)" : "") + " " + num(n));
        std::vector<std::string> context = texts;
        // The subviews are walked with the item's texts as context, so only the controls in it add
        // lines under its own.
        for (auto& sub : cell->subviews()) view(*sub, depth + 1, &context);
      }
    }
    return;
  }
  if (auto* l = dynamic_cast<Label*>(&v)) {
    if (!l->text.empty()) line(depth, l->text);
    return;
  }
  if (auto* b = dynamic_cast<Button*>(&v)) {
    std::string title = buttonName(*b);
    // An emptied slot of a grid row is nothing a person can see or use.
    if (row && title.empty() && !b->enabled) return;
    if (title.empty()) title = "(button)";
    Target t = mk(Kind::Button, {title}, [b] { return alive(*b, [b] { return b->tap(); }); });
    t.view = b;
    int n = add(std::move(t));
    line(depth, "[" + title + "]" + (b->enabled ? "" : " (disabled)") +
                    (b->selected ? " (selected)" : "") + " " + num(n));
    return;
  }
  if (auto* sw = dynamic_cast<Switch*>(&v)) {
    // A switch inside a row goes by the row's text unless it has a label of its own.
    std::string label = !sw->accessibilityLabel.empty() ? sw->accessibilityLabel
                        : row && !row->empty()          ? row->front()
                                                        : "switch";
    std::vector<std::string> labels{label};
    // The row's texts are added after the switch's own label, so in a row "Wi-Fi" a switch
    // labelled "Roaming" answers to both names.
    if (row) labels.insert(labels.end(), row->begin(), row->end());
    Target toggle = mk(Kind::Switch, labels, [sw] { return alive(*sw, [sw] { return sw->toggle(); }); });
    toggle.view = sw;
    int n = add(std::move(toggle));
    line(depth, label + ": " + (sw->isOn() ? "on" : "off") + " " + num(n) + disabled(*sw));
    return;
  }
  if (auto* seg = dynamic_cast<SegmentedControl*>(&v)) {
    std::string s = "<";
    for (size_t i = 0; i < seg->numberOfSegments(); ++i) {
      std::string title = seg->titleForSegmentAtIndex(i);
      // A segment showing only a picture has no title and goes by its accessibility label.
      if (title.empty()) title = seg->accessibilityLabelForSegmentAtIndex(i);
      Target target = mk(Kind::Segment, {title}, [seg, i] { return alive(*seg, [seg, i] { return seg->select(i); }); });
      target.segments = seg;
      target.segment = int(i);
      int n = add(std::move(target));
      // Two segments with the first chosen read "< *Day* #2 | Week #3 >".
      s += " " + (int(i) == seg->selectedSegmentIndex ? "*" + title + "*" : title) + " " + num(n) +
           (seg->isEnabledForSegmentAtIndex(i) ? "" : " (disabled)") +
           (i + 1 < seg->numberOfSegments() ? " |" : "");
    }
    line(depth, s + " >" + disabled(*seg));
    return;
  }
  if (auto* f = dynamic_cast<TextField*>(&v)) {
    // Either name may be empty; find() passes over empty labels.
    std::vector<std::string> labels{f->placeholder, f->accessibilityLabel};
    if (row) labels.insert(labels.end(), row->begin(), row->end());
    Target t = mk(Kind::Field, labels, [f] { return f->becomeFirstResponder(); });
    t.field = f;
    t.view = f;
    int n = add(std::move(t));
    // A secure field is written as stars in place of its text, as many as Font::codePoints counts.
    std::string shown = f->secureTextEntry ? std::string(Font::codePoints(f->text), '*') : f->text;
    line(depth, "[field " + f->placeholder + ": \"" + shown + "\"] " + num(n) + disabled(*f));
    return;
  }
  if (auto* tv = dynamic_cast<TextView*>(&v)) {
    std::vector<std::string> labels{tv->accessibilityLabel};
    if (row) labels.insert(labels.end(), row->begin(), row->end());
    Target t = mk(Kind::Field, labels, [tv] { return tv->becomeFirstResponder(); });
    t.textView = tv;
    t.view = tv;
    int n = add(std::move(t));
    // The text is written whole, line breaks included, so one text view can run over several lines
    // of the dump.
    line(depth, "[text: \"" + tv->text + "\"] " + num(n));
    return;
  }
  // Wheels, sliders and page dots go by their accessibility label, else the row they sit in.
  auto named = [&](const std::string& fallback) {
    // The first label is the one shown. The callers read it back from targets_.back() because the
    // target has been moved away by then.
    std::vector<std::string> labels{v.accessibilityLabel.empty() ? fallback : v.accessibilityLabel};
    if (row) labels.insert(labels.end(), row->begin(), row->end());
    return labels;
  };
  if (auto* sl = dynamic_cast<Slider*>(&v)) {
    Target t = mk(Kind::Slider, named("slider"), nullptr);
    t.slider = sl;
    t.view = sl;
    int n = add(std::move(t));
    char buf[96];
    // Reads like "[slider Volume 0.5 (0...1)] #6". A very long label is cut at the buffer's end,
    // but the number is added after it and stays whole.
    std::snprintf(buf, sizeof buf, "[slider %s %g (%g...%g)] ", targets_.back().labels[0].c_str(),
                  sl->value(), sl->minimumValue, sl->maximumValue);
    line(depth, buf + num(n) + disabled(*sl));
    return;
  }
  if (auto* dp = dynamic_cast<DatePicker*>(&v)) {
    Target t = mk(Kind::Picker, named("date picker"), nullptr);
    t.datePicker = dp;
    t.view = dp;
    int n = add(std::move(t));
    std::string shown;
    if (dp->datePickerMode == DatePickerMode::CountDownTimer) {
      // Whole minutes only: 3725 seconds are 62 minutes and read "duration 1:02".
      long m = long(dp->countDownDuration) / 60;
      shown = "duration " + std::to_string(m / 60) + ":" + two(m % 60);
    } else {
      shown = (dp->datePickerMode == DatePickerMode::Time ? "time " : "date ") +
              formatDate(dp->date.timeIntervalSince1970());
    }
    line(depth, "[" + shown + "] " + num(n) + disabled(*dp));
    return;
  }
  if (auto* pv = dynamic_cast<PickerView*>(&v)) {
    Target t = mk(Kind::Picker, named("picker"), nullptr);
    t.picker = pv;
    t.view = pv;
    int n = add(std::move(t));
    std::string s = "[picker";
    for (int c = 0; c < pv->componentCount(); ++c) {
      int r = pv->selectedRowInComponent(c);
      // A wheel without rows has no row to name, since row 0 is not below a count of 0, and shows
      // "-".
      s += (c ? " | " : " ") + (r < pv->rowCount(c) ? pv->title(r, c) : std::string("-"));
    }
    line(depth, s + "] " + num(n));
    return;
  }
  if (auto* area = dynamic_cast<TouchArea*>(&v)) {
    Target t = mk(Kind::Area, named("area"), nullptr);
    t.area = area;
    t.view = area;
    int n = add(std::move(t));
    line(depth, "[area " + targets_.back().labels[0] + ": " + area->valueText() + "] " + num(n) +
                    disabled(*area));
    return;
  }
  if (auto* pc = dynamic_cast<PageControl*>(&v)) {
    // With fewer than two pages such a control shows no dots, so it gets neither a line nor a
    // target.
    if (pc->hidesForSinglePage && pc->numberOfPages < 2) return;
    Target t = mk(Kind::Page, named("pages"), nullptr);
    t.pages = pc;
    t.view = pc;
    int n = add(std::move(t));
    // The page is counted from 0 in the control and from 1 in the text.
    line(depth, "[page " + std::to_string(pc->currentPage + 1) + " of " +
                    std::to_string(pc->numberOfPages) + "] " + num(n));
    return;
  }
  if (auto* surface = dynamic_cast<TouchResponder*>(&v); surface && !surface->touchName().empty()) {
    // The surface is reached through the view's run-time type, so the tap needs both pointers: the
    // view for its bounds and lifetime, the surface to take the tap in the middle. One with an
    // empty name does not come here and is walked like any other view.
    Target t = mk(Kind::Surface, named(surface->touchName()), [surface, &v] {
      Ref<View> keep = v.shared_from_this();
      return surface->tapped(Point{v.bounds().midX(), v.bounds().midY()});
    });
    t.view = &v;
    int n = add(std::move(t));
    std::string state = surface->touchState();
    line(depth, "[" + targets_.back().labels[0] + (state.empty() ? "" : ": " + state) + "] " + num(n));
    return;
  }
  // Any other control that answers a tap (a calendar tile): by its label or the texts it shows.
  if (auto* c = dynamic_cast<Control*>(&v); c && c->targetCount() > 0 && !holdsControls(v)) {
    // Controls that hold others were ruled out above; their inner controls get numbers of their
    // own from the walk at the end.
    std::vector<std::string> texts;
    labelTexts(v, texts);
    std::string name = !v.accessibilityLabel.empty() ? v.accessibilityLabel
                       : texts.empty()               ? "(control)"
                                                     : joined(texts);
    std::vector<std::string> labels{name};
    // The single texts follow the joined name, so a tile showing "14" and "Mon" is found by
    // either.
    labels.insert(labels.end(), texts.begin(), texts.end());
    Target t = mk(Kind::Button, labels, [c] {
      return alive(*c, [c] {
        // A control that cannot be used refuses the tap, and no action is sent.
        if (!c->isInteractive()) return false;
        // Sends down and then up inside, the order of a real tap, so actions set for either event
        // run. The first may close the screen, and alive() keeps the control for the second.
        c->sendActionsForControlEvents(kTouchDown);
        c->sendActionsForControlEvents(kTouchUpInside);
        return true;
      });
    });
    t.view = c;
    int n = add(std::move(t));
    line(depth, "[" + name + "]" + disabled(*c) + " " + num(n));
    return;
  }
  // A drawn picture that says what it shows (a Live Activity's card) is read by that, then the
  // controls over it.
  if (auto* iv = dynamic_cast<ImageView*>(&v); iv && !iv->accessibilityLabel.empty()) {
    line(depth, "(" + iv->accessibilityLabel + ")");
    for (auto& s : v.subviews()) view(*s, depth + 1, row);
    return;
  }
  // A plain container writes nothing and keeps the depth, so nested layout views do not show as
  // indentation.
  for (auto& s : v.subviews()) view(*s, depth, row);
}

const ScreenDump::Target* ScreenDump::find(const std::string& what,
                                           std::optional<Kind> kind) const {
  // A number picks its target directly, even a blocked one, and is not tried as a name when it
  // does not fit: "#0" or a number past the last gives null. "#" alone counts as a name.
  if (what.size() > 1 && what[0] == '#') {
    long long n = std::strtoll(what.c_str() + 1, nullptr, 10);
    if (n >= 1 && n <= static_cast<long long>(targets_.size())) {
      const Target& t = targets_[size_t(n - 1)];
      if (!kind || t.kind == *kind) return &t;
    }
    return nullptr;
  }
  // A lower rank wins among equal names: alert and sheet buttons, then the navigation bar, then
  // the content, and the tabs last. A bar item "Done" is thus chosen before a row "Done".
  auto rank = [](Kind k) {
    switch (k) {
      case Kind::AlertAction:
        return 0;
      case Kind::Back:
      case Kind::BarItem:
        return 1;
      case Kind::Tab:
        return 3;
      default:
        return 2;
    }
  };
  // A finger on a word lands on the control that shows it before the row around it.
  // What lies on top of the same name is what a finger reaches.
  auto better = [&](const Target& t, const Target* best) {
    if (!best) return true;
    // Being free counts before rank, so a blocked target is chosen only when no free one matches
    // in the same pass.
    if (best->blocked != t.blocked) return !t.blocked;
    if (rank(t.kind) < rank(best->kind)) return true;
    // On equal rank the earlier target stays, except for a control within the row chosen so far: a
    // button #6 "Milk" with row 5 takes the place of row #5 "Milk".
    return rank(t.kind) == rank(best->kind) && best->kind == Kind::Row && t.row == best->number;
  };
  std::string lw = lower(what);
  // From strict to loose: "milk" matches "milk", then "Milk", then "Milk | 2 l" by its beginning,
  // then "Oat milk" as a whole word. The first pass with a match ends the search, so a blocked
  // exact match goes before a free looser one.
  for (int pass = 0; pass < 4; ++pass) {
    const Target* best = nullptr;
    for (const Target& t : targets_) {
      if (kind && t.kind != *kind) continue;
      bool hit = false;
      for (const std::string& l : t.labels) {
        if (l.empty()) continue;
        if (pass == 0) hit = l == what;
        if (pass == 1) hit = lower(l) == lw;
        if (pass == 2) hit = lower(l).rfind(lw, 0) == 0;
        if (pass == 3) hit = containsWord(l, lw);
        if (hit) break;
      }
      if (hit && better(t, best)) best = &t;
    }
    if (best) return best;
  }
  // Only rows can be out of sight, so a search for another kind ends here.
  if (!kind || *kind == Kind::Row) return findOutOfSight(what);
  return nullptr;
}

const ScreenDump::Target* ScreenDump::findOutOfSight(const std::string& what) const {
  const std::string lw = lower(what);
  // The tables are searched one after another through all four passes, so a loose match in an
  // earlier table goes before an exact one in a later table.
  for (TableView* t : tables_) {
    // Each row's texts, read from its cell made and let go one at a time.
    std::vector<std::pair<IndexPath, std::vector<std::string>>> rows;
    t->findRow([&](TableViewCell& cell) {
      std::vector<std::string> labels;
      // A hidden row has no labels and cannot match, but still gets its entry below. Entries must
      // stay in step with the rows, because their positions serve as ordinals.
      if (!cell.hidden) labels = rowTexts(cell);
      if (!labels.empty()) labels.push_back(joined(labels));
      rows.emplace_back(IndexPath{}, std::move(labels));
      // Answering false keeps findRow going, as the texts of the other rows are wanted too.
      return false;
    });
    // The index paths are filled in afterwards: the entry at position i belongs to the row with
    // ordinal i.
    for (int i = 0, ordinal = 0; i < int(rows.size()); ++i, ++ordinal)
      if (auto p = t->indexPathForOrdinal(ordinal)) rows[size_t(i)].first = *p;
    for (int pass = 0; pass < 4; ++pass) {
      for (auto& [path, labels] : rows) {
        bool hit = false;
        for (const std::string& l : labels) {
          if (pass == 0) hit = l == what;
          if (pass == 1) hit = lower(l) == lw;
          if (pass == 2) hit = lower(l).rfind(lw, 0) == 0;
          if (pass == 3) hit = containsWord(l, lw);
          if (hit) break;
        }
        if (!hit) continue;
        // Copied because the tap outlives `rows`, and a structured binding cannot be captured by a
        // lambda before C++20.
        const IndexPath p = path;
        Target target = mk(Kind::Row, labels, [t, p] {
          t->scrollRowToVisible(p);
          return t->tapRow(p);
        });
        target.table = t;
        // `view` is not set, as the cell read above has been let go; the tap scrolls to the row by
        // its path.
        target.indexPath = p;
        // The row is as reachable as its table, so it takes the blocked mark from a target of the
        // same table on show.
        for (const Target& shown : targets_)
          if (shown.table == t) target.blocked = shown.blocked;
        // Kept apart from targets_, so the numbers already written in the text stay right. The
        // pointer returned leads into this list.
        outOfSight_.push_back(std::move(target));
        return &outOfSight_.back();
      }
    }
  }
  return nullptr;
}

}  // namespace ui

// A scripted session of the interactive shell on the demonstration screens, end to end through
// text streams, as a script piped into the application would drive it.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Home.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/CollectionView.h"
#include "platform/uikit/CollectionViewCell.h"
#include "platform/uikit/DatePicker.h"
#include "platform/uikit/DocumentPickerViewController.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/PageControl.h"
#include "platform/uikit/PickerView.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/TouchArea.h"
#include "platform/uikit/WebPage.h"
#include "platform/services/MailComposer.h"
#include "platform/uikit/DemoScreen.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenDump.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/Switch.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/TextField.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

// Shows the demonstration screens in a window and runs scripts against them. The window lasts for
// the whole test while each session makes its own shell, so a second session carries on from the
// screen the first one left.
class ShellTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    window = std::make_shared<Window>(Screen::mainScreen().bounds());
    window->rootViewController = DemoScreen::makeRoot();
    window->makeKeyAndVisible();
  }
  // Runs one script to its end and returns all that the shell wrote. Echo puts "> command" ahead
  // of each answer, which lets a test search for a command together with its reply. The exit code
  // is expected to be 0 whether the script ends with quit or just runs out, and also when some of
  // its commands were refused.
  std::string session(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    Shell shell(*window);
    shell.echo = true;
    // Links are collected instead of opened; returning true tells the shell that the link was
    // handled.
    shell.openURL = [this](const std::string& url) {
      urls.push_back(url);
      return true;
    };
    EXPECT_EQ(shell.run(in, out), 0);
    return out.str();
  }
  std::shared_ptr<Window> window;
  std::vector<std::string> urls;
};

TEST_F(ShellTest, ScriptedSession) {
  // The script walks through a push, a field, an alert, a switch, adding and deleting rows, and a
  // change of tab. The show after quit must leave no trace: the expected text ends at "> quit".
  std::string out = session(
      "show\n"
      "tap Beta\n"
      "type Ada\n"
      "tap Greet\n"
      "alert OK\n"
      "back\n"
      "toggle Enabled\n"
      "tap +\n"
      "delete Alpha\n"
      "tab About\n"
      "open zentrel2://x\n"
      "tap Nothing\n"
      "quit\n"
      "show\n");
  // Used twice below, for the screen drawn at the start and for the answer to show, which must be
  // the same. Numbers are given afresh for each drawing, so a row added later moves Enabled from
  // #4 to #5.
  const std::string first =
      "[Nav] \"List\" | [+] #1\n"
      "-- Items --\n"
      "  #2 Alpha >\n"
      "  #3 Beta >\n"
      "  (2 items)\n"
      "-- Settings --\n"
      "  #4 Enabled [on #5]\n"
      "[Tabs] *List* #6 | About #7\n";
  // The first screen comes before any command.
  EXPECT_EQ(out,
            first + "> show\n" + first +
            "> tap Beta\n"
            "[Nav] < List #1 | \"Beta\" |\n"
            "[field Name: \"\"] #2\n"
            "[Greet] #3\n"
            "[Tabs] *List* #4 | About #5\n"
            "> type Ada\n"
            "[Nav] < List #1 | \"Beta\" |\n"
            "[field Name: \"Ada\"] #2\n"
            "[Greet] #3\n"
            "[Tabs] *List* #4 | About #5\n"
            "> tap Greet\n"
            "[Nav] < List #1 | \"Beta\" |\n"
            "[field Name: \"Ada\"] #2\n"
            "[Greet] #3\n"
            "[Tabs] *List* #4 | About #5\n"
            "[Alert] Greet Ada?\n"
            "  Beta\n"
            "  (Cancel) (cancel) #6\n"
            "  (OK) #7\n"
            "> alert OK\n"
            "[Nav] < List #1 | \"Beta\" |\n"
            "[field Name: \"Ada\"] #2\n"
            "[Greet] #3\n"
            "Hello, Ada!\n"
            "[Tabs] *List* #4 | About #5\n"
            "> back\n"
            "[Nav] \"List\" | [+] #1\n"
            "-- Items --\n"
            "  #2 Alpha >\n"
            "  #3 Beta >\n"
            "  (2 items)\n"
            "-- Settings --\n"
            "  #4 Enabled [on #5]\n"
            "[Tabs] *List* #6 | About #7\n"
            "> toggle Enabled\n"
            "[Nav] \"List\" | [+] #1\n"
            "-- Items --\n"
            "  #2 Alpha >\n"
            "  #3 Beta >\n"
            "  (2 items)\n"
            "-- Settings --\n"
            "  #4 Enabled [off #5]\n"
            "[Tabs] *List* #6 | About #7\n"
            "> tap +\n"
            "[Nav] \"List\" | [+] #1\n"
            "-- Items --\n"
            "  #2 Alpha >\n"
            "  #3 Beta >\n"
            "  #4 Item 3 >\n"
            "  (3 items)\n"
            "-- Settings --\n"
            "  #5 Enabled [off #6]\n"
            "[Tabs] *List* #7 | About #8\n"
            "> delete Alpha\n"
            "[Nav] \"List\" | [+] #1\n"
            "-- Items --\n"
            "  #2 Beta >\n"
            "  #3 Item 3 >\n"
            "  (2 items)\n"
            "-- Settings --\n"
            "  #4 Enabled [off #5]\n"
            "[Tabs] *List* #6 | About #7\n"
            "> tab About\n"
            "[Nav] \"About\" |\n"
            "A demonstration of the screen layer.\n"
            "[Tabs] List #1 | *About* #2\n"
            "> open zentrel2://x\n"
            "[Nav] \"About\" |\n"
            "A demonstration of the screen layer.\n"
            "[Tabs] List #1 | *About* #2\n"
            "> tap Nothing\n"
            "? nothing to tap: Nothing\n"
            "> quit\n");
  // The open command leaves the screen as it was; its effect is seen here, in the link handed to
  // the callback.
  EXPECT_EQ(urls, (std::vector<std::string>{"zentrel2://x"}));
}

TEST_F(ShellTest, NumbersWaitingAndErrors) {
  // On the first screen #3 is the row Beta, so the tap pushes its detail screen. The first back
  // returns to the list and the second finds nothing to go back to.
  std::string out = session(
      "tap #3\n"
      "back\n"
      "back\n"
      "wait 90\n"
      "wait soon\n"
      "frobnicate\n");
  EXPECT_NE(out.find("> tap #3\n[Nav] < List #1 | \"Beta\" |"), std::string::npos) << out;
  EXPECT_NE(out.find("> back\n? no way back\n"), std::string::npos) << out;
  // The clock stands at a pinned time, so the wait moves it by exactly 90 seconds. The malformed
  // "wait soon" must add nothing to that.
  EXPECT_EQ(Clock::now().timeIntervalSince1970(), kPinnedNow + 90);
  EXPECT_NE(out.find("? wait <seconds>\n"), std::string::npos);
  EXPECT_NE(out.find("? unknown command: frobnicate (try help)\n"), std::string::npos);
}

// Rows built of controls, as the application's custom cells are: a grid row of buttons that draw
// their own labels, a row with titled, image-only and labelled buttons, a row with a switch and a
// field, and a collection item holding a button. Every tap is recorded.
class ControlRowsScreen : public ViewController, TableViewDataSource {
 public:
  ControlRowsScreen() { setTitle("Controls"); }
  // Names of the tapped buttons in order, written by the handler that button() attaches.
  std::vector<std::string> taps;
  Ref<TableView> table;
  Ref<Switch> sound;
  Ref<TextField> name;

  // The grid is the table's footer, so its item is listed after the three rows and takes the last
  // numbers of the dump.
  void loadView() override {
    table = std::make_shared<TableView>(Rect(0, 0, 375, 600), TableViewStyle::Grouped);
    table->dataSource = this;
    auto grid = std::make_shared<CollectionView>(Rect(0, 0, 375, 60));
    grid->numberOfItemsInSection = [](CollectionView&, int) { return 1; };
    grid->cellForItem = [this](CollectionView&, IndexPath) {
      auto cell = std::make_shared<CollectionViewCell>();
      // Although the item has this label, the dump names it by the button inside: "([Add])", with
      // the button listed again below under its own number.
      cell->accessibilityLabel = "Tile";
      cell->addSubview(button("Add", ""));
      return cell;
    };
    table->tableFooterView = grid;
    setView(table);
  }
  int numberOfRowsInSection(TableView&, int) override { return 3; }
  Ref<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath p) override {
    auto cell = std::make_shared<TableViewCell>();
    View& content = *cell->contentView();
    // This row sets no text of its own, which is why the dump calls it "(row)".
    if (p.row == 0) {
      // Two grid buttons naming themselves with a label inside; an emptied slot; a hidden one.
      for (const char* type : {"Reading", "Work"}) {
        // With neither title nor accessibility label, the button can be known only by the label
        // placed inside it.
        Ref<Button> b = button("", "");
        auto label = std::make_shared<Label>();
        label->text = type;
        b->addSubview(label);
        content.addSubview(b);
      }
      // Disabled and without any name, it leaves no line in the dump.
      Ref<Button> empty = button("", "");
      empty->enabled = false;
      content.addSubview(empty);
      // It has a title and a handler, so being hidden is all that keeps it out of the dump and out
      // of reach of "tap Ghost".
      Ref<Button> hidden = button("Ghost", "");
      hidden->hidden = true;
      content.addSubview(hidden);
    } else if (p.row == 1) {
      // The row's line joins its text, the plain label and the titled button: "Timer | 00:02 |
      // [Send]". Buttons named by a picture or an accessibility label appear only on their own
      // lines below.
      cell->textLabel()->text = "Timer";
      auto clock = std::make_shared<Label>();
      clock->text = "00:02";
      content.addSubview(clock);
      Ref<Button> pause = button("", "");
      // The picture's name is the button's only name. The dump shows it whole, and "tap Pause"
      // finds it by a word inside it.
      pause->setBackgroundImage(imageNamed("ac_btnPause_ios7"));
      content.addSubview(pause);
      // Found by "tap stop", so a part of the label is enough and the case of its letters does not
      // matter.
      content.addSubview(button("", "btnStop"));
      content.addSubview(button("Send", ""));
    } else {
      cell->textLabel()->text = "Sound";
      // The switch has no name of its own and is listed under the row's text, as "Sound: off". The
      // members sound and name are replaced whenever this cell is built again, so they refer to
      // the cell built last.
      sound = std::make_shared<Switch>();
      content.addSubview(sound);
      name = std::make_shared<TextField>();
      name->placeholder = "Name";
      content.addSubview(name);
    }
    return cell;
  }

 private:
  // A button that records its name when tapped.
  Ref<Button> button(const std::string& title, const std::string& label) {
    auto b = std::make_shared<Button>();
    // An empty title is not set at all, so the button is left as one that has none.
    if (!title.empty()) b->setTitle(title);
    b->accessibilityLabel = label;
    // The cast holds because this handler is attached to buttons alone. The handler keeps a plain
    // this, so the screen must live as long as its buttons can be tapped.
    b->addTarget(kTouchUpInside, [this](Control& sender) {
      auto& me = static_cast<Button&>(sender);
      // No button here is given both a title and an accessibility label, so joining the two yields
      // whichever one is set.
      std::string what = me.currentTitle() + me.accessibilityLabel;
      // With both empty, the text of a label inside names the button: "Reading" or "Work".
      if (what.empty() && !me.subviews().empty()) {
        for (auto& sub : me.subviews())
          if (auto* l = dynamic_cast<Label*>(sub.get()); l && !l->text.empty()) what = l->text;
      }
      // The pause button has no text anywhere, so it is recorded as "image".
      taps.push_back(what.empty() ? "image" : what);
    });
    return b;
  }
};

TEST_F(ShellTest, ControlsInsideRowsAreListedUnderTheRowAndReachable) {
  auto screen = std::make_shared<ControlRowsScreen>();
  // Takes the place of the demonstration screens that the set-up put in the window.
  window->rootViewController = std::make_shared<NavigationController>(screen);
  window->makeKeyAndVisible();
  // A row takes a number first and the controls inside it take the next ones: Timer is #4 and its
  // three buttons are #5 to #7.
  EXPECT_EQ(ScreenDump::dump(*window),
            "[Nav] \"Controls\" |\n"
            "-- --\n"
            "  #1 (row)\n"
            "    [Reading] #2\n"
            "    [Work] #3\n"
            "  #4 Timer | 00:02 | [Send]\n"
            "    [ac_btnPause_ios7] #5\n"
            "    [btnStop] #6\n"
            "    [Send] #7\n"
            "  #8 Sound\n"
            "    Sound: off #9\n"
            "    [field Name: \"\"] #10\n"
            "([Add]) #11\n"
            "  [Add] #12\n");

  // By a label the button draws, a word of its picture's name, its accessibility label, its title.
  std::string out = session(
      "tap Work\n"
      "tap Pause\n"
      "tap stop\n"
      "tap #7\n"
      "tap Add\n"
      "toggle Sound\n"
      "type #10 Ada\n"
      "tap Ghost\n");
  // Five taps reach a button, in script order. "tap #7" goes by number to Send, and the tap on
  // Ghost adds nothing.
  EXPECT_EQ(screen->taps, (std::vector<std::string>{"Work", "image", "btnStop", "Send", "Add"}));
  // The switch was toggled through the name of its row.
  EXPECT_TRUE(screen->sound->isOn());
  EXPECT_EQ(screen->name->text, "Ada");
  // Changing values adds and removes no lines, so both controls keep the numbers they had in the
  // first dump.
  EXPECT_NE(out.find("    Sound: on #9\n    [field Name: \"Ada\"] #10\n"), std::string::npos)
      << out;
  // Hidden controls are not there to tap.
  EXPECT_NE(out.find("> tap Ghost\n? nothing to tap: Ghost\n"), std::string::npos) << out;
}

TEST_F(ShellTest, AnOpenAlertBlocksTheScreenUnderIt) {
  // The first tap on Greet opens the alert; the second tap and the first type come while it is
  // open and are refused. After Cancel the same type command goes through.
  std::string out = session(
      "tap Beta\n"
      "tap Greet\n"
      "tap Greet\n"
      "type Bob\n"
      "alert Cancel\n"
      "type Bob\n");
  EXPECT_NE(out.find("> tap Greet\n? an alert is open: answer it first\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("> type Bob\n? an alert is open: answer it first\n"), std::string::npos)
      << out;
  // The same command as in the check above with another answer, so the two searches match
  // different places in the output.
  EXPECT_NE(out.find("> type Bob\n[Nav] < List #1 | \"Beta\" |\n[field Name: \"Bob\"]"),
            std::string::npos)
      << out;
}

// A screen of the controls a finger uses beyond taps: two wheels side by side, a date picker, a
// duration picker, a slider, paged dots, a touch area, and a list that starts reordering on a
// long press, with a button in its section header and rows ticked by pictures.
class FingerScreen : public ViewController, TableViewDataSource, TableViewDelegate {
 public:
  // Remembers where it was last touched and reports it as its value. It starts at -1, -1, so a pad
  // nobody touched cannot be mistaken for one touched at its corner.
  struct Pad : TouchArea {
    using TouchArea::TouchArea;
    Point touched{-1, -1};
    // Returning true accepts the touch.
    bool touchAt(Point p) override {
      touched = p;
      return true;
    }
    // The coordinates are cut to whole numbers, so a touch at (100, 25) reads "100,25".
    std::string valueText() const override {
      return std::to_string(int(touched.x)) + "," + std::to_string(int(touched.y));
    }
  };
  FingerScreen() { setTitle("Fingers"); }
  std::vector<std::string> rows{"One", "Two", "Three"};
  // What the callbacks report, in order: a turned wheel, a finished long press, a tap on the
  // header's button.
  std::vector<std::string> events;
  Ref<TableView> table;
  Ref<PickerView> wheels;
  Ref<DatePicker> date, duration;
  Ref<Slider> slider;
  Ref<PageControl> pages;
  Ref<Pad> pad;

  void loadView() override {
    auto root = std::make_shared<View>(Rect(0, 0, 375, 667));
    wheels = std::make_shared<PickerView>();
    // Wheel 0 has 24 rows titled "0h" to "23h", wheel 1 has 60 rows titled "0 min" to "59 min".
    // The differing endings let "pick 45 min" name a row without saying which wheel it is on.
    wheels->numberOfComponents = [](PickerView&) { return 2; };
    wheels->numberOfRowsInComponent = [](PickerView&, int c) { return c == 0 ? 24 : 60; };
    wheels->titleForRow = [](PickerView&, int r, int c) {
      return std::to_string(r) + (c == 0 ? "h" : " min");
    };
    wheels->didSelectRow = [this](PickerView&, int r, int c) {
      events.push_back("wheel " + std::to_string(c) + "=" + std::to_string(r));
    };
    date = std::make_shared<DatePicker>();
    // The clock is pinned, so the picker starts at a date that the test can spell out.
    date->date = Clock::now();
    // Steps of five minutes turn the 18:32 asked for by the script into 18:30.
    date->minuteInterval = 5;
    duration = std::make_shared<DatePicker>();
    duration->datePickerMode = DatePickerMode::CountDownTimer;
    // Counted in seconds: 3600 is shown as "1:00".
    duration->countDownDuration = 3600;
    slider = std::make_shared<Slider>();
    slider->accessibilityLabel = "Brightness";
    pages = std::make_shared<PageControl>();
    // Three pages allow two steps forward from the first; the third "page next" has to be refused.
    pages->numberOfPages = 3;
    // Clear of the other controls, so a finger on it lands on it.
    pad = std::make_shared<Pad>(Rect(0, 400, 200, 100));
    table = std::make_shared<TableView>(Rect(0, 0, 375, 300));
    table->dataSource = this;
    table->delegate = this;
    // Holding a row for 1.5 seconds turns on editing, and a drag needs that. This is why the
    // script's first drag is refused and "hold Two 1", one second long, changes nothing.
    LongPressGestureRecognizer::attach(*table, 1.5, [this](View&) {
      events.push_back("hold");
      table->setEditing(true);
    });
    auto header = std::make_shared<Button>();
    header->setTitle("Add row");
    header->addTarget(kTouchUpInside, [this](Control&) { events.push_back("header"); });
    // Made once and kept, because the table asks for its header view through a callback. Building
    // the button there would make a new one with a new handler at each request.
    headerButton = header;
    // The order of this list is the order in the dump, so the pickers get #1 to #3 and the slider
    // #4; the script's numbers depend on it. The explicit element type brings the different
    // controls to one common pointer type.
    for (Ref<View> v : std::vector<Ref<View>>{wheels, date, duration, slider, pages, pad, table})
      root->addSubview(v);
    setView(root);
  }
  Ref<Button> headerButton;
  int numberOfRowsInSection(TableView&, int) override { return int(rows.size()); }
  // Builds a new container each time but puts the same button in it. The dump shows label and
  // button together in the header line and gives the button a numbered line of its own below.
  Ref<View> viewForHeaderInSection(TableView&, int) override {
    auto head = std::make_shared<View>(Rect(0, 0, 375, 30));
    auto label = std::make_shared<Label>();
    label->text = "Rows";
    head->addSubview(label);
    head->addSubview(headerButton);
    return head;
  }
  Ref<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath p) override {
    auto cell = std::make_shared<TableViewCell>();
    cell->textLabel()->text = rows[size_t(p.row)];
    // The first row is ticked, the second half ticked, by the picture its accessory shows; the
    // third keeps its disclosure arrow.
    cell->accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
    // A picture set as the accessory view wins over the arrow set just before, so these two rows
    // show a mark and no ">".
    if (p.row < 2) {
      auto mark = std::make_shared<ImageView>(
          imageNamed(p.row == 0 ? "cm_accessoryFull.png" : "cm_accessoryHalf.png"));
      cell->accessoryView = mark;
    }
    return cell;
  }
  // Each row may be moved, so whether a drag works depends on the editing state alone.
  bool canMoveRowAtIndexPath(TableView&, IndexPath) override { return true; }
  // The target index counts in the list after the row has been taken out. Dragging One from 0 to 2
  // first leaves Two, Three; inserting at 2 then gives Two, Three, One. Inserting before erasing
  // would put it one place off.
  void moveRowAtIndexPath(TableView&, IndexPath from, IndexPath to) override {
    // Copied first, since the erase destroys the string in the list.
    std::string moved = rows[size_t(from.row)];
    rows.erase(rows.begin() + from.row);
    rows.insert(rows.begin() + to.row, moved);
  }
};

TEST_F(ShellTest, ControlsBeyondTapsAreShownAndUsable) {
  auto screen = std::make_shared<FingerScreen>();
  window->setRootViewController(std::make_shared<NavigationController>(screen));
  // The order of the script matters: it drags before the hold and again after it, and its first
  // pick sets both wheels while the second changes just the minutes.
  std::string out = session(
      "pick 3h | 15 min\n"
      "pick 45 min\n"
      "pick #2 2026-03-04 18:32\n"
      "pick #2 07:10\n"
      "pick #2 yesterday\n"
      "pick #3 1:30\n"
      "slide 0.25\n"
      "slide #5 lots\n"
      "page next\n"
      "page next\n"
      "page next\n"
      "touch 0.5 0.25\n"
      "drag One to Three\n"
      "hold Two 1\n"
      "hold Two\n"
      "drag One to Three\n"
      "tap Add row\n"
      "shake\n");
  // Each control carries its value and a number.
  EXPECT_NE(out.find("[picker 0h | 0 min] #1\n[date 2026-03-02 09:00] #2\n"
                     "[duration 1:00] #3\n"),
            std::string::npos)
      << out;
  // Still 3 after "pick 45 min", so turning one wheel leaves the other where it was.
  EXPECT_EQ(screen->wheels->selectedRowInComponent(0), 3);
  EXPECT_EQ(screen->wheels->selectedRowInComponent(1), 45);
  EXPECT_NE(out.find("> pick 45 min\n[Nav] \"Fingers\" |\n[picker 3h | 45 min] #1\n"), std::string::npos) << out;
  // Dates are read in the device's zone, kept to the picker's minute steps; a time keeps the day.
  EXPECT_NE(out.find("> pick #2 2026-03-04 18:32\n[Nav] \"Fingers\" |\n[picker 3h | 45 min] #1\n"
                     "[date 2026-03-04 18:30] #2\n"),
            std::string::npos)
      << out;
  // Only a time was given, so the day stays the 4th from the command before.
  EXPECT_NE(out.find("[date 2026-03-04 07:10] #2"), std::string::npos) << out;
  EXPECT_NE(out.find("> pick #2 yesterday\n? a date reads"), std::string::npos) << out;
  // "1:30" is read as hours and minutes: 90 minutes, or 5400 seconds.
  EXPECT_EQ(screen->duration->countDownDuration, 5400);
  // 0.25 has an exact binary form, so comparing for equality works here.
  EXPECT_EQ(screen->slider->value(), 0.25);
  EXPECT_NE(out.find("[slider Brightness 0.25 (0...1)] #4"), std::string::npos) << out;
  EXPECT_NE(out.find("> slide #5 lots\n? slide [#n] <number>\n"), std::string::npos) << out;
  // The index counts from 0, so 2 is the page that the dump calls "page 3 of 3".
  EXPECT_EQ(screen->pages->currentPage, 2);
  EXPECT_NE(out.find("[page 3 of 3]"), std::string::npos) << out;
  EXPECT_NE(out.find("? this is the last page\n"), std::string::npos) << out;
  // The touch is given as fractions of the pad's size: 0.5 of 200 is 100 across and 0.25 of 100 is
  // 25 down, measured from the pad's own corner.
  EXPECT_EQ(screen->pad->touched.x, 100);
  EXPECT_EQ(screen->pad->touched.y, 25);
  // Ticks and half ticks drawn by pictures, in place of the standard arrow.
  EXPECT_NE(out.find(" One [x]\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" Two [-]\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" Three >\n"), std::string::npos) << out;
  // Reordering starts with a long enough press and then moves rows.
  EXPECT_NE(out.find("> drag One to Three\n? the list is not being reordered\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("> hold Two 1\n? hold it longer"), std::string::npos) << out;
  // One move and not two: had the refused drag moved a row as well, the order would differ.
  EXPECT_EQ(screen->rows, (std::vector<std::string>{"Two", "Three", "One"}));
  // A section header's own button.
  EXPECT_NE(out.find("-- Rows | [Add row] --\n  [Add row] #"), std::string::npos) << out;
  // The tap on "Add row" comes after the hold, and the shake that follows adds no event.
  EXPECT_EQ(screen->events.back(), "header");
  EXPECT_NE(out.find("> shake\n(nothing on this screen answers a shake)\n"), std::string::npos)
      << out;
}

TEST_F(ShellTest, SystemSheetsFloatOverTheScreenUntilFinished) {
  MailMessage mail;
  mail.subject = "Report";
  mail.body = "Hello\nthere";
  mail.toRecipients = {"ann@example.com"};
  // The content is four bytes, line break included, which is the size the sheet shows.
  mail.attachments = {MailAttachment{"a,b\n", "text/csv", "report.csv"}};
  std::vector<MailComposeResult> results;
  // The callback writes to results by reference, so the sheet has to be finished while this test
  // is still running.
  MailComposer::present(mail, [&](MailComposeResult r, const std::optional<Error>&) {
    results.push_back(r);
  });
  // While the sheet is open, show still draws it but tapping a row below and going back are
  // refused. "tap Send" finishes it.
  std::string out = session("tap Beta\nshow\nback\ntap Send\n");
  EXPECT_NE(out.find("[Mail]\n  To: ann@example.com\n  Subject: Report\n"
                     "  Attachment: report.csv (4 bytes)\n  | Hello\n  | there\n"
                     "  (Cancel) #"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("> tap Beta\n? a sheet is open: finish it first\n"), std::string::npos) << out;
  EXPECT_NE(out.find("> back\n? a sheet is open: finish it first\n"), std::string::npos) << out;
  // Exactly one result: the refused commands reported nothing.
  EXPECT_EQ(results, (std::vector<MailComposeResult>{MailComposeResult::Sent}));

  // This link is opened through the application, not through the shell's callback, and appears as
  // a page over the screen. Tapping "Zentrel" closes it.
  Application::sharedApplication().openURL("https://example.com/privacy");
  out = session("tap Zentrel\n");
  EXPECT_NE(out.find("[Web] https://example.com/privacy\n"), std::string::npos) << out;
  EXPECT_FALSE(WebPage::onShow());
}

TEST_F(ShellTest, TheMailSheetsCancelAsksWhetherToDeleteOrSaveTheDraft) {
  std::vector<MailComposeResult> results;
  // Used for two rounds that add to the same results, one ending in a saved draft and one in a
  // deleted draft.
  auto present = [&] {
    MailComposer::present(MailMessage{"Report", "Hello", false, {"ann@example.com"}, {}},
                          [&](MailComposeResult r, const std::optional<Error>&) {
                            results.push_back(r);
                          });
  };
  present();
  // "tap Cancel" means whatever is in front: the first opens the question, the second answers it
  // and returns to the message, the third opens it again for Save Draft.
  std::string out = session("tap Cancel\nback\ntap Cancel\ntap Cancel\ntap Save Draft\n");
  EXPECT_NE(out.find("[Draft]\n  (Delete Draft) #"), std::string::npos) << out;
  EXPECT_NE(out.find(" (Save Draft) #"), std::string::npos) << out;
  EXPECT_NE(out.find("> back\n? a sheet is open: finish it first\n"), std::string::npos) << out;
  // The question's own Cancel goes back to the message; Save Draft closes the sheet.
  EXPECT_EQ(results, (std::vector<MailComposeResult>{MailComposeResult::Saved})) << out;
  EXPECT_FALSE(MailComposer::isPresenting());
  present();
  out = session("tap Cancel\ntap Delete Draft\n");
  // The results were not cleared between the rounds. Deleting the draft is reported as Cancelled.
  EXPECT_EQ(results, (std::vector<MailComposeResult>{MailComposeResult::Saved,
                                                     MailComposeResult::Cancelled}))
      << out;
}

TEST_F(ShellTest, DocumentPickerListsAFolderAndHandsOverTheChosenFile) {
  const std::string folder = Home::tmp() + "/pictures";
  std::filesystem::create_directories(folder + "/nested");
  // "b.PNG" checks that the file type is matched whatever the case of its ending; "notes.txt" is
  // there to be left out.
  for (const char* name : {"icon.png", "notes.txt", "b.PNG"}) std::ofstream(folder + "/" + name) << "x";
  auto picker = std::make_shared<DocumentPickerViewController>(
      std::vector<std::string>{"public.png"}, DocumentPickerViewController::Mode::Import);
  std::string chosen;
  picker->didPickDocumentAtURL = [&](const std::string& path) { chosen = path; };
  window->rootViewController->presentViewController(picker, false);
  // The first folder does not exist. Its refusal must leave the picker open, or the second files
  // command and the tap would have nothing to act on.
  std::string out = session("files /no/such/folder\nfiles " + folder + "\ntap icon.png\n");
  EXPECT_NE(out.find("? not a folder that can be read: /no/such/folder\n"), std::string::npos)
      << out;
  // Folders first, then the files of the offered type; the text file is not offered.
  EXPECT_NE(out.find("-- " + folder + " --\n  #2 .. >\n  #3 nested/ >\n  #4 b.PNG\n  #5 icon.png\n"),
            std::string::npos)
      << out;
  // The callback gets the full path, not just the name that was tapped.
  EXPECT_EQ(chosen, folder + "/icon.png");
  // Choosing a file also closes the picker, with no further command.
  EXPECT_FALSE(window->rootViewController->presentedViewController());
}

}  // namespace

TEST_F(ShellTest, BackDoesNotLeaveAScreenThatMustStay) {
  auto locked = std::make_shared<ViewController>();
  locked->setTitle("Locked");
  // This flag is what makes the shell refuse to go back from the presented screen.
  locked->modalInPresentation = true;
  window->rootViewController->presentViewController(locked, false);
  std::string out = session("back\n");
  EXPECT_NE(out.find("? this screen cannot be left this way"), std::string::npos) << out;
  // The refusal must be more than a message: the same screen is still presented afterwards.
  EXPECT_EQ(window->rootViewController->presentedViewController(), locked);
}

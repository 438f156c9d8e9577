// A scripted session of the interactive shell on the demonstration screens, end to end through
// text streams, as a script piped into the application would drive it.
#include <sstream>

#include "platform/foundation/Clock.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/CollectionView.h"
#include "platform/uikit/CollectionViewCell.h"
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

class ShellTest : public ZentrelTest {
 protected:
  void SetUp() override {
    ZentrelTest::SetUp();
    window = std::make_shared<Window>(Screen::mainScreen().bounds());
    window->rootViewController = DemoScreen::makeRoot();
    window->makeKeyAndVisible();
  }
  std::string session(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    Shell shell(*window);
    shell.echo = true;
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
  EXPECT_EQ(out,
            "> show\n"
            "[Nav] \"List\" | [+] #1\n"
            "-- Items --\n"
            "  #2 Alpha >\n"
            "  #3 Beta >\n"
            "  (2 items)\n"
            "-- Settings --\n"
            "  #4 Enabled [on #5]\n"
            "[Tabs] *List* #6 | About #7\n"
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
  EXPECT_EQ(urls, (std::vector<std::string>{"zentrel2://x"}));
}

TEST_F(ShellTest, NumbersWaitingAndErrors) {
  std::string out = session(
      "tap #3\n"
      "back\n"
      "back\n"
      "wait 90\n"
      "wait soon\n"
      "frobnicate\n");
  EXPECT_NE(out.find("> tap #3\n[Nav] < List #1 | \"Beta\" |"), std::string::npos) << out;
  EXPECT_NE(out.find("> back\n? no way back\n"), std::string::npos) << out;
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
  std::vector<std::string> taps;
  Ref<TableView> table;
  Ref<Switch> sound;
  Ref<TextField> name;

  void loadView() override {
    table = std::make_shared<TableView>(Rect(0, 0, 375, 600), TableViewStyle::Grouped);
    table->dataSource = this;
    auto grid = std::make_shared<CollectionView>(Rect(0, 0, 375, 60));
    grid->numberOfItemsInSection = [](CollectionView&, int) { return 1; };
    grid->cellForItem = [this](CollectionView&, IndexPath) {
      auto cell = std::make_shared<CollectionViewCell>();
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
    if (p.row == 0) {
      // Two grid buttons naming themselves with a label inside; an emptied slot; a hidden one.
      for (const char* type : {"Reading", "Work"}) {
        Ref<Button> b = button("", "");
        auto label = std::make_shared<Label>();
        label->text = type;
        b->addSubview(label);
        content.addSubview(b);
      }
      Ref<Button> empty = button("", "");
      empty->enabled = false;
      content.addSubview(empty);
      Ref<Button> hidden = button("Ghost", "");
      hidden->hidden = true;
      content.addSubview(hidden);
    } else if (p.row == 1) {
      cell->textLabel()->text = "Timer";
      auto clock = std::make_shared<Label>();
      clock->text = "00:02";
      content.addSubview(clock);
      Ref<Button> pause = button("", "");
      pause->setBackgroundImage(imageNamed("ac_btnPause_ios7"));
      content.addSubview(pause);
      content.addSubview(button("", "btnStop"));
      content.addSubview(button("Send", ""));
    } else {
      cell->textLabel()->text = "Sound";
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
    if (!title.empty()) b->setTitle(title);
    b->accessibilityLabel = label;
    b->addTarget(kTouchUpInside, [this](Control& sender) {
      auto& me = static_cast<Button&>(sender);
      std::string what = me.currentTitle() + me.accessibilityLabel;
      if (what.empty() && !me.subviews().empty()) {
        for (auto& sub : me.subviews())
          if (auto* l = dynamic_cast<Label*>(sub.get()); l && !l->text.empty()) what = l->text;
      }
      taps.push_back(what.empty() ? "image" : what);
    });
    return b;
  }
};

TEST_F(ShellTest, ControlsInsideRowsAreListedUnderTheRowAndReachable) {
  auto screen = std::make_shared<ControlRowsScreen>();
  window->rootViewController = std::make_shared<NavigationController>(screen);
  window->makeKeyAndVisible();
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
  EXPECT_EQ(screen->taps, (std::vector<std::string>{"Work", "image", "btnStop", "Send", "Add"}));
  EXPECT_TRUE(screen->sound->isOn());
  EXPECT_EQ(screen->name->text, "Ada");
  EXPECT_NE(out.find("    Sound: on #9\n    [field Name: \"Ada\"] #10\n"), std::string::npos)
      << out;
  // Hidden controls are not there to tap.
  EXPECT_NE(out.find("> tap Ghost\n? nothing to tap: Ghost\n"), std::string::npos) << out;
}

TEST_F(ShellTest, AnOpenAlertBlocksTheScreenUnderIt) {
  std::string out = session(
      "tap Beta\n"
      "tap Greet\n"
      "tap Greet\n"
      "type Bob\n"
      "alert Cancel\n"
      "type Bob\n");
  EXPECT_NE(out.find("> tap Greet\n? an alert is open: answer it first\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("> type Bob\n? no field to type into\n"), std::string::npos) << out;
  EXPECT_NE(out.find("> type Bob\n[Nav] < List #1 | \"Beta\" |\n[field Name: \"Bob\"]"),
            std::string::npos)
      << out;
}

}  // namespace

TEST_F(ShellTest, BackDoesNotLeaveAScreenThatMustStay) {
  auto locked = std::make_shared<ViewController>();
  locked->setTitle("Locked");
  locked->modalInPresentation = true;
  window->rootViewController->presentViewController(locked, false);
  std::string out = session("back\n");
  EXPECT_NE(out.find("? this screen cannot be left this way"), std::string::npos) << out;
  EXPECT_EQ(window->rootViewController->presentedViewController(), locked);
}

// Touches by screen point: a point finds what the renderer draws there (tabs, back button, bar
// items, an alert's buttons, a row, a button), where() names the rectangle the picture shows, and
// drags, holds, double taps and pinches reach the view under the finger.
#include <sstream>

#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/BarButtonItem.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/ScrollView.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/TableView.h"
#include "platform/uikit/TouchPath.h"
#include "platform/uikit/TouchResponder.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

// Taps in these tests aim at the centre of a rectangle, well clear of its edges.
Point mid(const Rect& r) { return Point{r.midX(), r.midY()}; }

// A view that records the touches it reads itself.
struct Pad : View, TouchResponder {
  using View::View;
  // The touches in the order they arrived. The drag test compares the whole list, so a missing,
  // extra or reordered entry fails it.
  std::vector<std::string> heard;
  // Coordinates are cut to whole points, so the expected strings carry no fractions: "began" at
  // (10, 20) reads "began 10,20".
  std::string at(const char* what, Point p) {
    return std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
  }
  bool doubleTapped(Point p) override {
    heard.push_back(at("double", p));
    return true;
  }
  bool dragBegan(Point p) override {
    heard.push_back(at("began", p));
    return true;
  }
  // Moves leave no entry in `heard`, so the expected list does not depend on how many steps a drag
  // is split into.
  void dragMoved(Point, Point p) override { last = p; }
  void dragEnded(Point p) override { heard.push_back(at("ended", p)); }
  bool pinched(Point p, double scale) override {
    // The scale is logged as whole tenths, which keeps decimals out of the string: 1.5 becomes
    // "x15".
    heard.push_back(at("pinch", p) + " x" + std::to_string(int(scale * 10)));
    return true;
  }
  Point last;
};

// A list of three rows over a red button, a scrolling area, a slider and a pad.
class Screen1 : public ViewController, TableViewDataSource, TableViewDelegate {
 public:
  // One log for the button, the bar item, the long press and the rows, so a test can check the
  // order of answers across different controls.
  std::vector<std::string> events;
  Ref<Button> button;
  Ref<ScrollView> scroller;
  Ref<Slider> slider;
  Ref<Pad> pad;
  // Stacks the views without overlap, so a point belongs to one of them: table 0 to 132, button
  // 150 to 190, scroller 200 to 300, slider 310 to 340, pad 350 to 500. These are the root view's
  // coordinates; on screen they lie 64 points lower.
  void loadView() override {
    auto root = std::make_shared<View>(Screen::mainScreen().bounds());
    // Three rows of 44 points fill the 132 exactly.
    auto table = std::make_shared<TableView>(Rect(0, 0, 375, 132));
    // The data source and delegate bases are inherited privately, so `this` converts to them only
    // inside the class; a test could not make this assignment from outside.
    table->dataSource = this;
    table->delegate = this;
    button = std::make_shared<Button>(ButtonType::Custom, Rect(20, 150, 100, 40));
    button->backgroundColor = Color::colorWithRed(1, 0, 0);
    button->addTarget(kTouchUpInside, [this](Control&) { events.push_back("button"); });
    scroller = std::make_shared<ScrollView>(Rect(0, 200, 375, 100));
    // 1000 points of content in a 100-point view leave 900 as the furthest offset, the limit the
    // scroll test runs into.
    scroller->contentSize = Size{375, 1000};
    slider = std::make_shared<Slider>(Rect(20, 310, 200, 30));
    pad = std::make_shared<Pad>(Rect(0, 350, 375, 150));
    // The hold must last 1.0 s. The drag test lifts once before that, at 0.2 s, and once after it,
    // at 1.2 s.
    LongPressGestureRecognizer::attach(*pad, 1.0, [this](View&) { events.push_back("held"); });
    // The vector's type is spelled out because the braces mix pointers to different view classes,
    // which have to convert to `Ref<View>`.
    for (Ref<View> v : std::vector<Ref<View>>{table, button, scroller, slider, pad})
      root->addSubview(v);
    setView(root);
    navigationItem().title = "One";
    navigationItem().rightBarButtonItems.push_back(BarButtonItem::withTitle(
        "Add", BarButtonItemStyle::Plain, [this](BarButtonItem&) { events.push_back("add"); }));
  }
  int numberOfRowsInSection(TableView&, int) override { return 3; }
  Ref<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath p) override {
    auto cell = std::make_shared<TableViewCell>();
    // Titles count from 1 and index paths from 0: index 1 is "Row 2". The selection log below
    // counts the same way.
    cell->textLabel()->text = "Row " + std::to_string(p.row + 1);
    return cell;
  }
  void didSelectRowAtIndexPath(TableView&, IndexPath p) override {
    events.push_back("row " + std::to_string(p.row + 1));
  }
};

class TouchPathTest : public ZentrelTest {
 protected:
  // The base class is set up first. Window, tabs and screens are then built afresh for each test,
  // with the first tab on show.
  void SetUp() override {
    ZentrelTest::SetUp();
    window = std::make_shared<Window>(Screen::mainScreen().bounds());
    screen = std::make_shared<Screen1>();
    nav = std::make_shared<NavigationController>(screen);
    auto second = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    second->tabBarItem().title = "Two";
    nav->tabBarItem().title = "One";
    tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({nav, second});
    window->rootViewController = tabs;
    window->makeKeyAndVisible();
    // Lets the work queued by showing the window finish before a test asks where things are.
    Application::sharedApplication().runUntilIdle();
  }
  std::shared_ptr<Window> window;
  Ref<Screen1> screen;
  Ref<NavigationController> nav;
  Ref<TabBarController> tabs;
};

TEST_F(TouchPathTest, APointReachesWhatThePictureShowsThere) {
  TouchPath touches(*window);
  // The button's rectangle is where the picture is red.
  auto frame = touches.frameOf(*screen->button);
  ASSERT_TRUE(frame);
  // The root view starts 64 points down the screen, so the button's own y of 150 becomes 214 and
  // its middle lies at (70, 234).
  EXPECT_EQ(*frame, Rect(20, 64 + 150, 100, 40));
  Ref<Image> picture = ScreenRenderer::snapshot(*window);
  RGBA8 red = picture->pixelAtPoint(frame->midX(), frame->midY());
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.g, 0);
  EXPECT_TRUE(touches.tap(mid(*frame)));
  // A row, the bar's item, then a point on no control.
  EXPECT_TRUE(touches.tap(Point{100, 64 + 44 + 22}));
  auto add = touches.frameOf(*screen->navigationItem().rightBarButtonItems[0]);
  ASSERT_TRUE(add);
  EXPECT_GT(add->minX(), 300);
  EXPECT_TRUE(touches.tap(mid(*add)));
  // In the root view this is (300, 170): right of the button, which ends at x 120, and between the
  // table's end at 132 and the scroller's start at 200.
  TouchPath::Result nothing = touches.tap(Point{300, 64 + 170});
  EXPECT_FALSE(nothing);
  EXPECT_EQ(nothing.why, "nothing there answers a tap");
  // The refused tap has left no entry between or after the three answers.
  EXPECT_EQ(screen->events, (std::vector<std::string>{"button", "row 2", "add"}));

  // The back button of a pushed screen, and the tabs.
  nav->pushViewController(std::make_shared<ViewController>(), false);
  Application::sharedApplication().runUntilIdle();
  auto back = touches.frameOfBackButton(*nav);
  ASSERT_TRUE(back);
  EXPECT_TRUE(touches.tap(mid(*back)));
  Application::sharedApplication().runUntilIdle();
  // One controller left means that the tap popped the pushed screen and kept the root.
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  auto two = touches.frameOfTab(*tabs, 1);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->minY(), Screen::mainScreen().bounds().height() - ScreenRenderer::kTabBarHeight);
  EXPECT_TRUE(touches.tap(mid(*two)));
  EXPECT_EQ(tabs->selectedIndex(), 1);
  // Back to the first tab, so that the red button lies under `frame` again and the refusal below
  // is the alert's doing, not the result of an empty tab.
  EXPECT_TRUE(touches.tap(mid(*touches.frameOfTab(*tabs, 0))));

  // An alert takes every touch: its buttons answer, the dimmed rest refuses.
  std::string answered;
  auto alert = AlertController::alertControllerWithTitle("Sure?", std::nullopt,
                                                         AlertControllerStyle::Alert);
  // `title` is captured by value because it changes with the loop; `answered` is captured by
  // reference and has to outlive the alert's handlers.
  for (const char* title : {"No", "Yes"})
    alert->addAction(AlertAction::actionWithTitle(title, AlertActionStyle::Default,
                                                  [&answered, title](AlertAction&) { answered = title; }));
  tabs->presentViewController(alert, false);
  Application::sharedApplication().runUntilIdle();
  TouchPath::Result under = touches.tap(mid(*frame));
  EXPECT_EQ(under.why, "an alert is open: answer it first");
  // Actions keep the order in which they were added, so index 1 is "Yes".
  auto yes = touches.frameOf(*alert->actions()[1]);
  ASSERT_TRUE(yes);
  EXPECT_TRUE(touches.tap(mid(*yes)));
  Application::sharedApplication().runUntilIdle();
  EXPECT_EQ(answered, "Yes");
  // Still the three entries from before the alert: neither the refused touch nor the one on "Yes"
  // reached the screen beneath.
  EXPECT_EQ(screen->events.size(), 3u);
}

TEST_F(TouchPathTest, DragsHoldsAndPinchesReachTheViewUnderTheFinger) {
  TouchPath touches(*window);
  // The content follows the finger up, as far as it goes.
  Rect scroller = *touches.frameOf(*screen->scroller);
  // From 5 points above the bottom edge to 5 below the top of a 100-point view, the finger travels
  // 90 points, and the offset grows by the same 90.
  EXPECT_TRUE(touches.drag(Point{100, scroller.maxY() - 5}, Point{100, scroller.minY() + 5}));
  EXPECT_EQ(screen->scroller->contentOffset.y, 90);
  // Far more than is left: from 90 the offset stops at 1000 - 100 = 900.
  EXPECT_TRUE(touches.scroll(mid(scroller), 5000));
  EXPECT_EQ(screen->scroller->contentOffset.y, 900);
  // A slider's thumb goes where the finger lifts.
  Rect slider = *touches.frameOf(*screen->slider);
  // The finger lifts 150 points along the 200-point slider, and 150 / 200 gives 0.75.
  EXPECT_TRUE(touches.drag(Point{slider.minX() + 2, slider.midY()},
                           Point{slider.minX() + slider.width() * 0.75, slider.midY()}));
  EXPECT_DOUBLE_EQ(screen->slider->value(), 0.75);
  // A view reading touches hears the drag in its own coordinates, the pinch and the double tap.
  Rect pad = *touches.frameOf(*screen->pad);
  // Both points are built from the pad's screen frame, so in the pad's own coordinates they are
  // (10, 20) and (110, 70), the numbers expected in `heard`.
  Point a{pad.minX() + 10, pad.minY() + 20}, b{pad.minX() + 110, pad.minY() + 70};
  EXPECT_TRUE(touches.drag(a, b));
  EXPECT_TRUE(touches.pinch(b, 1.5));
  EXPECT_TRUE(touches.doubleTap(a));
  EXPECT_EQ(screen->pad->heard, (std::vector<std::string>{"began 10,20", "ended 110,70",
                                                          "pinch 110,70 x15", "double 10,20"}));
  // A live touch that barely moves is a tap (nothing answers one on the pad), held long enough
  // it is the long press.
  EXPECT_TRUE(touches.touchBegan(a));
  EXPECT_TRUE(touches.touchMoved(Point{a.x + 3, a.y}));
  // Three points of movement start no drag and 0.2 s is short of the 1.0 s hold, so the lift
  // counts as a tap and is refused.
  EXPECT_FALSE(touches.touchEnded(Point{a.x + 3, a.y}, 0.2));
  EXPECT_TRUE(touches.touchBegan(a));
  EXPECT_TRUE(touches.touchEnded(a, 1.2));
  EXPECT_FALSE(touches.touchInProgress());
  // The scroller, the slider and the short touch log nothing here; the one entry comes from the
  // 1.2 s hold.
  EXPECT_EQ(screen->events, (std::vector<std::string>{"held"}));
}

TEST_F(TouchPathTest, TheShellTouchesByPointAndTellsWhereTargetsAre) {
  Shell shell(*window);
  std::ostringstream out;
  auto run = [&](const std::string& line) {
    // Emptied before each command, so the returned text is that command's answer alone.
    out.str("");
    shell.execute(line, out);
    return out.str();
  };
  // The answer is x, y, width and height in screen points. The second row starts at 64 + 44 = 108.
  EXPECT_EQ(run("where Row 2"), "0 108 375 44\n");
  TouchPath& touches = shell.touchPath();
  Rect two = *touches.frameOfTab(*tabs, 1);
  // Written from the tab's actual rectangle, so the expectation follows the tab bar's layout.
  std::ostringstream expected;
  expected << two.minX() << " " << two.minY() << " " << two.width() << " " << two.height() << "\n";
  EXPECT_EQ(run("where Two"), expected.str());
  run("tap @60,234");
  // 190 - 64 = 126 falls in the third row, 88 to 132. A hold of 0.1 s is short enough to select
  // the row as a tap does.
  run("hold @100,190 0.1");
  EXPECT_EQ(screen->events, (std::vector<std::string>{"button", "row 3"}));
  EXPECT_EQ(run("tap @60"), "? tap @x,y (screen points from the top left)\n");
  EXPECT_EQ(run("where Nowhere"), "? nothing on screen: Nowhere\n");
  EXPECT_EQ(run("pinch @60,234 0"), "? pinch <text|#n|@x,y> <scale above 0>\n");
  // `rfind` from position 0 can match only at the very start, so this checks that the answer does
  // not begin with the "? " of a refusal.
  EXPECT_EQ(run("doubletap Row 1").rfind("? ", 0), std::string::npos);
  EXPECT_EQ(screen->events.back(), "row 1");
}

}  // namespace

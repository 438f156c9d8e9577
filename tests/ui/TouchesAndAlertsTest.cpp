// Where a person's touches and answers go: a screen closed by its own button outlives the touch,
// the topmost of stacked questions is the one answered, the progress overlay takes every touch
// while work is under way, shown errors appear over the top screen, and screens decide whether
// the device turns.
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/AutoreleasePool.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/RunLoop.h"
#include "platform/uikit/AlertController.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/ProgressOverlay.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenDump.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

using Log = std::vector<std::string>;

// A screen with one button whose touch-down closes the screen (as a palette colour does) and
// then still writes to the screen.
class ClosingScreen : public ViewController {
 public:
  // The log is borrowed, not owned, and must outlive the screen. `modal` has to match how the test
  // shows the screen, since it picks the way the screen closes itself.
  ClosingScreen(Log* log, bool modal) : log_(log), modal_(modal) { setTitle("Closing"); }
  void viewDidLoad() override {
    auto button = std::make_shared<Button>(ButtonType::System, Rect(10, 10, 100, 40));
    button->setTitle("Choose");
    // The callback holds a bare `this` and does not keep the screen alive. If closing destroyed
    // the screen at once, the writes after it would land in freed memory.
    button->addTarget(kTouchDown, [this](Control&) {
      if (modal_) {
        dismissViewControllerAnimated(true);
      } else {
        navigationController()->popViewControllerAnimated(true);
      }
      chosen = "red";  // the screen is still there while its touch is handled
      log_->push_back("down " + chosen);
    });
    // Reads what the touch-down wrote, so "up red" shows that the lift reached the same, still
    // living screen.
    button->addTarget(kTouchUpInside, [this](Control&) { log_->push_back("up " + chosen); });
    view()->addSubview(button);
  }
  std::string chosen;

 private:
  Log* log_;
  bool modal_;
};

class Plain : public ViewController {
 public:
  // By default the screen allows turning, in any orientation; the rotation test passes other
  // values to make it refuse.
  explicit Plain(std::string title, bool rotates = true, unsigned orientations = kOrientationAll)
      : rotates_(rotates), orientations_(orientations) {
    setTitle(std::move(title));
  }
  bool shouldAutorotate() override { return rotates_; }
  unsigned supportedInterfaceOrientations() override { return orientations_; }

 private:
  bool rotates_;
  unsigned orientations_;
};

class TouchesAndAlertsTest : public ZentrelTest {
 protected:
  // Members are built with the fixture, before `SetUp` runs. A test that changes the screen's size
  // therefore has to make a new window.
  std::shared_ptr<Window> window = std::make_shared<Window>(Screen::mainScreen().bounds());
  std::shared_ptr<NavigationController> nav =
      std::make_shared<NavigationController>(std::make_shared<Plain>("Root"));

  // Until a test calls this, the fixture's window exists but is not on show; the error test relies
  // on that for its first alert.
  void show(const Ref<ViewController>& root) {
    window->rootViewController = root;
    window->makeKeyAndVisible();
  }
  std::string dump() { return ScreenDump::dump(*window); }
  // Runs the script in a shell of its own until the text ends, and returns the output. Echo puts
  // "> " and the command before its answer, which the tests use to find their place. `busyWait` is
  // how many seconds a touch may wait for the progress overlay to go.
  std::string session(const std::string& script, double busyWait = 30) {
    std::istringstream in(script);
    std::ostringstream out;
    Shell shell(*window);
    shell.echo = true;
    shell.busyWaitSeconds = busyWait;
    shell.run(in, out);
    return out.str();
  }
  // `log` is captured by reference and must outlive the alert, while the title and button name are
  // copied into the handler. An answer is logged as, for example, "Second: Restore".
  Ref<AlertController> question(const std::string& title, Log& log) {
    auto a = AlertController::alertControllerWithTitle(title, "Replace everything?",
                                                       AlertControllerStyle::Alert);
    for (const char* button : {"Cancel", "Restore"}) {
      a->addAction(AlertAction::actionWithTitle(
          button, AlertActionStyle::Default,
          [&log, title, button](AlertAction&) { log.push_back(title + ": " + button); }));
    }
    return a;
  }
};

TEST_F(TouchesAndAlertsTest, AScreenClosedByItsOwnButtonLivesUntilTheTouchHasBeenHandled) {
  for (bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "dismissed" : "popped");
    Log log;
    show(nav);
    // Watches the screen without keeping it alive.
    std::weak_ptr<ViewController> weak;
    {
      // The block drops the test's own reference once the screen is shown, so from then on its
      // life depends on the code that shows and closes it.
      auto closing = std::make_shared<ClosingScreen>(&log, modal);
      weak = closing;
      if (modal) {
        nav->presentViewController(closing, false);
      } else {
        nav->pushViewController(closing, false);
      }
    }
    ScreenDump screen(*window);
    // Points into `screen`'s targets, so the dump has to stay in scope as long as `choose` is
    // used.
    const ScreenDump::Target* choose = screen.find("Choose", ScreenDump::Kind::Button);
    ASSERT_TRUE(choose);
    EXPECT_TRUE(choose->tap());
    // The touch-down ran to its end on a live screen, the lift still found it, and the screen
    // went once the touch was over.
    EXPECT_EQ(log, (Log{"down red", "up red"}));
    // The dump is still in scope here, so this also shows that its targets do not keep a closed
    // screen alive.
    EXPECT_TRUE(weak.expired());
    // Nothing is left waiting for release that could carry over into the next round of the loop.
    EXPECT_EQ(AutoreleasePool::pendingCount(), 0u);
    EXPECT_EQ(window->topViewController()->title(), "Root");
  }
}

TEST_F(TouchesAndAlertsTest, ReleasesWaitForTheOutermostEventAndHappenAtOnceOutsideOne) {
  std::weak_ptr<int> weak;
  {
    AutoreleasePool::Scope touch;
    {
      // `object` is destroyed before `action`, as locals go in reverse order, so when the inner
      // scope closes the pool's reference is the last one. Closing that scope must not drop it
      // while `touch` is open.
      AutoreleasePool::Scope action;
      auto object = std::make_shared<int>(1);
      weak = object;
      AutoreleasePool::autorelease(object);
    }
    EXPECT_FALSE(weak.expired());
  }
  EXPECT_TRUE(weak.expired());
  auto object = std::make_shared<int>(2);
  weak = object;
  AutoreleasePool::autorelease(object);
  // With no scope open the pool has kept nothing, so dropping the local reference destroys the
  // object.
  object.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(TouchesAndAlertsTest, OfTwoStackedQuestionsTheTopmostIsShownAndAnsweredFirst) {
  show(nav);
  Log log;
  // Both questions are presented from the same controller, so the second has to stack on the first
  // instead of replacing it or getting lost.
  nav->presentViewController(question("First", log), true);
  nav->presentViewController(question("Second", log), true);
  std::string out = session("alert Restore\nalert Cancel\nshow\n");
  // The script names no question, just a button; the order of the log shows which question each
  // answer went to.
  EXPECT_EQ(log, (Log{"Second: Restore", "First: Cancel"}));
  EXPECT_NE(out.find("> alert Restore\n[Nav] \"Root\" |\n[Alert] First\n"), std::string::npos)
      << out;
  // The search starts at the echoed "show", because the output before it still mentions the first
  // alert.
  EXPECT_EQ(out.find("[Alert]", out.find("> show")), std::string::npos) << out;
  EXPECT_FALSE(nav->presentedViewController());
}

TEST_F(TouchesAndAlertsTest, WorkUnderTheProgressOverlayTakesEveryTouch) {
  show(nav);
  Log log;
  nav->presentViewController(question("Delete", log), true);
  ProgressOverlay::showWithStatus("Deleting...");
  {
    ScreenDump screen(*window);
    // This includes the question's own buttons: the overlay lies above the alert as well.
    for (const auto& t : screen.targets()) EXPECT_TRUE(t.blocked) << t.labels.front();
  }
  // Nothing lifts the overlay: the touch is refused once the person stops waiting.
  std::string out = session("alert Restore\n", 0.05);
  EXPECT_NE(out.find("? busy: Deleting..."), std::string::npos) << out;
  EXPECT_TRUE(log.empty());
  // The work ends on the main queue: the waiting touch then lands.
  DispatchQueue::main().async([] { ProgressOverlay::showSuccessWithStatus("Removed"); });
  out = session("alert Restore\n");
  EXPECT_EQ(log, (Log{"Delete: Restore"}));
  // A brief mark over the screen blocks nothing.
  ScreenDump after(*window);
  for (const auto& t : after.targets()) EXPECT_FALSE(t.blocked);
}

TEST_F(TouchesAndAlertsTest, AShownErrorAppearsOverTheTopScreenWithItsReasonAndClose) {
  // With no window on show it is only recorded.
  showAlertView(errorWithDomain("Test", 1, "Save error", "Nothing on screen"));
  EXPECT_EQ(AlertRecorder::sharedInstance().lastAlert()->message, "Nothing on screen");
  show(nav);
  nav->pushViewController(std::make_shared<Plain>("Editor"), false);
  showAlertView(errorWithDomain("Test", 1, "Save error", "Goal name cannot be empty"));
  std::string screen = dump();
  // The expected text stops at "#", leaving out the number the dump gives the button, so the check
  // does not depend on numbering.
  EXPECT_NE(screen.find("\"Editor\" |\n[Alert] Save error\n  Goal name cannot be empty\n"
                        "  (Close) (cancel) #"),
            std::string::npos)
      << screen;
  session("alert Close\n");
  EXPECT_EQ(dump().find("[Alert]"), std::string::npos);
  // Closing the alert leaves the pushed screen in place instead of popping it as well.
  EXPECT_EQ(window->topViewController()->title(), "Editor");
}

TEST_F(TouchesAndAlertsTest, TheScreensOnShowDecideWhetherTheDeviceTurns) {
  // `presented` may be null; otherwise it is shown over `root`, and its refusal has to win
  // although the root allows the turn.
  struct Case {
    const char* what;
    Ref<ViewController> root;
    Ref<ViewController> presented;
    bool turns;
  };
  const Case cases[] = {
      {"root turns", std::make_shared<Plain>("Pad"), nullptr, true},
      {"root refuses (a phone)", std::make_shared<Plain>("Phone", false), nullptr, false},
      {"root lacks landscape", std::make_shared<Plain>("Upright", true, kOrientationPortrait),
       nullptr, false},
      {"full-screen screen over it refuses", std::make_shared<Plain>("Pad"),
       std::make_shared<Plain>("Sheet", false), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to an upright 375 x 667 before each case, since a case that turns leaves the screen in
    // landscape. This must precede the new window, which takes its size from these bounds.
    Screen::mainScreen().configure(Size{375, 667}, 2, UserInterfaceIdiom::Phone);
    window = std::make_shared<Window>(Screen::mainScreen().bounds());
    show(c.root);
    if (c.presented) c.root->presentViewController(c.presented, false);
    EXPECT_EQ(Screen::mainScreen().rotate(InterfaceOrientation::LandscapeLeft), c.turns);
    EXPECT_EQ(Screen::mainScreen().isLandscape(), c.turns);
    // A turn swaps the sides, so the width becomes the former height of 667; a refused turn leaves
    // it at 375.
    EXPECT_EQ(Screen::mainScreen().bounds().width(), c.turns ? 667 : 375);
  }
}

}  // namespace

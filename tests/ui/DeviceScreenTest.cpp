// What the device itself puts on the screen around and in front of the application: the notched
// phones' edges (status bar, home indicator, the bars standing over them), the system's sheets
// touched by point, and the home screen in front of an application in the background.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/Home.h"
#include "platform/services/DocumentInteractionController.h"
#include "platform/services/MailComposer.h"
#include "platform/services/SocialClientKit.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/DynamicIsland.h"
#include "platform/uikit/GestureRecognizer.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/DocumentPickerViewController.h"
#include "platform/uikit/HomeScreen.h"
#include "platform/uikit/LockScreen.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/ScreenDump.h"
#include "platform/uikit/ScreenRenderer.h"
#include "platform/uikit/Shell.h"
#include "platform/uikit/TabBarController.h"
#include "platform/uikit/TouchPath.h"
#include "platform/uikit/WebPage.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

Point mid(const Rect& r) { return Point{r.midX(), r.midY()}; }

// A screen with one button filling its content in green, its taps counted.
class ButtonScreen : public ViewController {
 public:
  int taps = 0;
  Ref<Button> button;
  void loadView() override {
    auto root = std::make_shared<View>(Screen::mainScreen().bounds());
    root->backgroundColor = Color::whiteColor();
    button = std::make_shared<Button>(ButtonType::Custom, root->bounds());
    button->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight;
    button->backgroundColor = Color::colorWithRed(0, 1, 0);
    button->addTarget(kTouchUpInside, [this](Control&) { ++taps; });
    root->addSubview(button);
    setView(root);
    navigationItem().title = "One";
  }
};

class DeviceScreenTest : public ZentrelTest {
 protected:
  // A tab bar controller around one navigation controller around the button screen.
  void show() {
    window = std::make_shared<Window>(Screen::mainScreen().bounds());
    screen = std::make_shared<ButtonScreen>();
    auto nav = std::make_shared<NavigationController>(screen);
    nav->tabBarItem().title = "One";
    tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({nav});
    window->rootViewController = tabs;
    window->makeKeyAndVisible();
    Application::sharedApplication().launch();
    Application::sharedApplication().runUntilIdle();
  }
  std::shared_ptr<Window> window;
  Ref<ButtonScreen> screen;
  Ref<TabBarController> tabs;
};

TEST_F(DeviceScreenTest, NotchedPhonesKeepTheirEdgesAndTheOthersNone) {
  struct Device {
    const char* size;
    EdgeInsets insets;
  };
  const Device devices[] = {
      {"375x812", {44, 0, 34, 0}}, {"414x896", {44, 0, 34, 0}}, {"390x844", {47, 0, 34, 0}},
      {"428x926", {47, 0, 34, 0}}, {"393x852", {59, 0, 34, 0}}, {"430x932", {59, 0, 34, 0}},
      {"320x568", {}},             {"375x667", {}},             {"414x736", {}},
      {"768x1024", {}},            {"1024x1366", {}},
  };
  for (const Device& d : devices) {
    SCOPED_TRACE(d.size);
    ASSERT_TRUE(Screen::mainScreen().configure(d.size));
    EXPECT_EQ(Screen::mainScreen().safeAreaInsets(), d.insets);
    EXPECT_EQ(Screen::mainScreen().isNotched(), d.insets.top > 0);
    show();
    EXPECT_EQ(window->safeAreaInsets(), d.insets);
    EXPECT_EQ(ScreenRenderer::statusBarHeight(*window), d.insets.top > 0 ? d.insets.top : 20);
  }
  // A tablet turned keeps a 20-point bar and no insets.
  ASSERT_TRUE(Screen::mainScreen().configure("pad"));
  show();
  ASSERT_TRUE(Screen::mainScreen().rotate(InterfaceOrientation::LandscapeLeft));
  EXPECT_EQ(Screen::mainScreen().safeAreaInsets(), EdgeInsets{});
  EXPECT_EQ(ScreenRenderer::statusBarHeight(*window), 20);
}

// On a notched phone the content starts under the status bar as tall as the top inset and its
// navigation bar, and ends above the tab bar, which stands over the home indicator's strip with its
// tabs above it; the picture shows the home indicator there.
TEST_F(DeviceScreenTest, ANotchedPhonesScreenStandsBetweenItsEdges) {
  ASSERT_TRUE(Screen::mainScreen().configure("390x844"));
  show();
  TouchPath touches(*window);
  auto content = touches.frameOf(*screen->button);
  ASSERT_TRUE(content);
  EXPECT_EQ(*content, Rect(0, 47 + 44, 390, 844 - 47 - 44 - 83));
  auto tab = touches.frameOfTab(*tabs, 0);
  ASSERT_TRUE(tab);
  EXPECT_EQ(*tab, Rect(0, 844 - 83, 390, 49));

  Ref<Image> picture = ScreenRenderer::snapshot(*window, 1);
  // The green content stops at the top of the bar.
  EXPECT_EQ(picture->pixelAtPoint(195, content->maxY() - 1).g, 255);
  EXPECT_NE(picture->pixelAtPoint(195, content->maxY() + 1).r, 0);
  // The home indicator: a dark bar, 8 points above the bottom edge, on the light tab bar.
  EXPECT_LT(picture->pixelAtPoint(195, 844 - 10).r, 60);
  EXPECT_GT(picture->pixelAtPoint(20, 844 - 10).r, 200);
  // The status bar's time sits in the corner beside the notch, not in the middle.
  int darkLeft = 0, darkMiddle = 0;
  for (int x = 0; x < 390; ++x)
    for (int y = 5; y < 42; ++y) {
      RGBA8 p = picture->pixelAt(x, y);
      if (p.r >= 100 || p.a == 0) continue;
      if (x < 110) ++darkLeft;
      if (x > 150 && x < 240) ++darkMiddle;
    }
  EXPECT_GT(darkLeft, 20);
  EXPECT_EQ(darkMiddle, 0);
}

// The system's sheets are drawn and their buttons pressed by point; a touch on a sheet where it
// has no button does nothing and leaves the next touches free; once it is closed the screen
// below takes touches again.
TEST_F(DeviceScreenTest, SheetsAreTouchedByPointAndNeverLockTheScreen) {
  show();
  TouchPath touches(*window);
  const Point onScreen{200, 300};
  ASSERT_TRUE(touches.tap(onScreen));
  ASSERT_EQ(screen->taps, 1);
  Shell shell(*window);
  auto where = [&](const std::string& target) {
    std::ostringstream out;
    shell.execute("where " + target, out);
    Rect r;
    std::istringstream in(out.str());
    double x = 0, y = 0, w = 0, h = 0;
    if (in >> x >> y >> w >> h) r = Rect(x, y, w, h);
    return r;
  };

  std::vector<MailComposeResult> mail;
  MailComposer::present(MailMessage{"Report", "Hello", false, {"ann@example.com"}, {}},
                        [&](MailComposeResult r, const std::optional<Error>&) { mail.push_back(r); });
  Ref<Image> picture = ScreenRenderer::snapshot(*window, 1);
  // The sheet is drawn white where the green button was.
  EXPECT_EQ(picture->pixelAtPoint(onScreen.x, onScreen.y).r, 255);
  TouchPath::Result nothing = touches.tap(onScreen);
  EXPECT_FALSE(nothing);
  EXPECT_EQ(nothing.why, "nothing there answers a tap");
  const Rect cancel = where("Cancel");
  EXPECT_EQ(cancel, Rect(16, 30, 80, 52));
  // Cancel asks about the draft first; a touch beside the question goes back to the message.
  EXPECT_TRUE(touches.tap(mid(cancel)));
  EXPECT_TRUE(mail.empty());
  const Rect save = where("Save Draft");
  EXPECT_GT(save.y(), 400);
  EXPECT_TRUE(touches.tap(Point{200, 200}));
  EXPECT_EQ(where("Save Draft"), Rect());
  EXPECT_TRUE(touches.tap(mid(cancel)));
  EXPECT_TRUE(touches.tap(mid(where("Delete Draft"))));
  EXPECT_EQ(mail, std::vector<MailComposeResult>{MailComposeResult::Cancelled});
  EXPECT_TRUE(touches.tap(onScreen));
  EXPECT_EQ(screen->taps, 2);

  // The post composer: Post sends it.
  std::optional<bool> posted;
  SocialClientKit::sharedInstance().presentComposer("Two hours of work", [&](bool sent) { posted = sent; });
  EXPECT_FALSE(touches.tap(Point{200, 800 - 200}));
  EXPECT_TRUE(touches.tap(mid(where("Post"))));
  EXPECT_EQ(posted, true);

  // A file's options menu: its Cancel closes it, and so does a touch beside it.
  for (bool beside : {false, true}) {
    auto menu = DocumentInteractionController::interactionControllerWithPath("/tmp/report.csv");
    menu->presentOptionsMenu(true);
    EXPECT_TRUE(touches.tap(beside ? Point{200, 100} : mid(where("Cancel"))));
    EXPECT_FALSE(DocumentInteractionController::menuOnShow());
  }

  // The browser: its address on show, and the way back to the application.
  Application::sharedApplication().openURL("https://example.com/videos");
  std::ostringstream shown;
  shell.execute("show", shown);
  EXPECT_NE(shown.str().find("[Web] https://example.com/videos\n"), std::string::npos) << shown.str();
  const Rect back = where("Zentrel");
  EXPECT_EQ(back.minY(), 20);
  EXPECT_LT(back.maxX(), 120);
  EXPECT_TRUE(touches.tap(mid(back)));
  EXPECT_FALSE(WebPage::onShow());
  EXPECT_TRUE(touches.tap(onScreen));
  EXPECT_EQ(screen->taps, 3);
}

// In the background the home screen stands in front of the application: its one icon, named,
// brings the application back when touched.
TEST_F(DeviceScreenTest, TheHomeScreensIconBringsTheApplicationBack) {
  show();
  Application& app = Application::sharedApplication();
  app.enterBackground();
  EXPECT_EQ(ScreenDump::dump(*window), "[Home screen]\n  [Zentrel] #1\n");
  Shell shell(*window);
  std::ostringstream out;
  shell.execute("where Zentrel", out);
  Rect icon;
  {
    std::istringstream in(out.str());
    double x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(in >> x >> y >> w >> h) << out.str();
    icon = Rect(x, y, w, h);
  }
  // The icon (white, the primary one) on the plain background, no application screen.
  Ref<Image> picture = ScreenRenderer::snapshot(*window, 1);
  EXPECT_EQ(picture->pixelAtPoint(icon.minX() + 20, icon.minY() + 4).r, 255);
  EXPECT_LT(picture->pixelAtPoint(200, 500).g, 128);
  TouchPath touches(*window);
  EXPECT_TRUE(touches.tap(Point{icon.midX(), icon.minY() + 30}));
  EXPECT_EQ(app.applicationState(), ApplicationState::Active);
  EXPECT_EQ(screen->taps, 0);
  EXPECT_NE(ScreenDump::dump(*window).find("One"), std::string::npos);

  // The alternate icon chosen is the one shown.
  ASSERT_TRUE(app.setAlternateIconName("RedAppIcon"));
  app.enterBackground();
  picture = ScreenRenderer::snapshot(*window, 1);
  RGBA8 red = picture->pixelAtPoint(icon.minX() + 20, icon.minY() + 4);
  EXPECT_GT(red.r, 180);
  EXPECT_LT(red.g, 100);
}

// A Live Activity's island presentations as plain views: each side as wide as it asks within its
// room, the expanded one with a stop button whose presses are counted.
struct FakeActivities {
  int count = 1;
  int stops = 0;
  DynamicIsland::Room room;
  std::vector<DynamicIsland::Presentation> operator()(const DynamicIsland::Room& given) {
    room = given;
    std::vector<DynamicIsland::Presentation> out;
    for (int i = 0; i < count; ++i) {
      DynamicIsland::Presentation p;
      p.compactLeading = std::make_shared<View>(Rect(0, 0, std::min(given.compactLeading, 30.0), 20));
      p.compactLeading->accessibilityLabel = "Work";
      p.compactTrailing = std::make_shared<View>(Rect(0, 0, std::min(given.compactTrailing, 80.0), 20));
      p.compactTrailing->accessibilityLabel = "10:00:00";
      p.minimal = std::make_shared<View>(Rect(0, 0, 20, 20));
      p.expanded = std::make_shared<View>(Rect(0, 0, given.expandedWidth, 80));
      auto stop = std::make_shared<Button>(ButtonType::Custom, Rect(given.expandedWidth - 50, 0, 50, 50));
      stop->accessibilityLabel = "stop";
      stop->addTarget(kTouchUpInside, [this](Control&) { ++stops; });
      p.expanded->addSubview(stop);
      out.push_back(p);
    }
    return out;
  }
};

bool black(RGBA8 p) { return p.r < 20 && p.g < 20 && p.b < 20; }

// One Live Activity while the application is away: its compact sides stand beside the pill, as
// far as the status bar's time and (moved to the edge) battery leave room; a hold opens the
// expanded presentation over the bar, whose buttons work, and a touch outside it or the
// application's return puts the island back to rest. The bare pill is drawn over the
// application too.
TEST_F(DeviceScreenTest, TheIslandShowsALiveActivityCompactAndExpandsOnAHold) {
  ASSERT_TRUE(Screen::mainScreen().configure("393x852"));
  show();
  auto activities = std::make_shared<FakeActivities>();
  DynamicIsland::setPresentations([activities](const DynamicIsland::Room& r) { return (*activities)(r); });
  const Rect pill = DynamicIsland::restingFrame();
  EXPECT_EQ(pill, Rect((393 - 126) / 2.0, 11, 126, 37));
  EXPECT_TRUE(black(ScreenRenderer::snapshot(*window, 1)->pixelAtPoint(pill.midX(), pill.midY())));
  EXPECT_TRUE(DynamicIsland::shownFrame().isEmpty());

  Application& app = Application::sharedApplication();
  app.enterBackground();
  Ref<Image> picture = ScreenRenderer::snapshot(*window, 1);
  const Rect island = DynamicIsland::shownFrame();
  const DynamicIsland::StatusItems items = DynamicIsland::statusItems(393, 59, true);
  // The sides as wide as they ask (30 and 80), each with 4 + 6 points where that fits: up to
  // the time and up to the battery, each of which moves to its edge when the island reaches its
  // corner.
  EXPECT_DOUBLE_EQ(island.minX(), pill.minX() - 40);
  EXPECT_DOUBLE_EQ(island.maxX(), pill.maxX() + 90);
  // The room each side's content may take: as far as 4 points short of the items, the island's
  // paddings giving way to 2 points at its end.
  EXPECT_DOUBLE_EQ(activities->room.compactTrailing, items.battery.minX() - 4 - 2 - pill.maxX());
  EXPECT_DOUBLE_EQ(activities->room.compactLeading, pill.minX() - 2 - items.clock.maxX() - 4);
  EXPECT_DOUBLE_EQ(items.clock.minX(), 12);
  EXPECT_GT(picture->pixelAtPoint(items.battery.minX() + 10, items.battery.midY()).r, 200);
  for (double x : {island.minX() + 3, island.maxX() - 3})
    EXPECT_TRUE(black(picture->pixelAtPoint(x, island.midY()))) << x;
  for (double x : {island.minX() - 2, island.maxX() + 2})
    EXPECT_FALSE(black(picture->pixelAtPoint(x, island.midY()))) << x;
  EXPECT_NE(ScreenDump::dump(*window).find("[Work  10:00:00]"), std::string::npos)
      << ScreenDump::dump(*window);

  TouchPath touches(*window);
  ASSERT_TRUE(touches.hold(Point{pill.midX(), pill.midY()}, DynamicIsland::kHoldSeconds));
  picture = ScreenRenderer::snapshot(*window, 1);
  ASSERT_TRUE(DynamicIsland::isExpanded());
  const Rect expanded = DynamicIsland::shownFrame();
  EXPECT_EQ(expanded, Rect(8, 11, 393 - 16, 80 + 28));
  EXPECT_DOUBLE_EQ(activities->room.expandedWidth, 393 - 44);
  // Black over the status bar's time: the expanded island covers the bar.
  EXPECT_TRUE(black(picture->pixelAtPoint(DynamicIsland::statusItems(393, 59).clock.midX(), 29)));
  EXPECT_TRUE(touches.tap(Point{expanded.maxX() - 14 - 25, expanded.minY() + 14 + 25}));
  EXPECT_EQ(activities->stops, 1);
  EXPECT_TRUE(touches.tap(Point{200, 500}));  // outside: the island rests, nothing else happens
  ScreenRenderer::snapshot(*window, 1);
  EXPECT_FALSE(DynamicIsland::isExpanded());
  EXPECT_EQ(app.applicationState(), ApplicationState::Background);

  ASSERT_TRUE(touches.hold(Point{pill.midX(), pill.midY()}, DynamicIsland::kHoldSeconds));
  ScreenRenderer::snapshot(*window, 1);
  EXPECT_TRUE(DynamicIsland::isExpanded());
  app.enterForeground();
  ScreenRenderer::snapshot(*window, 1);
  EXPECT_FALSE(DynamicIsland::isExpanded());
  EXPECT_TRUE(DynamicIsland::shownFrame().isEmpty());
}

// Two Live Activities show their minimal presentations: the first joined to the pill at its
// leading side, the second in a bubble at the trailing side; a tap opens the application. In a
// right-to-left language the leading side is the right one. Phones without an island show none.
TEST_F(DeviceScreenTest, TwoLiveActivitiesShowMinimalAndRightToLeftTurnsTheSides) {
  ASSERT_TRUE(Screen::mainScreen().configure("430x932"));
  show();
  auto activities = std::make_shared<FakeActivities>();
  activities->count = 2;
  DynamicIsland::setPresentations([activities](const DynamicIsland::Room& r) { return (*activities)(r); });
  Application& app = Application::sharedApplication();
  app.enterBackground();
  const Rect pill = DynamicIsland::restingFrame();
  ScreenRenderer::snapshot(*window, 1);
  EXPECT_EQ(DynamicIsland::shownFrame(), Rect(pill.minX() - 37, 11, 126 + 37 + 6 + 37, 37));
  TouchPath touches(*window);
  EXPECT_TRUE(touches.tap(Point{pill.maxX() + 6 + 18, pill.midY()}));
  EXPECT_EQ(app.applicationState(), ApplicationState::Active);

  Localization::setLanguage("ar");
  activities->count = 1;
  app.enterBackground();
  View* home = HomeScreen::coverShown();
  ASSERT_TRUE(home);
  ScreenRenderer::snapshot(*window, 1);
  const Rect island = DynamicIsland::shownFrame();
  // The 30-point leading side now stands after the pill, the trailing one before it.
  EXPECT_DOUBLE_EQ(island.maxX(), pill.maxX() + 40);
  EXPECT_LT(island.minX(), pill.minX() - 40);
  Localization::setLanguage("en");

  for (const char* other : {"390x844", "375x667"}) {
    ASSERT_TRUE(Screen::mainScreen().configure(other));
    EXPECT_TRUE(DynamicIsland::restingFrame().isEmpty()) << other;
    EXPECT_FALSE(DynamicIsland::view(Screen::mainScreen().bounds())) << other;
  }
}

// The lock screen stays the same views while it shows the same, so the view that took a press
// follows the drag: a swipe up a quarter of the screen unlocks, a shorter one does not. A
// notification delivered meanwhile makes it afresh, and the touch keeps what it found.
TEST_F(DeviceScreenTest, ASwipeUpTheLockScreenUnlocks) {
  show();
  const Rect bounds = Screen::mainScreen().bounds();
  ASSERT_TRUE(LockScreen::lock());
  View* shown = HomeScreen::cover(bounds);
  ASSERT_TRUE(shown);
  ScreenRenderer::snapshot(*window, 1);
  EXPECT_EQ(HomeScreen::cover(bounds), shown);
  TouchPath touches(*window);
  const double x = bounds.midX(), bottom = bounds.maxY() - 40;
  EXPECT_TRUE(touches.drag(Point{x, bottom}, Point{x, bottom - bounds.height() / 5}));
  EXPECT_TRUE(LockScreen::isLocked());

  ASSERT_TRUE(touches.touchBegan(Point{x, bottom}));
  for (double y = bottom - 20; y > bottom - bounds.height() / 2; y -= 60) {
    ASSERT_TRUE(touches.touchMoved(Point{x, y}));
    ScreenRenderer::snapshot(*window, 1);
  }
  Application::sharedApplication().presentLocalNotificationNow(LocalNotification{});
  EXPECT_NE(HomeScreen::cover(bounds), shown);
  EXPECT_TRUE(touches.touchEnded(Point{x, bottom - bounds.height() / 2}));
  EXPECT_FALSE(LockScreen::isLocked());
  EXPECT_EQ(Application::sharedApplication().applicationState(), ApplicationState::Active);
}

// The options menu of a file offers one thing, "Save to Files": the document picker, which saves
// a copy into the folder on show, under a free name when the file is there already.
TEST_F(DeviceScreenTest, TheOptionsMenuSavesTheFileThroughTheDocumentPicker) {
  show();
  TouchPath touches(*window);
  Shell shell(*window);
  const std::string exported = home() + "/tmp/Report.html";
  std::filesystem::create_directories(home() + "/tmp");
  std::filesystem::create_directories(Home::documents());
  std::ofstream(exported) << "<h1>Report</h1>";
  const std::string saved = Home::documents() + "/Report.html";
  for (const std::string& expected : {saved, Home::documents() + "/Report 2.html"}) {
    auto menu = DocumentInteractionController::interactionControllerWithPath(exported);
    menu->presentOptionsMenu(true);
    const std::string shown = ScreenDump::dump(*window);
    EXPECT_NE(shown.find("[Share] Report.html\n  (Cancel) #"), std::string::npos) << shown;
    EXPECT_NE(shown.find("(Save to Files) #"), std::string::npos) << shown;
    std::ostringstream out;
    ASSERT_TRUE(shell.execute("tap Save to Files", out)) << out.str();
    EXPECT_FALSE(DocumentInteractionController::menuOnShow());
    auto* picker = dynamic_cast<DocumentPickerViewController*>(tabs->presentedViewController().get());
    ASSERT_TRUE(picker) << ScreenDump::dump(*window);
    EXPECT_EQ(picker->mode, DocumentPickerViewController::Mode::Export);
    std::string picked;
    picker->didPickDocumentAtURL = [&picked](const std::string& path) { picked = path; };
    ASSERT_TRUE(shell.execute("tap Save", out)) << out.str();
    EXPECT_EQ(picked, expected);
    EXPECT_FALSE(tabs->presentedViewController());
    std::ifstream copy(expected);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "<h1>Report</h1>");
  }
  // The exported file itself stays where it was.
  EXPECT_TRUE(std::filesystem::exists(exported));
}

}  // namespace

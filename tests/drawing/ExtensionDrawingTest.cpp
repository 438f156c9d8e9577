// The extensions save their views as drawn, through the real binaries: the medium home-screen
// widget with its pause and stop buttons, the small one in the dark scheme, the Live Activity
// and the Today widget.
#include "tests/support/TestPaths.h"

#include <algorithm>
#include <cmath>

#include "bridge/ActivityAttribute.h"
#include "extensions/widget/lib/LiveActivityInIsland.h"
#include "extensions/widget/lib/LiveActivityWidget.h"
#include "platform/foundation/Localization.h"
#include "extensions/widget/lib/WidgetDrawing.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/LayoutCheck.h"
#include "platform/graphics/Image.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/View.h"
#include "tests/app/ZentrelRun.h"
#include "tests/extensions/ExtensionTestSupport.h"

namespace {

class ExtensionDrawingTest : public ExtensionTest {
 protected:
  Ref<ui::Image> saved(const std::string& binary, const std::string& args,
                       const std::string& input = "") {
    Run run = runBinary(binary, args, input);
    EXPECT_EQ(run.status, 0) << run.out;
    return ui::Image::imageWithContentsOfFile(dir.path() + "/shot.png", 2);
  }
  std::string path() const { return "'" + dir.path() + "/shot.png'"; }
  TempDir dir;
};

double luminance(ui::RGBA8 p) { return (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) / 255.0; }

TEST_F(ExtensionDrawingTest, HomeScreenWidgetsAndLiveActivityAreSavedAsDrawn) {
  appStartedAgo(newType("Read"), 600);
  Ref<ui::Image> medium = saved("tickwell", "screenshot " + path() + " medium");
  ASSERT_TRUE(medium);
  EXPECT_EQ(medium->pixelWidth(), 728);
  EXPECT_EQ(medium->pixelHeight(), 340);
  // The round buttons at the right, in the middle of the room under the header: blue pause bars,
  // then the red stop square.
  const double row = 16 + 22 + (170 - 16 - 16 - 22) / 2.0;
  ui::RGBA8 pause = medium->pixelAtPoint(364 - 16 - 22 - 54 - 4, row);
  ui::RGBA8 stop = medium->pixelAtPoint(364 - 16 - 22, row);
  EXPECT_GT(pause.b, 200);
  EXPECT_LT(pause.r, 60);
  EXPECT_GT(stop.r, 200);
  EXPECT_LT(stop.b, 60);

  Ref<ui::Image> small = saved("tickwell", "screenshot " + path() + " small dark");
  ASSERT_TRUE(small);
  EXPECT_EQ(small->pixelWidth(), 340);
  EXPECT_LT(luminance(small->pixelAtPoint(10, 120)), 0.2);  // the dark platter
  EXPECT_EQ(small->pixelAtPoint(0.5, 0.5).a, 0);           // outside its rounded corner

  ActivityAttribute::ContentState state{"A", "Read", "cat_1", 0x2060C0, Date(), ""};
  Ref<ui::Image> live = saved("tickwell", "screenshot " + path() + " live '" + state.encode() + "'");
  ASSERT_TRUE(live);
  EXPECT_EQ(live->pixelWidth(), 728);
  EXPECT_EQ(live->pixelHeight(), 2 * kLockScreenLiveActivitySize.height);

  Run bad = runBinary("tickwell", "screenshot '/nonexistent/dir/shot.png' medium");
  EXPECT_NE(bad.status, 0);
}

TEST_F(ExtensionDrawingTest, TheLiveActivitysTypeRowEndsWithTheStartLineAndFitsALongName) {
  for (const char* name : {"Read", "Entertainment and leisure with friends",
                           "Entertainment and leisure with friends and family at the weekend"}) {
    for (ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
      ActivityAttribute::ContentState state{"G-1", name, "cat_3", 0xFF0000,
                                            Date(kPinnedNow - 3600), ""};
      ui::CanvasTextLog drawn;
      Ref<ui::Image> shot =
          drawLockScreenLiveActivity(LiveActivityWidget().lockScreen(state, scheme), Clock::now());
      const std::vector<ui::LayoutFault> faults = ui::LayoutCheck::checkTexts(drawn.texts(), *shot);
      EXPECT_TRUE(faults.empty()) << name << "\n" << ui::LayoutCheck::describe(faults);
      const ui::CanvasText *typeName = nullptr, *from = nullptr;
      for (const ui::CanvasText& t : drawn.texts()) {
        if (t.text.rfind("From", 0) == 0) from = &t;
        if (t.text.rfind(std::string(name).substr(0, 4), 0) == 0) typeName = &t;
      }
      ASSERT_TRUE(typeName && from) << name;
      // One row: the name from the left, the start line before the one-space text that ends
      // the row at the card's 10-point trailing padding.
      EXPECT_EQ(from->room.minY(), typeName->room.minY()) << name;
      EXPECT_NEAR(from->room.maxX(), kLockScreenLiveActivitySize.width - 10 - 8 - 5, 1) << name;
      EXPECT_EQ(from->alignment, ui::TextAlignment::Right);
      EXPECT_LE(typeName->room.maxX(), from->room.minX()) << name;
      // The name in the title-3 size, regular; a long one shrinks, to half that size at the
      // most, and only then ends with "…".
      const std::string n = name;
      EXPECT_EQ(typeName->text == name, n.size() < 40) << typeName->text;
      EXPECT_FALSE(typeName->font.isBold());
      const double size = typeName->font.pointSize();
      EXPECT_EQ(size < 20, n != "Read") << name;
      EXPECT_EQ(size == 10, n.size() > 40) << name;
    }
  }
}

// The widget's texts as drawn, by their first characters.
const ui::CanvasText* drawnText(const ui::CanvasTextLog& log, const std::string& start) {
  for (const ui::CanvasText& t : log.texts())
    if (t.text.rfind(start, 0) == 0) return &t;
  return nullptr;
}

// The small widget is one stack in its middle, the timers centred under the header; the medium
// one has its header at the top and the timers with the buttons in the middle of the room under
// it, the total right under the running stretch's timer.
TEST_F(ExtensionDrawingTest, HomeScreenWidgetsStackTheirRowsAsLaidOut) {
  WidgetContent content = WidgetContent::sample();
  content.name = "Read";
  content.start = Date(kPinnedNow - 600);
  content.duration = 600;
  for (WidgetFamily family : {WidgetFamily::SystemSmall, WidgetFamily::SystemMedium}) {
    const bool medium = family == WidgetFamily::SystemMedium;
    ActivitiesWidgetEntryView view(content, WidgetEnvironment{family, ColorScheme::Light});
    ui::CanvasTextLog log;
    Ref<ui::Image> image = drawWidgetEntry(view, ColorScheme::Light, Clock::now(), 1);
    const ui::CanvasText* name = drawnText(log, "Read");
    const ui::CanvasText* running = drawnText(log, "10:00");
    const ui::CanvasText* total = drawnText(log, "20:00");
    ASSERT_TRUE(name && running && total) << medium;
    const double height = widgetEntrySize(view).height;
    EXPECT_EQ(total->room.minY(), running->room.maxY() + 2) << medium;
    EXPECT_EQ(total->alignment, running->alignment) << medium;
    if (!medium) {
      // As much room above the header as below the total.
      EXPECT_NEAR(name->room.minY(), height - total->room.maxY(), 1);
      EXPECT_EQ(running->alignment, ui::TextAlignment::Center);
    } else {
      EXPECT_EQ(name->room.minY(), 16);
      const double under = height - 16 - name->room.maxY();
      const double timersMiddle = (running->room.minY() + total->room.maxY()) / 2;
      EXPECT_NEAR(timersMiddle, name->room.maxY() + under / 2, 1);
      for (const auto& [button, frame] : widgetEntryButtons(view))
        EXPECT_NEAR(frame.midY(), timersMiddle, 1) << button.operation;
    }
  }
}

// The lock screen's card is as tall as its rows, and its pause button reads on it at 3:1 or
// better in the light and the dark scheme; the Dynamic Island's (always dark) pause is light.
TEST_F(ExtensionDrawingTest, TheLiveActivitysPauseButtonReadsOnItsCard) {
  ActivityAttribute::ContentState state{"G-1", "Read", "cat_3", 0x2060C0, Date(kPinnedNow - 60), ""};
  for (ColorScheme scheme : {ColorScheme::Light, ColorScheme::Dark}) {
    const LockScreenLiveActivityView view = LiveActivityWidget().lockScreen(state, scheme);
    Ref<ui::Image> card = drawLockScreenLiveActivity(view, Clock::now());
    ASSERT_TRUE(card);
    const ui::Rect pause = lockScreenLiveActivityButtonFrames(view).front();
    EXPECT_LE(pause.maxY() + 26, kLockScreenLiveActivitySize.height);
    // The card's own colour beside the buttons, and the button's most different pixel.
    const ui::RGBA8 ground = card->pixelAtPoint(pause.minX() - 30, pause.midY());
    auto colour = [](ui::RGBA8 p) {
      return ui::Color::colorWithRed(p.r / 255.0, p.g / 255.0, p.b / 255.0);
    };
    double best = 1;
    const double sc = card->scale();
    for (int y = int(pause.minY() * sc); y < int(pause.maxY() * sc); ++y)
      for (int x = int(pause.minX() * sc); x < int(pause.maxX() * sc); ++x)
        best = std::max(best, ui::Color::contrastRatio(colour(card->pixelAt(x, y)), colour(ground)));
    EXPECT_GE(best, 3.0) << (scheme == ColorScheme::Light ? "light" : "dark");
  }
  const DynamicIslandPresentation island = LiveActivityWidget().dynamicIsland(state);
  ASSERT_FALSE(island.expandedButtons.empty());
  Ref<ui::Image> islandPause = ui::imageNamed(island.expandedButtons.front().image);
  ASSERT_TRUE(islandPause);
  int light = 0, dark = 0;
  for (int y = 0; y < islandPause->pixelHeight(); ++y)
    for (int x = 0; x < islandPause->pixelWidth(); ++x) {
      const ui::RGBA8 p = islandPause->pixelAt(x, y);
      if (p.a > 128) (luminance(p) > 0.8 ? light : dark)++;
    }
  EXPECT_GT(light, 20);
  EXPECT_EQ(dark, 0);
}

TEST_F(ExtensionDrawingTest, TodayWidgetIsSavedAsDrawn) {
  appStartedAgo(newType("Read"), 600);
  Ref<ui::Image> today = saved("dawnpane", "", "screenshot " + dir.path() + "/shot.png\nquit\n");
  ASSERT_TRUE(today);
  EXPECT_GT(today->pixelHeight(), 100);
  // Something besides the platter is drawn: the running activity's row and the type tiles.
  int dark = 0;
  for (int y = 0; y < today->pixelHeight(); y += 2)
    for (int x = 0; x < today->pixelWidth(); x += 2) dark += luminance(today->pixelAt(x, y)) < 0.5;
  EXPECT_GT(dark, 200);
  // The platter leaves a margin above the first row: nothing is drawn against its top edge.
  int top = 0;
  for (int y = 0; y < int(6 * today->scale()); ++y)
    for (int x = 0; x < today->pixelWidth(); ++x) {
      const ui::RGBA8 p = today->pixelAt(x, y);
      top += p.a > 128 && luminance(p) < 0.5;  // outside the rounded corners nothing is drawn
    }
  EXPECT_EQ(top, 0);
  // The widget keeps its 10-point margins at both sides: its row and tiles draw inside them.
  int sides = 0, inside = 0;
  const double sc = today->scale();
  for (int y = int(12 * sc); y < today->pixelHeight() - int(12 * sc); ++y)
    for (int x = 0; x < today->pixelWidth(); ++x) {
      const ui::RGBA8 p = today->pixelAt(x, y);
      if (p.a < 128 || luminance(p) > 0.5) continue;
      const bool margin = x < int(10 * sc) || x >= today->pixelWidth() - int(10 * sc);
      (margin ? sides : inside)++;
    }
  EXPECT_EQ(sides, 0);
  EXPECT_GT(inside, 200);
}

// A timer of ten or a hundred hours stays whole: where it does not fit its widget it shrinks, no
// smaller than the view's minimum; one that fits keeps its size. Names are regular; the medium timer is semibold, drawn in
// the bold face. In the picture the digits' ink ends inside the widget's padding.
TEST_F(ExtensionDrawingTest, HomeScreenWidgetTimersShrinkWholeToFit) {
  struct Case {
    WidgetFamily family;
    double elapsed;
    const char* text;
    double fullSize, smallest;
    bool shrinks;
  };
  const Case cases[] = {
      {WidgetFamily::SystemSmall, 600, "10:00", 34, 34, false},
      {WidgetFamily::SystemSmall, 36005, "10:00:05", 34, 34, false},
      {WidgetFamily::SystemSmall, 360000, "100:00:00", 34, 17, true},
      {WidgetFamily::SystemMedium, 360000, "100:00:00", 44, 26.4, true},
  };
  for (const Case& c : cases) {
    const bool medium = c.family == WidgetFamily::SystemMedium;
    SCOPED_TRACE(c.text + std::string(medium ? " medium" : " small"));
    WidgetContent content = WidgetContent::sample();
    content.name = "Read";
    content.start = Date(kPinnedNow - c.elapsed);
    content.duration = 0;
    ActivitiesWidgetEntryView view(content, WidgetEnvironment{c.family, ColorScheme::Light});
    ui::CanvasTextLog log;
    Ref<ui::Image> image = drawWidgetEntry(view, ColorScheme::Light, Clock::now(), 2);
    const ui::CanvasText* timer = drawnText(log, c.text);
    const ui::CanvasText* name = drawnText(log, "Read");
    ASSERT_TRUE(timer && name);
    EXPECT_EQ(timer->text, c.text);
    EXPECT_EQ(timer->font.pointSize() < c.fullSize, c.shrinks) << timer->font.pointSize();
    EXPECT_GE(timer->font.pointSize(), c.smallest);
    EXPECT_LE(timer->font.widthOfText(timer->text), timer->room.width() + 0.5);
    EXPECT_EQ(timer->font.isBold(), medium);
    EXPECT_FALSE(name->font.isBold());
    EXPECT_DOUBLE_EQ(name->font.pointSize(), medium ? 17 : 20);
    // The rightmost ink in the timer's row: near the end of the text, inside the padding.
    const double textEnd = medium ? timer->room.minX() + timer->room.width() / 2 +
                                        timer->font.widthOfText(timer->text) / 2
                                  : 85 + timer->font.widthOfText(timer->text) / 2;
    int right = 0;
    for (int y = int(timer->room.minY() * 2); y < int(timer->room.maxY() * 2); ++y)
      for (int x = 0; x < int((medium ? timer->room.maxX() + 4 : 170) * 2); ++x)
        if (luminance(image->pixelAt(x, y)) < 0.5 && image->pixelAt(x, y).a > 128)
          right = std::max(right, x);
    EXPECT_NEAR(right / 2.0, textEnd, 4);
    EXPECT_LE(right / 2.0, widgetEntrySize(view).width - 16);
  }
}

// In a right-to-left interface language the widget and the Live Activity lay out from the right:
// the icon and name, the timers and the start line at the right, the buttons at the left.
TEST_F(ExtensionDrawingTest, WidgetsAndTheLiveActivityTurnForRightToLeft) {
  Localization::setLanguage("ar");
  WidgetContent content = WidgetContent::sample();
  content.name = "Read";
  content.start = Date(kPinnedNow - 600);
  ActivitiesWidgetEntryView view(content,
                                 WidgetEnvironment{WidgetFamily::SystemMedium, ColorScheme::Dark});
  ui::CanvasTextLog log;
  drawWidgetEntry(view, ColorScheme::Dark, Clock::now(), 1);
  const ui::CanvasText* timer = drawnText(log, "10:00");
  const ui::CanvasText* name = drawnText(log, "Read");
  ASSERT_TRUE(timer && name);
  EXPECT_DOUBLE_EQ(timer->room.maxX(), 364 - 16);
  EXPECT_DOUBLE_EQ(name->room.maxX(), 364 - 16 - 20 - 5);
  EXPECT_EQ(name->alignment, ui::TextAlignment::Right);
  const auto buttons = widgetEntryButtons(view);
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons.back().first.operation, "pause");  // the outer one is the stop button
  EXPECT_DOUBLE_EQ(buttons.front().second.minX(), 16);
  EXPECT_GT(buttons.back().second.minX(), buttons.front().second.maxX());

  ActivityAttribute::ContentState state{"G-1", "Read", "cat_3", 0x2060C0, Date(kPinnedNow - 60), ""};
  const LockScreenLiveActivityView live = LiveActivityWidget().lockScreen(state, ColorScheme::Light);
  ui::CanvasTextLog liveLog;
  drawLockScreenLiveActivity(live, Clock::now());
  const ui::CanvasText* liveTimer = drawnText(liveLog, "1:00");
  ASSERT_TRUE(liveTimer);
  EXPECT_DOUBLE_EQ(liveTimer->room.maxX(), kLockScreenLiveActivitySize.width - 16);
  EXPECT_EQ(liveTimer->alignment, ui::TextAlignment::Right);
  const std::vector<ui::Rect> frames = lockScreenLiveActivityButtonFrames(live);
  ASSERT_FALSE(frames.empty());
  EXPECT_DOUBLE_EQ(frames.back().minX(), 10);  // stop, at the trailing (left) padding
  Localization::setLanguage("en");
}

// The island's presentations at their own sizes: the compact leading side holds the two-space
// text, the 20-point icon and as much of the name as its room allows; the trailing side the
// timer; the minimal the icon; the expanded one its 50-point buttons beside the camera and the
// name below, shrunk to at most 70 % before it ends.
TEST_F(ExtensionDrawingTest, TheIslandsPresentationsKeepToTheirRoom) {
  ActivityAttribute::ContentState state{
      "G-1", "Entertainment and leisure with friends and family at the weekend", "cat_3", 0x2060C0,
      Date(kPinnedNow - 3600), ""};
  const DynamicIslandPresentation p = LiveActivityWidget().dynamicIsland(state);
  ui::DynamicIsland::Room room{90, 60, 349};
  ui::CanvasTextLog log;
  const ui::DynamicIsland::Presentation shown = liveActivityInIsland(p, room, Clock::now(), nullptr);
  ASSERT_TRUE(shown.compactLeading && shown.compactTrailing && shown.minimal && shown.expanded);
  EXPECT_LE(shown.compactLeading->frame().width(), 90);
  EXPECT_GT(shown.compactLeading->frame().width(), 80);
  EXPECT_LE(shown.compactTrailing->frame().width(), 60);
  EXPECT_EQ(shown.compactTrailing->accessibilityLabel, "1:00:00");
  EXPECT_EQ(shown.minimal->frame().size, (ui::Size{20, 20}));
  EXPECT_DOUBLE_EQ(shown.expanded->frame().width(), 349);
  const ui::CanvasText* compactName = nullptr;
  const ui::CanvasText* bottomName = nullptr;
  for (const ui::CanvasText& t : log.texts())
    if (t.text.rfind("Ent", 0) == 0) (compactName ? bottomName : compactName) = &t;
  ASSERT_TRUE(compactName && bottomName);
  EXPECT_NE(compactName->text, state.typeName);
  EXPECT_DOUBLE_EQ(compactName->room.maxX(), shown.compactLeading->frame().width());
  EXPECT_DOUBLE_EQ(bottomName->font.pointSize(), 17 * 0.7);
  EXPECT_TRUE(bottomName->text.ends_with("\u2026"));
  const std::vector<ui::Rect> frames = expandedIslandButtonFrames(p, 349);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames.back(), ui::Rect(349 - 50, 0, 50, 50));
  EXPECT_EQ(shown.expanded->subviews().size(), 2u);
  // A room too short for any of the name keeps the text and the icon.
  room.compactLeading = 40;
  EXPECT_LE(liveActivityInIsland(p, room, Clock::now(), nullptr).compactLeading->frame().width(), 40);
  // A timer of 1,010 hours is drawn whole, wider than the room: the island makes way for it.
  state.start = Date(kPinnedNow - 1010 * 3600.0);
  ui::CanvasTextLog longLog;
  const ui::DynamicIsland::Presentation long_ =
      liveActivityInIsland(LiveActivityWidget().dynamicIsland(state), room, Clock::now(), nullptr);
  ASSERT_TRUE(long_.compactTrailing);
  EXPECT_GT(long_.compactTrailing->frame().width(), 60);
  const std::vector<ui::CanvasText> drawn = longLog.texts();
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                          [](const ui::CanvasText& t) { return t.text == "1010:00:00"; }));
}

// Through the application on a phone with an island: a running activity, the application sent
// away, shows its compact presentation (the island wider than its pill on both sides, the timer
// white on it); holding the island opens the expanded one over the top of the screen, whose stop
// button stops the activity and ends its Live Activity, and the island rests again.
TEST(IslandDrawingTest, TheApplicationAwayShowsItsActivityInTheIsland) {
  TempDir home, dir;
  const std::string away = dir.path() + "/away.png", held = dir.path() + "/held.png";
  ASSERT_EQ(runZentrel(home.path(), "tap Continue\nquit\n", "", "ZENTREL_SCREEN=393x852").status, 0);
  ZentrelRun run = runZentrel(home.path(),
                              "open zentrel2://start/Work\nbackground\nscreenshot " + away +
                                  "\nhold @196,29\nscreenshot " + held + "\nshow\ntap stop\nshow\nquit\n",
                              "", "ZENTREL_SCREEN=393x852");
  ASSERT_EQ(run.status, 0) << run.out;
  Ref<ui::Image> compact = ui::Image::imageWithContentsOfFile(away, 2);
  Ref<ui::Image> expanded = ui::Image::imageWithContentsOfFile(held, 2);
  ASSERT_TRUE(compact && expanded);
  auto isBlack = [](ui::RGBA8 p) { return p.r < 16 && p.g < 16 && p.b < 16; };
  // The black run through the island's middle, and the white ink in it right of the pill.
  double from = 393, to = 0;
  int whiteRight = 0;
  for (double x = 0; x < 393; x += 0.5) {
    const ui::RGBA8 p = compact->pixelAtPoint(x, 29.5);
    if (isBlack(p)) from = std::min(from, x), to = std::max(to, x);
    for (double y = 20; y < 40 && x > 263; y += 0.5)
      whiteRight += luminance(compact->pixelAtPoint(x, y)) > 0.8 && x < to + 1;
  }
  EXPECT_LT(from, (393 - 126) / 2.0 - 30);
  EXPECT_GT(to, (393 + 126) / 2.0 + 30);
  EXPECT_GT(whiteRight, 20);
  // Expanded: black across the top, over where the status bar's time stood, down to the buttons.
  for (ui::Point at : {ui::Point{20, 29}, ui::Point{373, 40}, ui::Point{196, 100}})
    EXPECT_TRUE(isBlack(expanded->pixelAtPoint(at.x, at.y))) << at.x << "," << at.y;
  const std::string shown = run.after("show");
  EXPECT_NE(shown.find("[pause]"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[stop]"), std::string::npos) << shown;
  const std::string stopped = run.after("show", 2);
  EXPECT_EQ(stopped.find("[stop]"), std::string::npos) << stopped;
  EXPECT_NE(stopped.find("[Home screen]"), std::string::npos) << stopped;
}

}  // namespace

// The extensions save their views as drawn, through the real binaries: the medium home-screen
// widget with its pause and stop buttons, the small one in the dark scheme, the Live Activity
// and the Today widget.
#include "tests/support/TestPaths.h"

#include <cmath>

#include "bridge/ActivityAttribute.h"
#include "extensions/widget/lib/LiveActivityWidget.h"
#include "extensions/widget/lib/WidgetDrawing.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/LayoutCheck.h"
#include "platform/graphics/Image.h"
#include "platform/uikit/ImageNamed.h"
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
  for (const char* name : {"Read", "Entertainment and leisure with friends"}) {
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
      // One row: the name from the left, the start line at the platter's right margin.
      EXPECT_EQ(from->room.minY(), typeName->room.minY()) << name;
      EXPECT_DOUBLE_EQ(from->room.maxX(), kLockScreenLiveActivitySize.width - 16) << name;
      EXPECT_EQ(from->alignment, ui::TextAlignment::Right);
      EXPECT_LE(typeName->room.maxX(), from->room.minX()) << name;
      const bool fits = std::string(name) == "Read";
      EXPECT_EQ(typeName->text == name, fits) << typeName->text;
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
}

}  // namespace

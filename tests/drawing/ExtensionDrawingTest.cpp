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
  // The round buttons at the right: blue pause bars, then the red stop square.
  ui::RGBA8 pause = medium->pixelAtPoint(364 - 16 - 22 - 54 - 4, 76.4);
  ui::RGBA8 stop = medium->pixelAtPoint(364 - 16 - 22, 76.4);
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
  EXPECT_EQ(live->pixelHeight(), 320);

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
}

}  // namespace

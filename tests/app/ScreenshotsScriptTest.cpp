// scripts/screenshots.sh, which makes the README's pictures, run as a person runs it on this
// build's `zentrel` into a folder of its own: it gets through a new installation's first start and
// every screen it shows, and each picture is the screen it names.
#include <filesystem>
#include <string>

#include "platform/graphics/Image.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

class ScreenshotsScriptTest : public ZentrelTest {};

double luminance(ui::RGBA8 p) { return (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) / 255.0; }

TEST_F(ScreenshotsScriptTest, MakesEveryPictureFromANewHome) {
  const std::string out = home() + "/screens";
  BinaryRun run = runShell("ZENTREL_BIN='" + testpaths::binaryDir() + "/app/zentrel' '" +
                           testpaths::sourceDir() + "/scripts/screenshots.sh' '" + out + "' 2>&1");
  ASSERT_EQ(run.status, 0) << run.out;

  for (const char* name :
       {"whats-new", "activities-start", "activities", "history-list", "history-pie", "history-calendar", "types",
        "type-chart", "goals", "goal-details", "report", "settings", "activities-dark",
        "history-pie-dark", "activities-ja", "more-ja"}) {
    Ref<ui::Image> shot = ui::Image::imageWithContentsOfFile(out + "/" + name + ".png", 2);
    ASSERT_TRUE(shot) << name;
    // The default phone, 375 by 667 points.
    EXPECT_EQ(shot->size(), (ui::Size{375, 667})) << name;
  }

  // The dark theme is dark from the navigation bar down to the tab bar (a theme with its own bar
  // colour draws the tab bar in it, also right after it was chosen).
  Ref<ui::Image> dark = ui::Image::imageWithContentsOfFile(out + "/activities-dark.png", 2);
  Ref<ui::Image> light = ui::Image::imageWithContentsOfFile(out + "/activities.png", 2);
  ASSERT_TRUE(dark && light);
  for (double y : {40.0, 600.0, 660.0}) {
    EXPECT_LT(luminance(dark->pixelAtPoint(5, y)), 0.2) << y;
    EXPECT_GT(luminance(light->pixelAtPoint(5, y)), 0.8) << y;
  }
}

}  // namespace

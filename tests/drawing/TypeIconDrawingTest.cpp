// The type icons as a person sees them on the Activities screen of the real binary: each default
// type's artwork is its own shape, filled with the type's colour, and a PNG of the icon's name in
// the resource folder replaces the drawn artwork.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "tests/app/ZentrelRun.h"

namespace fs = std::filesystem;

namespace {

// The pixels of one colour in the content area of a screenshot, cut to their bounding box.
struct Ink {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  std::vector<std::pair<int, int>> points;

  int width() const { return maxX - minX + 1; }
  int height() const { return maxY - minY + 1; }
  // Covered points of the bounding box, row by row.
  std::vector<bool> mask() const {
    std::vector<bool> m(size_t(width()) * height());
    for (auto [x, y] : points) m[size_t(y - minY) * width() + (x - minX)] = true;
    return m;
  }
};

Ink inkOf(const ui::Image& shot, uint32_t rgb) {
  Ink ink;
  const int top = int(64 * shot.scale()), bottom = shot.pixelHeight() - int(49 * shot.scale());
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < shot.pixelWidth(); ++x) {
      ui::RGBA8 p = shot.pixelAt(x, y);
      if (std::abs(p.r - int(rgb >> 16 & 0xFF)) > 8 || std::abs(p.g - int(rgb >> 8 & 0xFF)) > 8 ||
          std::abs(p.b - int(rgb & 0xFF)) > 8)
        continue;
      ink.points.emplace_back(x, y);
      ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
    }
  }
  return ink;
}

// The share of the two shapes, laid over each other at their top left corners, that only one of
// them covers.
double difference(const Ink& a, const Ink& b) {
  const int w = std::max(a.width(), b.width()), h = std::max(a.height(), b.height());
  std::vector<bool> ma = a.mask(), mb = b.mask();
  int either = 0, one = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool inA = x < a.width() && y < a.height() && ma[size_t(y) * a.width() + x];
      bool inB = x < b.width() && y < b.height() && mb[size_t(y) * b.width() + x];
      either += inA || inB;
      one += inA != inB;
    }
  }
  return either ? double(one) / either : 0;
}

// The default types' colours.
constexpr uint32_t kSleep = 0x88697B, kWork = 0xF38725;

Ref<ui::Image> activitiesScreenshot(const std::string& env = "") {
  TempDir home, shots;
  markWhatsNewSeen(home.path());
  const std::string file = shots.path() + "/activities.png";
  ZentrelRun run = runZentrel(home.path(), "show\nscreenshot " + file + "\nquit\n", "", env);
  EXPECT_EQ(run.status, 0) << run.out;
  return ui::Image::imageWithContentsOfFile(file, 2);
}

}  // namespace

TEST(TypeIconDrawingTest, DefaultTypesShowTheirOwnArtworkInTheirColour) {
  Ref<ui::Image> shot = activitiesScreenshot();
  ASSERT_TRUE(shot);
  Ink sleep = inkOf(*shot, kSleep), work = inkOf(*shot, kWork);
  // Each icon is solidly drawn in its type's colour, within an icon's room (30 points at 2x).
  for (const Ink* ink : {&sleep, &work}) {
    EXPECT_GT(ink->points.size(), 300u);
    EXPECT_LE(ink->width(), 60);
    EXPECT_LE(ink->height(), 60);
  }
  // A bed and a briefcase: different outlines and different amounts of ink.
  EXPECT_GT(difference(sleep, work), 0.3);
  EXPECT_NE(sleep.width() * 10 / sleep.height(), work.width() * 10 / work.height());
}

TEST(TypeIconDrawingTest, APngOfTheIconsNameReplacesTheArtwork) {
  // The resources with a plain square PNG for Work's icon.
  TempDir resources;
  fs::copy(testpaths::sourceDir() + "/Resources", resources.path(), fs::copy_options::recursive);
  ui::Canvas square(ui::Size{30, 30}, 2);
  square.setFillColor(ui::Color::blackColor());
  square.fillRect(ui::Rect(5, 5, 20, 20));
  ASSERT_TRUE(square.makeImage()->writePNG(resources.path() + "/Images/cat_36@2x.png"));

  Ref<ui::Image> shot = activitiesScreenshot("ZENTREL_RESOURCES=" + resources.path());
  ASSERT_TRUE(shot);
  Ink work = inkOf(*shot, kWork), sleep = inkOf(*shot, kSleep);
  // Work shows the square, tinted with its colour and filling its box; Sleep keeps its glyph.
  EXPECT_NEAR(work.width(), work.height(), 2);
  EXPECT_GT(double(work.points.size()) / (work.width() * work.height()), 0.95);
  EXPECT_GT(work.width(), 20);
  EXPECT_LT(double(sleep.points.size()) / (sleep.width() * sleep.height()), 0.8);
}

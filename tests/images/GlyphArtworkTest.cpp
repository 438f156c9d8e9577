// Type icons and control images drawn from the icon font: every type icon its own glyph, black on
// transparency so that tinting colours it, drawn only when first shown, with a checked-in PNG
// still winning and the placeholder shape standing in for a glyph the manifest does not list.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/UIImageResizeCategory.h"
#include "platform/graphics/AssetCatalog.h"
#include "platform/graphics/ImageCache.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/IconFont.h"
#include "tests/support/ZentrelTest.h"

namespace fs = std::filesystem;

namespace {

struct Ink {
  int covered = 0;    // pixels with any coverage
  bool black = true;  // every covered pixel is black
  int minX = 1 << 30, maxX = -1;
};

Ink inkOf(const ui::Image& image) {
  Ink ink;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      ui::RGBA8 p = image.pixelAt(x, y);
      if (p.a == 0) continue;
      ++ink.covered;
      ink.black = ink.black && p.r == 0 && p.g == 0 && p.b == 0;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
    }
  }
  return ink;
}

ui::AssetCatalog& catalog() { return ui::AssetCatalog::sharedInstance(); }

}  // namespace

class GlyphArtworkTest : public ZentrelTest {};

TEST_F(GlyphArtworkTest, TheFontOpensOnlyWhenAnIconIsDrawn) {
  Ref<ui::Image> icon = catalog().imageNamed("cat_111", 2);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->pixelWidth(), 60);
  EXPECT_FALSE(ui::iconfont::fontLoaded());
  EXPECT_GT(inkOf(*icon).covered, 0);
  EXPECT_TRUE(ui::iconfont::fontLoaded());
}

TEST_F(GlyphArtworkTest, TintedAndResizedIconsAreDrawnOnlyWhenTheirPixelsAreRead) {
  Ref<ui::Image> icon = imageNamedX("cat_111");
  Ref<ui::Image> tinted = imageNamedX("cat_111", ui::Color::redColor());
  Ref<ui::Image> masked = imageWithColor(icon, ui::Color::blueColor(), icon->scale());
  Ref<ui::Image> small = imageWithSize(tinted, ui::Size{15, 15});
  ASSERT_TRUE(icon && tinted && masked && small);
  EXPECT_EQ(tinted->size(), icon->size());
  EXPECT_EQ(small->size(), (ui::Size{15, 15}));
  // Made, sized and cached, yet nothing drawn: the tint cache writes its file once it is.
  EXPECT_FALSE(ui::iconfont::fontLoaded());
  EXPECT_FALSE(tinted->pixelsReady());
  EXPECT_EQ(tintImageCache().imageForKey("cat_111FF0000"), tinted);
  EXPECT_FALSE(fs::exists(tintImageCache().folder()) && !fs::is_empty(tintImageCache().folder()));

  // Drawn when read: the glyph's shape in the tint's colour, as if tinted after drawing.
  const std::vector<uint32_t> deferred = tinted->pixels();
  EXPECT_TRUE(ui::iconfont::fontLoaded());
  EXPECT_TRUE(fs::exists(tintImageCache().folder() + "/cat_111FF0000.2x.png"));
  EXPECT_EQ(deferred, filledImageFrom(icon, ui::Color::redColor())->pixels());
  EXPECT_EQ(masked->pixels(), imageWithColor(icon, ui::Color::blueColor(), icon->scale())->pixels());
  int red = 0;
  for (int y = 0; y < tinted->pixelHeight(); ++y)
    for (int x = 0; x < tinted->pixelWidth(); ++x) {
      ui::RGBA8 p = tinted->pixelAt(x, y);
      EXPECT_EQ(p.a, icon->pixelAt(x, y).a) << x << "," << y;
      red += p == ui::RGBA8{255, 0, 0, 255};
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(inkOf(*small).covered, 0);
  // An icon already drawn is tinted at once.
  EXPECT_TRUE(filledImageFrom(icon, ui::Color::greenColor())->pixelsReady());
}

TEST_F(GlyphArtworkTest, EveryTypeIconIsItsOwnTintableGlyph) {
  std::map<std::vector<uint32_t>, std::string> seen;
  for (int i = 1; i <= 228; ++i) {
    const std::string name = "cat_" + std::to_string(i);
    Ref<ui::Image> icon = catalog().imageNamed(name, 1);
    ASSERT_TRUE(icon) << name;
    Ink ink = inkOf(*icon);
    // Visible, black (so a tint colours all of it), inside the box with room to spare.
    EXPECT_GT(ink.covered, 20) << name;
    EXPECT_TRUE(ink.black) << name;
    EXPECT_GT(ink.minX, 0) << name;
    EXPECT_LT(ink.maxX, icon->pixelWidth() - 1) << name;
    auto [at, fresh] = seen.emplace(icon->pixels(), name);
    EXPECT_TRUE(fresh) << name << " looks like " << at->second;
  }
}

TEST_F(GlyphArtworkTest, ControlImagesComeFromTheFontAtTheirOwnSize) {
  // Play, pause and stop differ from each other; the two stop images are the same glyph.
  const char* names[] = {"ac_btnPlay_ios7", "ac_btnPause_ios7", "ac_btnStop_ios7", "tb_activities",
                         "tb_goals"};
  std::set<std::vector<uint32_t>> distinct;
  for (const char* name : names) {
    Ref<ui::Image> image = catalog().imageNamed(name, 1);
    ASSERT_TRUE(image) << name;
    EXPECT_TRUE(inkOf(*image).black) << name;
    distinct.insert(image->pixels());
  }
  EXPECT_EQ(distinct.size(), std::size(names));
  EXPECT_EQ(catalog().imageNamed("ac_btnPlay_ios7", 1)->pixelWidth(), 44);
  EXPECT_EQ(catalog().imageNamed("ac_btnStopSingle_wht", 1)->pixels(),
            catalog().imageNamed("ac_btnStop_wht", 1)->pixels());
}

TEST_F(GlyphArtworkTest, APngOfTheSameNameWinsAndUnlistedNamesKeepThePlaceholder) {
  TempDir resources;
  fs::create_directories(fs::path(resources.path()) / "Images");
  std::ofstream(fs::path(resources.path()) / "Images" / "assets.txt") << "cat_{1..3}  30 30 icon\n";
  std::ofstream(fs::path(resources.path()) / "Images" / "glyphs.txt")
      << "# comment\ncat_{1,2}  F46E  run\n";
  ui::Canvas red(ui::Size{30, 30}, 1);
  red.setFillColor(ui::Color::redColor());
  red.fillRect(ui::Rect(0, 0, 30, 30));
  ASSERT_TRUE(red.makeImage()->writePNG(resources.path() + "/Images/cat_2.png"));
  catalog().setResourceDirectory(resources.path());

  Ref<ui::Image> glyph = catalog().imageNamed("cat_1", 1);
  Ref<ui::Image> png = catalog().imageNamed("cat_2", 1);
  Ref<ui::Image> placeholder = catalog().imageNamed("cat_3", 1);
  catalog().setResourceDirectory("");
  ASSERT_TRUE(glyph && png && placeholder);
  EXPECT_EQ(png->pixelAt(15, 15), (ui::RGBA8{255, 0, 0, 255}));
  EXPECT_EQ(glyph->pixels(), ui::iconfont::drawGlyph(0xF46E, ui::Size{30, 30}, 1));
  EXPECT_NE(placeholder->pixels(), glyph->pixels());
  EXPECT_GT(inkOf(*placeholder).covered, 0);
}

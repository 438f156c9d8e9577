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
  const char* names[] = {"ac_btnPlay_ios7", "ac_btnPause_ios7", "ac_btnStop_ios7",
                         "tb_activities_ios7", "tb_goals_ios7"};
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

TEST_F(GlyphArtworkTest, EveryListedNameHasArtworkAndUnknownStylesStayPlaceholders) {
  for (const std::string& name : catalog().names()) {
    const std::string artwork = catalog().artwork(name);
    EXPECT_TRUE(artwork == "glyph" || artwork == "drawn" || artwork == "png")
        << name << " is " << artwork;
  }
  EXPECT_EQ(catalog().artwork("no_such_image"), "missing");

  // A manifest line without colours, or an icon without a glyph, is still a placeholder.
  TempDir resources;
  fs::create_directories(fs::path(resources.path()) / "Images");
  std::ofstream(fs::path(resources.path()) / "Images" / "assets.txt")
      << "plain 30 30 icon\nbare 320 44 bar\nblue 320 44 bar 0000FF\n";
  std::ofstream(fs::path(resources.path()) / "Images" / "glyphs.txt") << "";
  catalog().setResourceDirectory(resources.path());
  EXPECT_EQ(catalog().artwork("plain"), "placeholder");
  EXPECT_EQ(catalog().artwork("bare"), "placeholder");
  EXPECT_EQ(catalog().artwork("blue"), "drawn");
  Ref<ui::Image> blue = catalog().imageNamed("blue", 1);
  catalog().setResourceDirectory("");
  ASSERT_TRUE(blue);
  // A bar is one plain colour from end to end, top to bottom.
  for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {160, 43}})
    EXPECT_EQ(blue->pixelAt(x, y), (ui::RGBA8{0, 0, 255, 255})) << x << "," << y;
}

// What a person sees of each themed image: the glyph that says what the control does, in a colour
// that stands out from the cells of the themes that show it.
TEST_F(GlyphArtworkTest, ThemedControlsAreReadableGlyphs) {
  struct Case {
    const char* name;
    const char* sameGlyphAs;  // another image with the same glyph, or ""
    ui::RGBA8 ink;            // the colour of every covered pixel
  };
  const ui::RGBA8 black{0, 0, 0, 255}, paleBlue{0xCA, 0xDF, 0xEC, 255}, grey{0x8E, 0x8E, 0x93, 255};
  const Case cases[] = {
      // Pause and stop of the dark themes are light on their black and near-black cells.
      {"ac_btnPause_ios7_dark", "ac_btnPause_ios7", paleBlue},
      {"ac_btnStop_ios7_dark", "ac_btnStop_ios7", paleBlue},
      // The History mode switch: a list, a pie and a calendar, on the white bar grey until
      // chosen, then blue; white on the coloured and dark bars.
      {"btnList_ios7_dark", "", grey},
      {"btnChart_ios7_dark", "", grey},
      {"btnCalendar_ios7_dark", "", grey},
      {"btnChartCenter_dark_ios7_h", "btnChart_ios7_dark", {0x05, 0x85, 0xFF, 255}},
      {"btnChart_ios7_h", "btnChart_ios7_dark", {255, 255, 255, 255}},
      // Period arrows and chevrons read on light and dark cells.
      {"disclosureIndicatorBack_ios7", "", grey},
      {"disclosureIndicator_ios7", "", grey},
      // The More rows' icons and the backup buttons, tinted by their cells.
      {"iconSync_ios7", "iconSync", black},
      {"iconGoals_ios7", "", black},
      {"iconBackup_ios7", "", black},
      // The backup screen's buttons show theirs untinted, on light and dark cells.
      {"iconBackup", "iconBackup_ios7", {0x1E, 0x88, 0xE5, 255}},
      {"cm_iconMail", "", {0x1E, 0x88, 0xE5, 255}},
      // The goal bell, the running row's clock, the Live Activity's buttons and the "Go back" tile.
      {"etl_imgBell_ios7", "etl_imgBell", grey},
      {"ac_clocks", "", grey},
      // The untracked-time toggle reads on the light and on the older black theme's cells.
      {"pc_btnUnlogged_wht", "", grey},
      {"pc_btnUnlogged_wht_s", "pc_btnUnlogged_wht", {0x1E, 0x88, 0xE5, 255}},
      // The "_light" pause is the light platter's: dark on it; the plain one is light.
      {"pause_widget", "pause_widget_light", {255, 255, 255, 255}},
      {"pause_widget_light", "", {0x33, 0x33, 0x33, 255}},
      {"stop_widget", "", {0xE5, 0x5A, 0x53, 255}},
      {"ca_iconBack_ios7", "", black},
      // The symbols of the what's-new sheet and the migration notice, in their own colours.
      {"exclamationmark.circle.fill", "", {0xFF, 0x95, 0, 255}},
      {"exclamationmark.triangle.fill", "", {0xFF, 0xCC, 0, 255}},
      {"xmark", "", {255, 255, 255, 255}},
  };
  std::map<std::string, std::string> shapes;  // coverage pattern -> name, for distinctness
  for (const Case& c : cases) {
    Ref<ui::Image> image = catalog().imageNamed(c.name, 2);
    ASSERT_TRUE(image) << c.name;
    std::string coverage;
    int covered = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
      for (int x = 0; x < image->pixelWidth(); ++x) {
        ui::RGBA8 p = image->pixelAt(x, y);
        coverage += char(p.a);
        if (p.a < 255) continue;
        ++covered;
        EXPECT_EQ(p, c.ink) << c.name << " at " << x << "," << y;
        if (p != c.ink) break;
      }
    EXPECT_GT(covered, 10) << c.name;
    if (*c.sameGlyphAs) {
      Ref<ui::Image> other = catalog().imageNamed(c.sameGlyphAs, 2);
      ASSERT_TRUE(other);
      std::string otherCoverage;
      for (int y = 0; y < other->pixelHeight(); ++y)
        for (int x = 0; x < other->pixelWidth(); ++x) otherCoverage += char(other->pixelAt(x, y).a);
      EXPECT_EQ(coverage, otherCoverage) << c.name;
    } else {
      auto [at, fresh] = shapes.emplace(coverage, c.name);
      EXPECT_TRUE(fresh) << c.name << " looks like " << at->second;
    }
  }
}

TEST_F(GlyphArtworkTest, IconPacksShipTwelveDistinctGlyphsEach) {
  std::set<std::vector<uint32_t>> seen;
  for (const char* pack : {"flat", "swift", "outline"}) {
    std::set<uint32_t> inks;  // 0xRRGGBB of the fully covered pixels
    for (int i = 1; i <= 12; ++i) {
      const std::string name = std::string(pack) + "_" + std::to_string(i);
      EXPECT_EQ(catalog().artwork(name), "glyph") << name;
      Ref<ui::Image> icon = catalog().imageNamed(name, 2);
      ASSERT_TRUE(icon) << name;
      EXPECT_TRUE(seen.insert(icon->pixels()).second) << name << " repeats another pack icon";
      for (int y = 0; y < icon->pixelHeight(); ++y)
        for (int x = 0; x < icon->pixelWidth(); ++x)
          if (ui::RGBA8 p = icon->pixelAt(x, y); p.a == 255)
            inks.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    }
    // Flat and Swift keep their own colours on the watch; Outline is black and tinted.
    if (std::string(pack) == "outline") {
      EXPECT_EQ(inks, (std::set<uint32_t>{0}));
    } else {
      EXPECT_EQ(inks.count(0), 0u) << pack;
    }
  }
}

TEST_F(GlyphArtworkTest, BadgesCoversAndDividersAreDrawnAtTheirOwnSize) {
  // The running row's divider is a thin upright line, not a line across the row.
  Ref<ui::Image> divider = catalog().imageNamed("ac_delimiterDescending_ios7", 1);
  ASSERT_TRUE(divider);
  EXPECT_EQ(divider->size(), (ui::Size{2, 31}));
  EXPECT_EQ(divider->pixelAt(1, 15).a, 255);

  // A count badge is a quarter disc in the top right corner that its theme's digits read on:
  // white digits on the older themes' blue, the flat themes' grey ones on white inside a rim.
  Ref<ui::Image> badge = catalog().imageNamed("ca_cellGroupCountCorner_wht", 1);
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->pixelAt(18, 1), (ui::RGBA8{0x24, 0x5C, 0x95, 255}));
  EXPECT_EQ(badge->pixelAt(1, 18).a, 0);
  Ref<ui::Image> flat = catalog().imageNamed("ca_cellGroupCountCorner_ios7", 1);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->pixelAt(14, 4), (ui::RGBA8{0xFF, 0xFF, 0xFF, 255}));
  EXPECT_LT(flat->pixelAt(0, 0).r, 0xE0) << "the rim where the quarter disc meets the row";
  EXPECT_EQ(flat->pixelAt(1, 18).a, 0);

  // The colour cover leaves the colour under it seen: only its rim is drawn.
  Ref<ui::Image> cover = catalog().imageNamed("ca_colorCover", 1);
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->pixelAt(15, 15).a, 0);
  EXPECT_GT(cover->pixelAt(15, 0).a, 0);

  // The pie chart's details button: a grey disc with a white glyph above the label's place.
  Ref<ui::Image> details = catalog().imageNamed("pc_btnDetails_wht", 1);
  ASSERT_TRUE(details);
  EXPECT_EQ(details->size(), (ui::Size{55, 55}));
  EXPECT_EQ(details->pixelAt(27, 48), (ui::RGBA8{0x6D, 0x6D, 0x72, 255}));
  EXPECT_EQ(details->pixelAt(1, 1).a, 0);

  // An older theme's add button carries its plus in the bar's item colour.
  Ref<ui::Image> add = catalog().imageNamed("cm_btnAdd_wht", 2);
  ASSERT_TRUE(add);
  int plus = 0;
  for (int x = 0; x < add->pixelWidth(); ++x) plus += add->pixelAt(x, 30) == ui::RGBA8{0x60, 0x60, 0x60, 255};
  EXPECT_GT(plus, 20);
  EXPECT_EQ(add->pixelAt(10, 10), (ui::RGBA8{255, 255, 255, 255}));
}

/*
 * Checks how widget icons are tinted and how an icon reference is turned into a picture. One small
 * drawn image serves both tests: it is tinted directly, and later written to the custom image
 * folder so that the manager can find it by its guid. Colours are read back from single pixels,
 * with coordinates multiplied by the image's scale.
 */
#include <filesystem>

#include "bridge/UIImageWidgetExtension.h"
#include "platform/graphics/Canvas.h"
#include "tests/bridge/BridgeTestSupport.h"

namespace {

class WidgetIconTest : public BridgeTest {};

// A 10x10 icon: a multicoloured opaque square in the middle, transparent around it.
Ref<ui::Image> sampleIcon() {
  // The two stripes cover x 2 to 5 and 5 to 8, leaving a transparent border of 2 on each side.
  ui::Canvas canvas(ui::Size{10, 10}, 1.0);
  canvas.setFillColor(ui::Color::colorWithRed(0.2, 0.9, 0.1));
  canvas.fillRect(ui::Rect(2, 2, 3, 6));
  canvas.setFillColor(ui::Color::colorWithRed(0.0, 0.1, 0.8));
  canvas.fillRect(ui::Rect(5, 2, 3, 6));
  return canvas.makeImage();
}

TEST_F(WidgetIconTest, TintPaintsAFlatOpaqueSilhouette) {
  auto icon = sampleIcon();
  // Without a colour the very same image object comes back, not a copy.
  EXPECT_EQ(extensionImageWithColor(icon, std::nullopt), icon);

  struct Case {
    const char* name;
    ui::Color color;
    uint8_t r, g, b;
  };
  // White 0.5 gives 127.5, rounded to 128. The tint's own alpha of 0.3 must not show, as the
  // painted pixels are expected to be fully opaque.
  const Case cases[] = {{"red", colorFromInt(0xFF0000), 255, 0, 0},
                        {"grey", ui::Color::colorWithWhite(0.5, 0.3), 128, 128, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tinted = extensionImageWithColor(icon, c.color);
    const double s = tinted->scale();
    // One sample lies in each stripe, so two different source colours have to end up as the same
    // tint.
    for (double x : {3.0, 6.0}) {
      const auto px = tinted->pixelAt(static_cast<int>(x * s), static_cast<int>(4 * s));
      EXPECT_EQ(px.a, 255);
      EXPECT_NEAR(px.r, c.r, 1);
      EXPECT_NEAR(px.g, c.g, 1);
      EXPECT_NEAR(px.b, c.b, 1);
    }
    EXPECT_EQ(tinted->pixelAt(0, 0).a, 0);  // transparent stays transparent
  }
}

TEST_F(WidgetIconTest, IconReferencesResolveToResourcesOrCustomFiles) {
  EXPECT_EQ(WidgetManager::iconName(std::nullopt), "cat_1.png");
  EXPECT_EQ(WidgetManager::iconName(""), "cat_1.png");
  EXPECT_EQ(WidgetManager::iconName("cat_48"), "cat_48.png");
  EXPECT_EQ(WidgetManager::iconName("cat_48.png"), "cat_48.png");

  WidgetManager m = manager();
  EXPECT_TRUE(m.imageForGuid("cat_48", 0x00FF00));
  EXPECT_TRUE(m.imageForGuid("no_such_icon", 0x00FF00));  // falls back to cat_1

  const std::string guid = "0F8FAD5B-D9CB-469F-A165-70867728950E";
  // No file (the icon was deleted): the question mark.
  auto missing = m.imageForGuid(guid, 0xFF0000);
  ASSERT_TRUE(missing);
  std::filesystem::create_directories(WidgetManager::customImagesPath());
  // The same guid was looked up just before without a file, so the next lookup must notice the new
  // file and not repeat the earlier answer.
  ASSERT_TRUE(sampleIcon()->writePNG(WidgetManager::pathForCustomImageGuid(guid + ".png")));
  auto custom = m.imageForGuid(guid, 0xFF0000);
  ASSERT_TRUE(custom);
  EXPECT_EQ(
      custom->pixelAt(static_cast<int>(3 * custom->scale()), static_cast<int>(4 * custom->scale()))
          .r,
      255);

  // A reference that would leave the folder is never used as a path.
  EXPECT_EQ(WidgetManager::pathForCustomImageGuid("../../database.sqlite"), "");
  EXPECT_TRUE(m.imageForGuid("../../../../some/where/far/away/icon", 0xFF0000));
}

}  // namespace

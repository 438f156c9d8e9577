// Colours as integers and names, tinted named images through the persistent cache, rendering
// views into images, fitting labels, GUID names and the rounded gradient view.
#include <filesystem>
#include <limits>

#include "Classes/UI/Common/NSStringValidateGuid.h"
#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/UIImageResizeCategory.h"
#include "Classes/UI/Common/UILabelAutoFit.h"
#include "Classes/UI/Common/UIViewImageRepresentation.h"
#include "Classes/UI/Common/UIViewResizable.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/DeferredImage.h"
#include "platform/graphics/ImageCache.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/TickingImageView.h"
#include "tests/support/ZentrelTest.h"

using namespace ui;

namespace {

class CommonViewsTest : public ZentrelTest {};

TEST_F(CommonViewsTest, ColoursFromAndToIntegers) {
  Color c = colorWithRGB(0x2C9FFF);
  EXPECT_DOUBLE_EQ(c.component(0), double(44.0f / 255.0f));
  EXPECT_DOUBLE_EQ(c.component(1), double(159.0f / 255.0f));
  EXPECT_DOUBLE_EQ(c.component(2), 1.0);
  EXPECT_DOUBLE_EQ(c.alpha(), 1.0);
  EXPECT_EQ(getRGB(c), 0x2C9FFFu);
  EXPECT_EQ(getRGBA(colorWithRGBA(0x2C9FFF80)) & 0xFF, 0x80u);
  // A stray bit above the colour does not turn into red.
  EXPECT_EQ(getRGB(colorWithRGB(0x1002C9FFFull)), 0x2C9FFFu);
  // Premultiplied: half-transparent white reads as grey.
  EXPECT_EQ(getRGBA(Color::colorWithWhite(1, 0.5)), 0x80808080u);
  double comps[3];
  getRGBComponents(colorWithRGB(0xFF0000), comps);
  EXPECT_EQ(comps[0], 1.0);
  EXPECT_EQ(comps[1], 0.0);
}

TEST_F(CommonViewsTest, HexNamesAndComponents) {
  EXPECT_EQ(hexString(Color::colorWithWhite(0.5)), "7F7F7F");
  EXPECT_EQ(hexString(Color::whiteColor()), "FFFFFF");
  EXPECT_EQ(hexString(Color::colorWithRed(-0.2, 1.5, 0.5)), "00FF7F");
  EXPECT_EQ(hexString(colorWithRGB(0x2C9FFF)), "2C9FFF");
  EXPECT_DOUBLE_EQ(redValue(Color::colorWithWhite(0.25)), 0.25);
  EXPECT_DOUBLE_EQ(blueValue(Color::colorWithWhite(0.25)), 0.25);
  EXPECT_DOUBLE_EQ(greenValue(Color::colorWithRed(0.1, 0.2, 0.3)), 0.2);
}

TEST_F(CommonViewsTest, LighterOrDarkerByBrightness) {
  struct Case {
    double in, out;
  } cases[] = {{0.39, 0.9}, {0.4, 0.12}, {0.9, 0.27}, {0.95, 0.3}};
  for (const Case& c : cases) {
    auto out = lighterOrDarkerColor(Color::colorWithHue(0.5, 0.5, c.in));
    ASSERT_TRUE(out);
    HSBA h;
    out->getHue(&h);
    EXPECT_NEAR(h.brightness, c.out, 1e-9) << c.in;
    EXPECT_NEAR(h.hue, 0.5, 1e-9);
  }
  auto pattern = Color::colorWithPatternImage(nullptr);
  EXPECT_FALSE(lighterOrDarkerColor(pattern));
  EXPECT_FALSE(lessSaturated(pattern));
  EXPECT_FALSE(colorIntersectingWithColor(pattern, Color::whiteColor()));
  auto mixed = colorIntersectingWithColor(Color::colorWithRed(1, 0, 0, 0.25), Color::blueColor());
  ASSERT_TRUE(mixed);
  EXPECT_DOUBLE_EQ(mixed->component(0), 0.25);
  EXPECT_DOUBLE_EQ(mixed->component(2), 0.75);
  EXPECT_DOUBLE_EQ(mixed->alpha(), 1.0);
}

TEST_F(CommonViewsTest, TintingFillsTheShapeWithTheColour) {
  Ref<Image> icon = imageNamedX("cat_5");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->nameX(), "cat_5");
  EXPECT_FALSE(imageNamedX("no_such_image"));
  EXPECT_FALSE(imageNamedX("no_such_image", Color::redColor()));

  Ref<Image> red = changeColor(icon, colorWithRGB(0xFF0000));
  ASSERT_TRUE(red);
  EXPECT_EQ(red->size(), icon->size());
  // Where the icon is opaque the tint is pure red; where it is clear the tint stays clear.
  int w = red->pixelWidth(), h = red->pixelHeight();
  bool sawOpaque = false, sawClear = false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      RGBA8 src = icon->pixelAt(x, y), out = red->pixelAt(x, y);
      EXPECT_EQ(out.a, src.a);
      if (src.a == 255) {
        sawOpaque = true;
        EXPECT_EQ(out, (RGBA8{255, 0, 0, 255}));
      }
      if (src.a == 0) sawClear = true;
    }
  }
  EXPECT_TRUE(sawOpaque);
  EXPECT_TRUE(sawClear);

  // The mask form ignores the colour's alpha.
  Ref<Image> masked = imageWithColor(icon, Color::colorWithRed(0, 0, 1, 0.2), 1);
  EXPECT_EQ(masked->scale(), 1);
  EXPECT_EQ(masked->pixelAtPoint(15, 5), (RGBA8{0, 0, 255, 255}));
  EXPECT_EQ(masked->pixelAtPoint(0, 0).a, 0);
  EXPECT_EQ(imageWithColor(icon, std::nullopt, 2), icon);
}

TEST_F(CommonViewsTest, TintCachePersistsUnderNameAndColour) {
  EXPECT_EQ(imageNamedX("cat_5", std::nullopt), imageNamedX("cat_5"));
  Ref<Image> first = imageNamedX("cat_5", colorWithRGB(0x00FF00));
  ASSERT_TRUE(first);
  std::string folder = tintImageCache().folder();
  // The icon is drawn from its font when first shown: its tinted file is written then.
  EXPECT_FALSE(std::filesystem::exists(folder + "/cat_500FF00.2x.png"));
  first->pixels();
  EXPECT_TRUE(std::filesystem::exists(folder + "/cat_500FF00.2x.png"));
  EXPECT_EQ(imageNamedX("cat_5", colorWithRGB(0x00FF00)), first);

  // A new launch reads the tinted image back from disk; it carries no name.
  tintImageCache().clearMemory();
  Ref<Image> again = imageNamedX("cat_5", colorWithRGB(0x00FF00));
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->pixels(), first->pixels());
  EXPECT_TRUE(again->nameX().empty());
  // An image without a name is tinted anew every time.
  EXPECT_NE(changeColor(again, Color::blueColor()), changeColor(again, Color::blueColor()));
}

TEST_F(CommonViewsTest, CacheKeysNeverLeaveTheFolder) {
  EXPECT_EQ(ImageCache::fileNameForKey("../x/y"), "%2E%2E%2Fx%2Fy");
  ImageCache cache("probe");
  auto img = std::make_shared<Image>(1, 1, 1, std::vector<uint32_t>{0xFF000000});
  cache.setImage(img, "../escape");
  EXPECT_TRUE(std::filesystem::exists(cache.folder() + "/%2E%2E%2Fescape.1x.png"));
}

TEST_F(CommonViewsTest, ImagesDrawnLaterAreWrittenWhenDrawnUnlessReplacedOrRemoved) {
  ImageCache cache("later");
  auto later = [](uint32_t pixel) {
    return deferredImage(1, 1, 1, [pixel] { return std::vector<uint32_t>{pixel}; });
  };
  const std::string file = cache.folder() + "/k.1x.png";
  Ref<Image> drawn = later(0xFF0000FF), replaced = later(0xFFFF0000), removed = later(0xFF00FF00);

  cache.setImage(drawn, "k");
  EXPECT_FALSE(std::filesystem::exists(file));
  drawn->pixels();
  ASSERT_TRUE(std::filesystem::exists(file));

  // Set again before it is drawn: the newer image's file stays.
  cache.setImage(replaced, "k");
  cache.setImage(std::make_shared<Image>(1, 1, 1, std::vector<uint32_t>{0xFF000000}), "k");
  replaced->pixels();
  EXPECT_EQ(Image::imageWithContentsOfFile(file)->pixelAt(0, 0), (RGBA8{0, 0, 0, 255}));

  // Removed before it is drawn: no file comes back.
  cache.setImage(removed, "k");
  cache.removeImageForKey("k");
  removed->pixels();
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(CommonViewsTest, RedrawingAndGrowingImages) {
  Ref<Image> icon = imageNamedX("cat_5");
  Ref<Image> big = imageWithSize(icon, Size{60, 60});
  EXPECT_EQ(big->size(), (Size{60, 60}));
  // Stretched, not padded: the icon's centre lands on the new centre, the corners stay clear.
  EXPECT_EQ(big->pixelAtPoint(30, 10).a, icon->pixelAtPoint(15, 5).a);
  Ref<Image> grown = imageWithInsets(Rect(2, 3, 4, 5), icon);
  EXPECT_EQ(grown->size(), (Size{36, 38}));
}

TEST_F(CommonViewsTest, RoundedCellBackgroundRendersClearCornersAndColouredFill) {
  ResizableViewTheme theme;
  theme.cellBackgroundGradientFromColor = colorWithRGB(0x3366CC);
  theme.cellBackgroundGradientToColor = colorWithRGB(0x3366CC);
  theme.activityButtonsCornerColor = colorWithRGB(0x00FF00);
  UIViewResizable::setThemeSource([theme] { return theme; });
  auto view = UIViewResizable::roundedViewWithRect(Rect(0, 0, 100, 40));
  Ref<Image> img = imageRepresentation(*view);
  UIViewResizable::setThemeSource(nullptr);
  EXPECT_EQ(img->pixelWidth(), 200);
  EXPECT_EQ(img->pixelAt(0, 0).a, 0);                                    // rounded corner
  EXPECT_EQ(img->pixelAtPoint(50, 20), (RGBA8{0x33, 0x66, 0xCC, 255}));  // the fill
  EXPECT_EQ(img->pixelAtPoint(50, 0.2), (RGBA8{0, 255, 0, 255}));        // the border
  EXPECT_FALSE(view->borderLayer);  // only roundCorners keeps the layers
  view->roundCorners();
  EXPECT_TRUE(view->borderLayer && view->mask && view->gradient);
}

TEST_F(CommonViewsTest, ImageInsetsMoveTheButtonsImage) {
  // A title menu's arrow is pushed right of its title by a left inset; the image moves by half
  // the inset, as it stays centred in what the inset leaves.
  auto red = std::make_shared<Image>(10, 10, 1, std::vector<uint32_t>(100, 0xFFFF0000));
  for (const auto& [insets, centreX] : {std::pair{EdgeInsets{}, 100.0},
                                        std::pair{EdgeInsets{0, 80, 0, 0}, 140.0}}) {
    auto button = std::make_shared<Button>(ButtonType::Custom);
    button->setFrame(Rect(0, 0, 200, 40));
    button->setImage(red, ControlState::Normal);
    button->imageEdgeInsets = insets;
    Ref<Image> drawn = imageRepresentation(*button);
    EXPECT_EQ(drawn->pixelAtPoint(centreX, 20), (RGBA8{255, 0, 0, 255})) << centreX;
    EXPECT_EQ(drawn->pixelAtPoint(centreX == 100 ? 140 : 100, 20).a, 0) << centreX;
  }
}

TEST_F(CommonViewsTest, HeaderViewFollowsTheTableBackground) {
  EXPECT_EQ(UIViewResizable::headerViewWithFrame(Rect(0, 0, 320, 22))->backgroundColor,
            Color::clearColor());
  UIViewResizable::setThemeSource([] {
    ResizableViewTheme t;
    t.tableBackgroundIsMonotone = true;
    t.tableBackgroundColor = colorWithRGB(0x123456);
    return t;
  });
  EXPECT_EQ(UIViewResizable::headerViewWithFrame(Rect(0, 0, 320, 22))->backgroundColor,
            colorWithRGB(0x123456));
  UIViewResizable::setThemeSource(nullptr);
}

TEST_F(CommonViewsTest, LabelsFitTheirText) {
  Label label(Rect(100, 10, 200, 20));
  label.font = Font::systemFontOfSize(10);
  label.text = "abcd";
  const double w = label.font.widthOfText("abcd");
  resizeToFitWithAlignment(label, 2);
  EXPECT_EQ(label.frame(), Rect(300 - w, 10, w, 20));
  label.setFrame(Rect(100, 10, 200, 20));
  resizeToFitWithAlignment(label, 0);
  EXPECT_EQ(label.frame(), Rect(100, 10, w, 20));
}

TEST_F(CommonViewsTest, GuidNames) {
  const std::string g = "01234567-89ab-cdef-0123-456789ABCDEF";
  EXPECT_TRUE(isGuid(g));
  EXPECT_TRUE(isGuid("{" + g + "}"));
  EXPECT_TRUE(isGuid("{" + g));
  EXPECT_TRUE(isGuid(g + "}"));
  EXPECT_FALSE(isGuid("0123456789abcdef0123456789ABCDEF"));
  EXPECT_FALSE(isGuid(""));
  EXPECT_FALSE(isGuid("0123456789abcdef012"));
  EXPECT_FALSE(isGuid(g + ".png"));
}

// A running timer's seconds turn at its start's fraction of a second, so a picture drawn at each
// wall-clock second could show one value for nearly two seconds: the view counts in its own
// phase and says when what was drawn turns next.
TEST_F(CommonViewsTest, ATickingPictureTurnsAtItsStartsFractionOfASecond) {
  const Date start(kPinnedNow + 0.6);
  TickingImageView timer(nullptr,
                         [start](Date now) {
                           return std::to_string((long long)now.timeIntervalSinceDate(start));
                         },
                         TickingImageView::phaseOf(start));
  Canvas canvas(Size{10, 10}, 1, true);
  struct Step {
    double at;  // seconds after the pinned time
    const char* shows;
    double nextChange;
  };
  for (const Step& step : {Step{1.7, "1", 2.6}, Step{2.0, "1", 2.6}, Step{2.59, "1", 2.6},
                           Step{2.61, "2", 3.6}, Step{3.5, "2", 3.6}}) {
    Clock::pin(Date(kPinnedNow + step.at));
    TickingImageView::forgetNextChange();
    timer.drawRect(canvas, Rect(0, 0, 10, 10));
    EXPECT_EQ(timer.accessibilityLabel, step.shows) << step.at;
    EXPECT_NEAR(TickingImageView::nextChange(), kPinnedNow + step.nextChange, 1e-6) << step.at;
  }
  TickingImageView::forgetNextChange();
  EXPECT_EQ(TickingImageView::nextChange(), std::numeric_limits<double>::infinity());
}

}  // namespace

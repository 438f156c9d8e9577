// Images, labels and bar looks drawn from the current theme, probed pixel by pixel (the main
// screen's scale is 2, so a point is two pixels).
#include "Classes/UI/Common/UIColorExtension.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/NavigationController.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/Window.h"
#include "tests/support/ZentrelTest.h"
#include "theme/ApplicationTheme.h"
#include "theme/UIImageApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"
#include "theme/UINavigationBarExtension.h"

using ui::Color;
using ui::Rect;

namespace {

// Makes a named theme current, asks the drawing functions for an image, label or bar style, and
// reads single points back to compare colour and alpha. The current theme is shared state: drawing
// code picks it up without being handed it, so tests that depend on a theme call use() before they
// draw. Expected colours are either literals or fields of the theme object that use() returns. The
// navigation bar test also changes the main screen and the key window, because the bar look
// depends on the device shape.
class ThemedDrawingTest : public ZentrelTest {
 protected:
  // The colour of a point as 0xRRGGBB (straight, not premultiplied) and its alpha.
  static uint32_t rgbAt(const Ref<ui::Image>& image, double x, double y) {
    ui::RGBA8 p = image->pixelAtPoint(x, y);
    // Red goes to bits 16-23, green to 8-15 and blue to 0-7, so 0x12, 0x34, 0x56 gives 0x123456.
    // Alpha is dropped, which is why checks for an empty point go through alphaAt instead.
    return uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
  }
  static int alphaAt(const Ref<ui::Image>& image, double x, double y) {
    return image->pixelAtPoint(x, y).a;
  }
  // The returned object is the live theme, not a snapshot: changing its fields afterwards changes
  // what the drawing functions produce, and the badge test relies on this.
  static Ref<ApplicationTheme> use(const std::string& name) {
    ApplicationTheme::changeTheme(name);
    return ApplicationTheme::currentTheme();
  }
};

TEST_F(ThemedDrawingTest, LogButtonImagesAreAlwaysEmpty) {
  // The returned reference itself tests false, so callers get no image at all rather than a blank
  // one.
  EXPECT_FALSE(imageLogBtnForCellPosition(0));
  EXPECT_FALSE(imageLogBtnForCellPosition(0, 52, 6));
}

TEST_F(ThemedDrawingTest, RectangleStylesLeaveTheSharedEdgeToTheOutline) {
  const Color fill = colorWithRGB(0x00FF00), stroke = colorWithRGB(0xFF0000);
  const Rect rect(0, 0, 6, 6);
  // Each row says who owns the right column and the bottom row: green means the fill covers that
  // edge, red means the outline shows there. Style 1 gives up the right edge, 2 the bottom edge
  // and 3 both.
  struct Row {
    int style;
    uint32_t rightColumn, bottomRow, middle;
  };
  const Row rows[] = {
      {0, 0x00FF00, 0x00FF00, 0x00FF00},
      {1, 0xFF0000, 0x00FF00, 0x00FF00},
      {2, 0x00FF00, 0xFF0000, 0x00FF00},
      {3, 0xFF0000, 0xFF0000, 0x00FF00},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.style);
    Ref<ui::Image> image = imageRectangle(rect, row.style, fill, stroke);
    ASSERT_EQ(image->size(), (ui::Size{6, 6}));
    // Six points are twelve pixels, and 5.75 * 2 = 11.5 lands in pixel 11, the last one. A probe
    // at 5.25 would read the pixel beside it.
    EXPECT_EQ(rgbAt(image, 5.75, 3), row.rightColumn);
    EXPECT_EQ(rgbAt(image, 3, 5.75), row.bottomRow);
    EXPECT_EQ(rgbAt(image, 3, 3), row.middle);
    EXPECT_EQ(rgbAt(image, 0.25, 3), 0xFF0000u) << "the left outline shows in every style";
  }
}

TEST_F(ThemedDrawingTest, SeparatorLineFillsOnlyTheTopHalfPoint) {
  // The origin of 40,40 must not shift the drawing: the image takes only the size of the
  // rectangle, and the line still starts at its own top edge.
  Ref<ui::Image> line = imageRectangle(Rect(40, 40, 20, 10), colorWithRGB(0x123456));
  ASSERT_EQ(line->size(), (ui::Size{20, 10}));
  EXPECT_EQ(rgbAt(line, 10, 0.25), 0x123456u);
  EXPECT_EQ(alphaAt(line, 10, 0.25), 255);
  // 0.25 lies in pixel row 0 and 0.75 in pixel row 1, so these two probes pin the line to exactly
  // one pixel.
  EXPECT_EQ(alphaAt(line, 10, 0.75), 0);
  EXPECT_EQ(alphaAt(line, 10, 9), 0);
}

TEST_F(ThemedDrawingTest, HourButtonsUseTheSelectedFillOnlyWhenExactlySelected) {
  use("Dark iOS 7");
  Ref<ui::Image> selected = notificationButtonImage(3, kControlStateSelected);
  // The selected fill is chosen by equality with kControlStateSelected. State 5 is a different
  // value and gets the same 0x333A3E as the normal state.
  Ref<ui::Image> highlighted = notificationButtonImage(3, 5);
  Ref<ui::Image> normal = notificationButtonImage(0, kControlStateNormal);
  EXPECT_EQ(rgbAt(selected, 3, 3), 0xCADFECu);
  EXPECT_EQ(rgbAt(highlighted, 3, 3), 0x333A3Eu);
  EXPECT_EQ(rgbAt(normal, 3, 3), 0x333A3Eu);
  EXPECT_EQ(rgbAt(normal, 0.25, 3), 0x222526u);
  // The three-point caps keep the edge from being stretched when the image is resized to a button.
  EXPECT_EQ(selected->capInsets().left, 3);
  EXPECT_EQ(selected->capInsets().top, 3);
}

TEST_F(ThemedDrawingTest, SingleCellHasABorderInsideItsRoundedCorners) {
  Ref<ApplicationTheme> theme = use("White");
  Ref<ui::Image> cell = imageCellBkGndWithRect(Rect(0, 0, 100, 44), CellPositionSingle, true, 6,
                                               false, theme->cellBackgroundGradientFromColor,
                                               theme->cellBackgroundGradientToColor);
  ASSERT_EQ(cell->size(), (ui::Size{100, 44}));
  EXPECT_EQ(rgbAt(cell, 50, 22), 0xFAFAFAu);
  // Each probe sits half a point in from the middle of one side, away from the corners, so it can
  // meet only the straight part of the border.
  for (auto [x, y] : {std::pair{0.5, 22.0}, {99.5, 22.0}, {50.0, 0.5}, {50.0, 43.5}}) {
    EXPECT_EQ(rgbAt(cell, x, y), 0xCCCCCCu) << x << "," << y;
    EXPECT_EQ(alphaAt(cell, x, y), 255);
  }
  EXPECT_EQ(rgbAt(cell, 50, 1.5), 0xFAFAFAu) << "one point of border, not two";
  // With a radius of 6 the corner's centre is at 6,6. This point is 5.75 away on both axes, about
  // 8.1 in a straight line, so it falls outside the arc.
  EXPECT_EQ(alphaAt(cell, 0.25, 0.25), 0) << "rounded corner";
  EXPECT_EQ(alphaAt(cell, 99.75, 43.75), 0);
}

TEST_F(ThemedDrawingTest, MiddleCellHasSideBordersAndItsTwoLines) {
  Ref<ApplicationTheme> theme = use("Default");
  const Color from = colorWithRGB(0xEFEEEE), to = colorWithRGB(0xE4E4E9);
  Ref<ui::Image> cell =
      imageCellBkGndWithRect(Rect(0, 0, 100, 44), CellPositionMiddle, true, 6, false, from, to);
  const uint32_t border = getRGB(*theme->cellBorderColor);
  EXPECT_EQ(rgbAt(cell, 0.5, 22), border);
  EXPECT_EQ(rgbAt(cell, 99.5, 22), border);
  EXPECT_EQ(alphaAt(cell, 0.25, 0.25), 255) << "no rounded corner";
  // The dark line takes the last point row; the open bottom has no border.
  EXPECT_EQ(rgbAt(cell, 50, 43.5), getRGB(*theme->cellDarkLineColor));
  // The side border and the dark line meet here and the border wins, so it has to be painted after
  // the line or the line has to stop short of it.
  EXPECT_EQ(rgbAt(cell, 0.5, 43.5), border);
  EXPECT_EQ(rgbAt(cell, 50, 0.5), getRGB(*theme->cellLightLineColor)) << "light line on top";
  // One point above the dark line there is still no border colour, which rules out a closing edge
  // hidden just over the line.
  EXPECT_NE(rgbAt(cell, 50, 42.5), border);
  EXPECT_NE(rgbAt(cell, 50, 22), border);
}

TEST_F(ThemedDrawingTest, SelectedBottomCellUsesTheSelectionColourWithTheGivenAlphas) {
  Ref<ApplicationTheme> theme = use("iPhone Black");
  // The last byte is the alpha, so both ends are half transparent (0x80 = 128). Only that alpha
  // should survive selection; the red and blue are replaced.
  const Color from = colorWithRGBA(0xFF000080), to = colorWithRGBA(0x0000FF80);
  Ref<ui::Image> cell =
      imageCellBkGndWithRect(Rect(0, 0, 100, 44), CellPositionBottom, true, 6, true, from, to);
  EXPECT_EQ(rgbAt(cell, 50, 0.5), 0x555555u) << "top line in the selection colour";
  EXPECT_EQ(alphaAt(cell, 50, 0.5), 255);
  ui::RGBA8 middle = cell->pixelAtPoint(50, 20);
  // The tolerance of 2 leaves room for rounding in a half-transparent colour. Red and blue both
  // rest at 0x55, where a gradient from red to blue would set them apart.
  EXPECT_NEAR(middle.a, 128, 2);
  EXPECT_NEAR(middle.r, 0x55, 2);
  EXPECT_NEAR(middle.b, 0x55, 2);
  EXPECT_EQ(alphaAt(cell, 0.25, 43.75), 0) << "rounded bottom corner";
  // An unknown position draws nothing.
  Ref<ui::Image> empty = imageCellBkGndWithRect(Rect(0, 0, 10, 10), 7, true, 6, false, from, to);
  // The caller still gets an image of the requested size, fully transparent, and not a null
  // reference.
  EXPECT_EQ(empty->size(), (ui::Size{10, 10}));
  EXPECT_EQ(alphaAt(empty, 5, 5), 0);
}

TEST_F(ThemedDrawingTest, InsetCellBackgroundIsPlacedInsideTheInsets) {
  Ref<ApplicationTheme> theme = use("White");
  Ref<ui::Image> cell = imageCellBkGndWithRect(
      Rect(0, 0, 15, 44), CellPositionSingle, true, 6, ui::EdgeInsets{0, 10, 0, 10}, false,
      theme->cellBackgroundGradientFromColor, theme->cellBackgroundGradientToColor);
  // The insets are added around the rectangle: 10 + 15 + 10 = 35. The cell therefore covers x from
  // 10 to 25, and the probes at 5 and 30 fall in the clear margins.
  ASSERT_EQ(cell->size(), (ui::Size{35, 44}));
  EXPECT_EQ(alphaAt(cell, 5, 22), 0);
  EXPECT_EQ(rgbAt(cell, 10.5, 22), 0xCCCCCCu);
  EXPECT_EQ(rgbAt(cell, 17, 22), 0xFAFAFAu);
  EXPECT_EQ(alphaAt(cell, 30, 22), 0);
}

TEST_F(ThemedDrawingTest, GroupCountBadgeIsArtworkOrAQuarterDisc) {
  Ref<ApplicationTheme> theme = use("Blue iOS 7");
  // This compares references: the theme's own artwork is handed out, not a drawn copy.
  EXPECT_EQ(imageGroupCountCorner(), theme->activityCornerCount());
  // Without the artwork and with tab titles shown, the badge is drawn in the count colour.
  theme->activityCornerCountName = "no such artwork";
  // Both names have to stop resolving as well, otherwise the artwork could be loaded again by name
  // once the held image is dropped.
  theme->activityCornerCountRightName = "no such artwork";
  theme->setActivityCornerCount(nullptr);  // drops the artwork loaded above
  theme->tabTitleColor = Color::whiteColor();
  theme->cellLogBtnGroupCountColor = colorWithRGB(0x00AA00);
  Ref<ui::Image> left = imageGroupCountCorner();
  ASSERT_EQ(left->size(), (ui::Size{22, 22}));
  // The fill hugs the top right corner: 20,2 is solid, while the opposite corner at 2,20 stays
  // clear.
  EXPECT_EQ(rgbAt(left, 20, 2), 0x00AA00u);
  EXPECT_EQ(alphaAt(left, 20, 2), 255);
  EXPECT_EQ(alphaAt(left, 2, 20), 0);
  EXPECT_EQ(alphaAt(left, 21, 21), 0) << "outside the radius";
  Ref<ui::Image> right = imageGroupCountCornerRight();
  ASSERT_EQ(right->size(), (ui::Size{21, 21}));
  EXPECT_EQ(rgbAt(right, 15, 3), 0x00AA00u);
  EXPECT_EQ(alphaAt(right, 20.75, 0.25), 0) << "outer corner rounded like the cell";
  // Without tab titles, the plain artwork.
  theme->tabTitleColor.reset();
  EXPECT_EQ(imageGroupCountCorner()->size(), ui::imageNamed("ca_groupCountCorner.png")->size());
}

TEST_F(ThemedDrawingTest, TypeSeparatorFadesInAndOutInTheTwoColours) {
  Ref<ApplicationTheme> theme = use("Dark");
  Ref<ui::Image> sep = imageSeparatorForCategoriesCell();
  // The two points of width are one column for each colour, probed at x 0.5 and 1.5. Height 62
  // puts the opaque middle at 31, with the fade reaching almost nothing at both ends.
  ASSERT_EQ(sep->size(), (ui::Size{2, 62}));
  EXPECT_NEAR(alphaAt(sep, 0.5, 31), 255, 3);
  EXPECT_NEAR(alphaAt(sep, 1.5, 31), 255, 3);
  EXPECT_LT(alphaAt(sep, 0.5, 0.25), 10);
  EXPECT_LT(alphaAt(sep, 1.5, 61.75), 10);
  ui::RGBA8 mid = sep->pixelAtPoint(0.5, 31);
  EXPECT_NEAR(mid.r, 0x41, 2);
}

TEST_F(ThemedDrawingTest, Labels) {
  Ref<ui::Label> cell = cellLabelWithFrame(Rect(0, 0, 100, 20));
  EXPECT_EQ(cell->text, "");
  EXPECT_EQ(getRGB(cell->textColor), 0x232323u);
  EXPECT_EQ(cell->font, ui::Font::systemFontOfSize(12));
  EXPECT_FALSE(cell->opaque);
  EXPECT_FALSE(cell->shadowColor);
  // The offset is set even though there is no shadow colour, so giving the label a colour later is
  // enough to make a shadow appear.
  EXPECT_EQ(cell->shadowOffset, (ui::Size{0, 1}));
  EXPECT_EQ(cell->numberOfLines, 1);
  EXPECT_EQ(cellLabelWithFrame(Rect(), colorWithRGB(0xABCDEF))->textColor, colorWithRGB(0xABCDEF));
  // Header labels are opaque and so must carry the table's own background; a mismatch in a single
  // theme would show as a box behind the text.
  for (const auto& name : ApplicationTheme::availableThemes()) {
    Ref<ApplicationTheme> theme = use(name);
    Ref<ui::Label> header = headerLabelWithFrame(Rect(0, 0, 300, 15));
    EXPECT_TRUE(header->opaque) << name;
    EXPECT_EQ(header->backgroundColor, theme->tableBackgroundColor) << name;
    EXPECT_EQ(header->autoresizingMask, 1 | 2);
  }
}

TEST_F(ThemedDrawingTest, NavigationBarLook) {
  use("White iOS 7");
  ui::NavigationBarStyle bar;
  NavigationBarAppearance look = setupTheme(bar);
  ASSERT_TRUE(bar.backgroundImage);
  EXPECT_EQ(bar.backgroundImage->size(), (ui::Size{10, 10}));
  EXPECT_EQ(rgbAt(bar.backgroundImage, 5, 5), 0xFFFFFFu);
  EXPECT_EQ(getRGB(*bar.titleTextColor), 0x555555u);
  EXPECT_EQ(look.titleFont, ui::Font::fontWithName("Helvetica Neue", 20));
  // Equality of references shows that the bar and this function share one image.
  EXPECT_EQ(navigationBarAppearanceBackgroundImage(), bar.backgroundImage);

  // An older theme's artwork is grown 20 pt to reach under the status bar...
  Ref<ApplicationTheme> old = use("Default");
  // The same bar is reused on purpose: settings left from the previous theme have to be
  // overwritten.
  setupTheme(bar);
  ASSERT_TRUE(bar.backgroundImage);
  EXPECT_EQ(bar.backgroundImage->size().height, old->navigationBarImage->size().height + 20);
  EXPECT_FALSE(setupTheme(bar).titleFont);
  // ...and on a notched device the theme with notched artwork uses it; the others are filled
  // with the colour their usual artwork shows, so their white titles read on it as there.
  ASSERT_TRUE(ui::Screen::mainScreen().configure("390x844"));
  // The screen is configured before the window is made key, and both come before the device check
  // below.
  ui::Window window(Rect(0, 0, 390, 844));
  ui::Application::sharedApplication().setKeyWindow(&window);
  EXPECT_TRUE(ApplicationTheme::isIphoneX());
  for (const char* name : {"Default", "iPhone Blue", "Dark tweetbot"}) {
    Ref<ApplicationTheme> theme = use(name);
    // The fill is used only when a theme has ordinary artwork and no notched one, so this
    // precondition keeps the loop on that branch.
    ASSERT_TRUE(theme->navigationBarImage && !theme->navigationBarImageX) << name;
    setupTheme(bar);
    ASSERT_TRUE(bar.backgroundImage) << name;
    const ui::Image& art = *theme->navigationBarImage;
    // Mean brightness of the artwork from 0 (black) to 1 (white), weighted by channel and averaged
    // over every pixel. The fill may differ by 0.02, about 5 levels of 255.
    double artLuma = 0;
    for (int y = 0; y < art.pixelHeight(); ++y)
      for (int x = 0; x < art.pixelWidth(); ++x) {
        const ui::RGBA8 p = art.pixelAt(x, y);
        artLuma += (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) / 255.0;
      }
    artLuma /= art.pixelWidth() * art.pixelHeight();
    const uint32_t fill = rgbAt(bar.backgroundImage, 5, 30);
    EXPECT_EQ(rgbAt(bar.backgroundImage, 5, 2), fill) << name;  // one colour, top to bottom
    const ui::RGBA8 p = bar.backgroundImage->pixelAtPoint(5, 30);
    EXPECT_NEAR((0.299 * p.r + 0.587 * p.g + 0.114 * p.b) / 255.0, artLuma, 0.02) << name;
    const ui::Color colour = colorWithRGB(fill);
    // The contrast floor of 3 is asked only of themes whose titles are pure white.
    if (getRGB(*theme->navBarTitleColor) == 0xFFFFFFu) {
      EXPECT_GE(ui::Color::contrastRatio(colour, ui::Color::whiteColor()), 3) << name;
    }
  }
  use("iPhone Black");
  setupTheme(bar);
  EXPECT_TRUE(bar.backgroundImage);
  // The application was given the address of a local window, so it must let go before the window
  // is destroyed at the end of the test.
  ui::Application::sharedApplication().setKeyWindow(nullptr);
}

}  // namespace

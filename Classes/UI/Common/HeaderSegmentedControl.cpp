/*
 * Picks the look of the control once, in its constructor, from the theme current at that moment.
 * The two branches fill different members: flat themes set a tint and the normal title attributes,
 * older ones set images and the attributes of both states. Members a branch does not touch stay
 * empty, so a reader has to expect null images and missing colours.
 */
#include "Classes/UI/Common/HeaderSegmentedControl.h"

#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

HeaderSegmentedControl::HeaderSegmentedControl(const std::vector<std::string>& items)
    : ui::SegmentedControl(items) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (theme->ios7StyleTheme) {
    ui::Color text = ui::Color::whiteColor();
    if (theme->isDark()) {
      selectedSegmentTintColor = theme->navigationBarColor;
    } else {
      text = colorWithRGB(0x666666);
      selectedSegmentTintColor = colorWithRGB(0xFAFAFA);
      backgroundColor = colorWithRGB(0xFBFDFF);
    }
    normalTitleAttributes = TitleAttributes{ui::Font::systemFontOfSize(13), text, {}, {}};
    setBounds(ui::Rect(10, 0, 300, 32));
    if (ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad) {
      // The pad's attributes replace the colour too, as they always did.
      normalTitleAttributes = TitleAttributes{ui::Font::systemFontOfSize(16), {}, {}, {}};
    }
  } else {
    // Keeps 8 points at the left and right ends unstretched, so the ends hold their shape as the
    // segment widens. A theme without the image passes null through.
    auto resizable = [](const Ref<ui::Image>& image) {
      return image ? image->withCapInsets(ui::EdgeInsets{0, 8, 0, 8}) : nullptr;
    };
    normalBackgroundImage = resizable(theme->imgForSegmCtrlPlannedTypeUnselected);
    selectedBackgroundImage = resizable(theme->imgForSegmCtrlPlannedTypeSelected);
    dividerSelectedUnselected = theme->imgForSegmCtrlPlannedTypeDividerSU;
    dividerUnselectedSelected = theme->imgForSegmCtrlPlannedTypeDividerUS;
    dividerUnselectedUnselected = theme->imgForSegmCtrlPlannedTypeDividerUU;
    normalTitleAttributes =
        TitleAttributes{ui::Font::boldSystemFontOfSize(12), theme->colorForSCUnselLabel,
                        ui::Color::clearColor(), ui::Size{0, 0}};
    selectedTitleAttributes =
        TitleAttributes{ui::Font::boldSystemFontOfSize(12), theme->colorForSCSelLabel, {}, {}};
    // Equal margins on a 320-point base: a cell margin of 10 gives a width of 300.
    setBounds(ui::Rect(theme->cellMargin, 0, 320 - 2 * theme->cellMargin, 42));
    backgroundColor = ui::Color::clearColor();
  }
  autoresizingMask = kAutoresizingFlexibleWidth;
}

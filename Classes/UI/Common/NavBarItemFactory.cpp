/*
 * Builds the item arrays that screens hand to a navigation bar. The public methods read the
 * current theme and choose between a flat form and one drawn with images; the private helpers make
 * the button, attach the action and wrap the result in a bar item. Back buttons are custom views
 * in both forms, unlike the other flat items. In each returned array the button is the last
 * element, with a fixed space before it in all but one case. Nothing is kept between calls and
 * nothing here updates an item already returned, so a screen that changes theme has to ask for new
 * items.
 */
#include "Classes/UI/Common/NavBarItemFactory.h"

#include <cmath>

#include "Classes/UI/Common/AbstractViewController.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/graphics/WrappedText.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {
using Items = NavBarItemFactory::Items;
using Action = NavBarItemFactory::Action;

// The handler holds its own copy of the action, so the caller's may go out of scope. An empty
// action makes a tap do nothing; calling it unchecked would throw std::bad_function_call.
Ref<ui::Button> customButton(ui::Rect frame, const Action& action) {
  auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
  button->addTarget(ui::kTouchUpInside, [action](ui::Control&) {
    if (action) action();
  });
  return button;
}

// The caps are the left and top parts that stretching leaves alone, so a button's drawn ends keep
// their shape at any width. A theme without the image gets null back instead of a null
// dereference.
Ref<ui::Image> stretchable(const Ref<ui::Image>& image, double left, double top) {
  return image ? image->stretchableImageWithLeftCapWidth(left, top) : nullptr;
}

// The cast drops the fraction to keep the cap on whole points: an image 31 points high gives 15. A
// missing image gives 0.
double halfHeight(const Ref<ui::Image>& image) {
  return image ? double(int(image->size().height / 2)) : 0;
}
double halfWidth(const Ref<ui::Image>& image) {
  return image ? double(int(image->size().width / 2)) : 0;
}

Ref<ui::BarButtonItem> plainItem(const std::string& title, const Action& action,
                                 const ApplicationTheme& theme) {
  auto item = ui::BarButtonItem::withTitle(title, ui::BarButtonItemStyle::Plain,
                                           [action](ui::BarButtonItem&) {
                                             if (action) action();
                                           });
  item->tintColor = theme.navBarItemsColor;
  return item;
}

Ref<ui::BarButtonItem> systemItem(ui::BarButtonSystemItem kind, const Action& action,
                                  const ApplicationTheme& theme) {
  auto item = ui::BarButtonItem::withSystemItem(kind, [action](ui::BarButtonItem&) {
    if (action) action();
  });
  item->tintColor = theme.navBarItemsColor;
  return item;
}

// A back title as wide as the bar gives a back button (a third of the screen), ended with "…"
// when it is longer, so the button keeps to its side of the bar and leaves the screen's title
// its room.
std::string fittedBackTitle(const std::string& title, const ui::Font& font) {
  return ui::truncatedToWidth(title, font,
                              std::floor(ui::Screen::mainScreen().bounds().width() / 3));
}

Ref<ui::BarButtonItem> titledBackButton(const std::string& fullTitle, const Action& action,
                                        ApplicationTheme& theme) {
  auto button = customButton(ui::Rect(), action);
  // The font chosen here has to match the one set on the label further down, because the cut is
  // measured with this one and the frame with that one. On a 320-point screen the limit is 106
  // points, so the button grows to about 130 at most.
  const std::string title =
      fittedBackTitle(fullTitle, theme.ios7StyleTheme ? ui::Font::systemFontOfSize(16)
                                                      : ui::Font::boldSystemFontOfSize(13));
  button->setTitle(title);
  // Only a shortened title needs this: accessibility still gets the full words when the screen
  // shows the cut ones.
  if (title != fullTitle) button->accessibilityLabel = fullTitle;
  if (theme.navBarItemsColor) {
    button->setTitleColor(*theme.navBarItemsColor, ui::ControlState::Normal);
    button->setTitleColor(*theme.navBarItemsColor, ui::ControlState::Highlighted);
  }
  Ref<ui::Image> normal = theme.navBarItemBackImgNormal();
  Ref<ui::Image> highlighted = theme.navBarItemBackImgHighlighted();
  if (theme.ios7StyleTheme) {
    button->setImage(normal, ui::ControlState::Normal);
    button->setImage(highlighted, ui::ControlState::Highlighted);
    button->imageEdgeInsets = ui::EdgeInsets{0, -3, 0, 0};
    button->titleLabel()->font = ui::Font::systemFontOfSize(16);
    // The text can be measured only after the label has its font, so the frame is set last. A
    // title 50 points wide gives a button 74 wide.
    double width = button->titleLabel()->font.widthOfText(title);
    button->setFrame(ui::Rect(5, 7, width + 24, 30));
  } else {
    // The left cap is a fixed 13 points here, not half the image as for the save and cancel
    // buttons, so the column that stretches lies just right of the image's left end.
    button->setBackgroundImage(stretchable(normal, 13, halfHeight(normal)),
                               ui::ControlState::Normal);
    button->setBackgroundImage(stretchable(highlighted, 13, halfHeight(highlighted)),
                               ui::ControlState::Highlighted);
    button->titleEdgeInsets = ui::EdgeInsets{0, 6, 0, 0};
    button->titleLabel()->font = ui::Font::boldSystemFontOfSize(13);
    double width = button->titleLabel()->font.widthOfText(title);
    button->setFrame(ui::Rect(0, 7, width + 24, 30));
  }
  return ui::BarButtonItem::withCustomView(button);
}

// The save and cancel buttons of the older themes.
Ref<ui::BarButtonItem> imageTitledButton(const std::string& title, const Action& action,
                                         const Ref<ui::Image>& normal,
                                         const Ref<ui::Image>& highlighted,
                                         const std::optional<ui::Color>& titleNormal,
                                         const std::optional<ui::Color>& titleHighlighted) {
  auto button = customButton(ui::Rect(), action);
  // Caps at half the image's size leave both ends of the picture as drawn and stretch only its
  // middle, which lets one image serve titles of any length.
  button->setBackgroundImage(stretchable(normal, halfWidth(normal), halfHeight(normal)),
                             ui::ControlState::Normal);
  button->setBackgroundImage(
      stretchable(highlighted, halfWidth(highlighted), halfHeight(highlighted)),
      ui::ControlState::Highlighted);
  button->titleLabel()->font = ui::Font::boldSystemFontOfSize(13);
  button->setTitle(title);
  double width = button->titleLabel()->font.widthOfText(title);
  button->setFrame(ui::Rect(5, 7, width + 20, 30));
  // An unset colour is skipped, which leaves the button's own title colour for that state.
  if (titleNormal) button->setTitleColor(*titleNormal, ui::ControlState::Normal);
  if (titleHighlighted) button->setTitleColor(*titleHighlighted, ui::ControlState::Highlighted);
  return ui::BarButtonItem::withCustomView(button);
}

Ref<ui::BarButtonItem> imageButton(ui::Rect frame, const Action& action,
                                   const Ref<ui::Image>& normal,
                                   const Ref<ui::Image>& highlighted) {
  auto button = customButton(frame, action);
  button->setImage(normal, ui::ControlState::Normal);
  // The search button passes no highlighted image; the state is then left unset instead of being
  // given a null image.
  if (highlighted) button->setImage(highlighted, ui::ControlState::Highlighted);
  return ui::BarButtonItem::withCustomView(button);
}

// The titled back button with the space before it. The space is negative, and the bar, as the
// phone does, ignores it: the button keeps the bar's 8 points from the edge and is drawn whole.
Items titledBackItems(const std::string& title, const Action& action, ApplicationTheme& theme) {
  return {NavBarItemFactory::space(theme.ios7StyleTheme ? -4 : -3),
          titledBackButton(title, action, theme)};
}

Ref<ApplicationTheme> theme() { return ApplicationTheme::currentTheme(); }
}  // namespace

Ref<ui::BarButtonItem> NavBarItemFactory::space(double width) {
  // A space has nothing to tap, so it gets no handler.
  auto item = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FixedSpace, nullptr);
  item->width = width;
  return item;
}

Items NavBarItemFactory::backButtonWithTitle(const std::string& title, Action action) {
  // The reference returned by theme() lives until the end of this statement, which keeps the theme
  // alive while the button is built from it.
  return titledBackItems(title, action, *theme());
}

Items NavBarItemFactory::backButtonWithTitle(const std::string& title,
                                             AbstractViewController& target) {
  // The handler stores a plain pointer and does not keep the screen alive, so the screen must
  // outlive the items that call it.
  AbstractViewController* screen = &target;
  return backButtonWithTitle(title, [screen] { screen->onCancel(); });
}

Items NavBarItemFactory::blueButtonWithTitle(const std::string& title, Action action) {
  Ref<ApplicationTheme> t = theme();
  if (t->ios7StyleTheme) return {space(0), plainItem(title, action, *t)};
  // The pressed colour is taken only when the theme also sets the normal one. Otherwise both stay
  // unset and the button keeps its own title colours, so a themed pressed colour never appears
  // beside an unthemed normal one.
  std::optional<ui::Color> highlighted;
  if (t->navBarBtnSaveTitleColorNormal) highlighted = t->navBarBtnSaveTitleColorSelected;
  return {space(-6), imageTitledButton(title, action, t->navBarItemSaveImgNormal(),
                                       t->navBarItemSaveImgHighlighted(),
                                       t->navBarBtnSaveTitleColorNormal, highlighted)};
}

Items NavBarItemFactory::simpleButtonWithTitle(const std::string& title, Action action) {
  Ref<ApplicationTheme> t = theme();
  if (t->ios7StyleTheme) return {space(0), plainItem(title, action, *t)};
  // The same colour goes to both states, so on a press only the background image can change, not
  // the title.
  return {space(-6), imageTitledButton(title, action, t->navBarItemCancelImgNormal(),
                                       t->navBarItemCancelImgHighlighted(), t->navBarItemsColor,
                                       t->navBarItemsColor)};
}

Items NavBarItemFactory::addButtonWithTarget(Action action) {
  Ref<ApplicationTheme> t = theme();
  if (t->ios7StyleTheme) return {space(0), systemItem(ui::BarButtonSystemItem::Add, action, *t)};
  // This array holds the button alone, with no space before it. Code that wants the button should
  // take the last element, not the second.
  return {imageButton(ui::Rect(281, 0, 49, 44), action, t->navBarItemAddImgNormal,
                      t->navBarItemAddImgHighlighted)};
}

Items NavBarItemFactory::searchButtonWithTarget(Action action) {
  Ref<ApplicationTheme> t = theme();
  if (t->ios7StyleTheme) {
    return {space(0), systemItem(ui::BarButtonSystemItem::Search, action, *t)};
  }
  // The magnifier in the bar items' colour, so it reads on the older themes' dark bars too.
  return {space(-11), imageButton(ui::Rect(281, 0, 49, 44), action,
                                  imageNamedX("cat_6.png", t->navBarItemsColor), nullptr)};
}

Items NavBarItemFactory::backButtonWithTarget(Action action) {
  Ref<ApplicationTheme> t = theme();
  auto item = imageButton(ui::Rect(281, 0, 49, 44), action, t->navBarItemArrowBackImgNormal,
                          t->navBarItemArrowBackImgHighlighted);
  // The view is reached through the item because imageButton returns it already wrapped. Centring
  // keeps the arrow at its own size in the 49 by 44 frame, and clipping cuts whatever would reach
  // past it.
  item->customView->clipsToBounds = true;
  item->customView->contentMode = ui::ContentMode::Center;
  // Like the titled back button, the older themes' arrow button (a whole drawn button, as wide as
  // its frame) keeps the bar's margin: the negative space is ignored.
  return {space(t->ios7StyleTheme ? -5 : -3), item};
}

Items NavBarItemFactory::settingsButtonWithTarget(Action action) {
  Ref<ApplicationTheme> t = theme();
  // Flat themes show the localized word here, while the right-hand variant below uses the system's
  // Edit item.
  if (t->ios7StyleTheme) return {space(0), plainItem(L("Edit"), action, *t)};
  return {space(-11), imageButton(ui::Rect(0, 0, 49, 44), action, t->navBarItemSettingsImgNormal,
                                  t->navBarItemSettingsImgHighlighted)};
}

Items NavBarItemFactory::settingsRightButtonWithTarget(Action action) {
  Ref<ApplicationTheme> t = theme();
  if (t->ios7StyleTheme) return {space(0), systemItem(ui::BarButtonSystemItem::Edit, action, *t)};
  // Each state falls back on its own: a theme that sets only the normal right-hand image shows the
  // general settings image while the button is pressed.
  Ref<ui::Image> normal = t->navBarItemSettingsRightImgNormal ? t->navBarItemSettingsRightImgNormal
                                                              : t->navBarItemSettingsImgNormal;
  Ref<ui::Image> highlighted = t->navBarItemSettingsRightImgHighlighted
                                   ? t->navBarItemSettingsRightImgHighlighted
                                   : t->navBarItemSettingsImgHighlighted;
  return {space(-16), imageButton(ui::Rect(0, 0, 49, 44), action, normal, highlighted)};
}

Items NavBarItemFactory::backButtonOptionallyWithTitle(const std::string& title, Action action) {
  Ref<ApplicationTheme> t = theme();
  // The theme decides whether back buttons carry words. When it says no, the title is dropped
  // entirely, and the action can be moved because this path does not use it again.
  if (!t->backButtonWithTitle) return backButtonWithTarget(std::move(action));
  return titledBackItems(title, action, *t);
}

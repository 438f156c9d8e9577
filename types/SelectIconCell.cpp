/*
 * Keeps one row of icon buttons matched to the column count the delegate gives. setIcons stores
 * the names, grows or shrinks the buttons, paints them and lays them out at once; a tap or a long
 * press then looks up the name by the button's tag and hands it to the delegate, which does any
 * deleting. The delegate must be set before setIcons for the columns to follow it.
 */
#include "types/SelectIconCell.h"

#include "Classes/Service/ImageManager.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "platform/uikit/GestureRecognizer.h"

namespace {
bool pad() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad; }
}  // namespace

SelectIconCell::SelectIconCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {}

// With six columns the width follows the screen: 325 points give (325 - 25) / 6 = 50, or 55 in the
// flat theme. Twelve columns use 81 and other counts 80, before the same 5 are added.
double SelectIconCell::buttonWidthWithItemsPerRow(int itemsPerRow) {
  double width = 80;
  if (itemsPerRow == 6) {
    width = (ui::Screen::mainScreen().bounds().width() - 25) / 6;
  } else if (itemsPerRow == 12) {
    width = 81;
  }
  if (ApplicationTheme::currentTheme()->ios7StyleTheme) width += 5;
  return width;
}

Ref<ui::Button> SelectIconCell::getButtonWithWidth(double width, int index) {
  // Only y and the height last: layoutSubviews replaces x and sets the width to that of the whole
  // column.
  const ui::Rect frame = pad() ? ui::Rect(4 + index * width, 2, 64, 64)
                               : ui::Rect(5 + index * width, 10, 32, 32);
  auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
  button->tag = index;
  ui::Button* raw = button.get();
  button->addTarget(ui::kTouchUpInside, [this, raw](ui::Control&) { colorButtonPressed(*raw); });
  // Touch and hold on an icon offers to delete it.
  ui::LongPressGestureRecognizer::attach(*button, 0.5, [this, raw](ui::View&) { longPress(*raw); });
  return button;
}

void SelectIconCell::updateButtonsWithItemsPerRow(int itemsPerRow) {
  const double width = buttonWidthWithItemsPerRow(itemsPerRow);
  // Buttons come and go at the end, so each tag still equals its index.
  while (int(iconButtons.size()) > itemsPerRow) {
    iconButtons.back()->removeFromSuperview();
    iconButtons.pop_back();
  }
  while (int(iconButtons.size()) < itemsPerRow) {
    auto button = getButtonWithWidth(width, int(iconButtons.size()));
    customContentView()->addSubview(button);
    iconButtons.push_back(button);
  }
}

void SelectIconCell::setIcons(const std::vector<std::string>& icons) {
  icons_ = icons;
  // Without a delegate the row gets as many buttons as icons; with one, icons beyond its column
  // count are stored but not shown.
  updateButtonsWithItemsPerRow(delegate ? delegate->itemsPerRow() : int(icons.size()));
  ImageManager& images = ImageManager::sharedInstance();
  for (size_t i = 0; i < iconButtons.size(); ++i) {
    const bool shown = i < icons.size();
    iconButtons[i]->setImage(shown ? images.imageForGuid(icons[i]) : nullptr);
    iconButtons[i]->accessibilityLabel = shown ? icons[i] : "";  // the icon's name
    iconButtons[i]->hidden = !shown;
  }
  layoutSubviews();
}

void SelectIconCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  // Hidden buttons count too, so a short last row keeps the columns of the full ones.
  const double width = buttonWidthWithItemsPerRow(int(iconButtons.size()));
  for (size_t i = 0; i < iconButtons.size(); ++i) {
    const ui::Rect f = iconButtons[i]->frame();
    iconButtons[i]->setFrame(ui::Rect(double(i) * width + (pad() ? 4 : 0), f.y(), width, f.height()));
  }
}

void SelectIconCell::colorButtonPressed(const ui::Button& button) {
  const size_t i = size_t(button.tag);
  if (delegate && i < icons_.size()) delegate->didSelectIcon(icons_[i]);
}

void SelectIconCell::longPress(const ui::Button& button) {
  const size_t i = size_t(button.tag);
  if (delegate && i < icons_.size()) delegate->didDeleteIcon(icons_[i]);
}

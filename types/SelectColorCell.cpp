/*
 * Builds six pairs of button and cover once, and afterwards only repaints and moves them. A
 * button's tag is its index into the parallel vectors and into colors_, which is how a touch finds
 * its colour. setColors hides the pairs a short row does not need, and layoutSubviews sets the
 * final horizontal places.
 */
#include "types/SelectColorCell.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/Common/UIColorExtension.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {
bool pad() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad; }
}  // namespace

// Six buttons of 40 points span five steps plus 40: 385 points at step 69 and 340 at step 60,
// which stay below the 400 and 350 their branches require.
double SelectColorCell::step() {
  if (pad()) return 50;
  const double width = ui::Screen::mainScreen().bounds().width();
  if (width > 400) return 69;
  if (width > 350) return 60;
  return 50;
}

// Shifts only the starting frames made in the constructor; layoutSubviews works out its own left
// edge.
double SelectColorCell::offset() {
  const bool flat = ApplicationTheme::currentTheme()->ios7StyleTheme;
  if (flat) return pad() ? 30 : 10;
  return pad() ? 10 : 0;
}

SelectColorCell::SelectColorCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  const double s = step(), o = offset();
  for (int i = 0; i < kColorsPerRow; ++i) {
    const ui::Rect frame(5 + i * s + o, 5, 40, 40);
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    button->tag = i;
    // A raw pointer, because a shared one inside the button's own action would keep the button
    // alive through itself.
    ui::Button* raw = button.get();
    button->addTarget(ui::kTouchDown, [this, raw](ui::Control&) { colorButtonPressed(*raw); });
    roundLikeCover(*button);
    auto cover = std::make_shared<ui::ImageView>(ui::imageNamed("ca_colorCover.png"));
    cover->setFrame(frame);
    // The cover lies over the button with the same frame and would otherwise take its touches.
    cover->userInteractionEnabled = false;
    customContentView()->addSubview(button);
    customContentView()->addSubview(cover);
    colorButtons.push_back(button);
    covers.push_back(cover);
  }
}

void SelectColorCell::roundLikeCover(ui::View& swatch) {
  // The cover's outline is rounded by a tenth of its side.
  const ui::Size s = swatch.frame().size;
  swatch.cornerRadius = std::min(s.width, s.height) / 10;
  swatch.masksToBounds = true;
}

void SelectColorCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  // The six buttons are centred in the row, so a phone wider than the steps were made for
  // leaves the same room on either side.
  const double width = customContentView()->bounds().width();
  const double s = step();
  const double row = (kColorsPerRow - 1) * s + 40;
  // A width of 375 at step 60 gives (375 - 340) / 2 = 17.5, floored to 17; a content view narrower
  // than the row starts at 0.
  const double left = std::max(0.0, std::floor((width - row) / 2));
  for (size_t i = 0; i < colorButtons.size(); ++i) {
    ui::Rect f = colorButtons[i]->frame();
    f.origin.x = left + double(i) * s;
    colorButtons[i]->setFrame(f);
    covers[i]->setFrame(f);
  }
}

void SelectColorCell::setColors(const std::vector<ui::Color>& colors) {
  colors_ = colors;
  for (size_t i = 0; i < colorButtons.size(); ++i) {
    const bool shown = i < colors.size();
    if (shown) colorButtons[i]->backgroundColor = colors[i];
    // Named by its colour, as a person would call the swatch.
    colorButtons[i]->accessibilityLabel = shown ? "Color " + hexString(colors[i]) : "";
    colorButtons[i]->hidden = !shown;
    covers[i]->hidden = !shown;
  }
}

void SelectColorCell::colorButtonPressed(const ui::Button& button) {
  const size_t i = size_t(button.tag);
  if (delegate && i < colors_.size()) delegate->didSelectColor(colors_[i]);
}

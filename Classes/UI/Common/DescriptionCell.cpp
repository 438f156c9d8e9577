/*
 * Lays out a grouped row with a title, a right-aligned detail, an optional wrapped description
 * below them and a checkmark in place of the standard accessory. A table can ask for the row's
 * height by text; that measurement shares its font size and width with the label, so the two
 * agree. Setting a description moves the title and detail from the middle of the row to its top,
 * and layoutSubviews keeps them there.
 */
#include "Classes/UI/Common/DescriptionCell.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {
bool phone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }
// Used both to build the label and to measure its text, as is the width below. Changing either in
// one place alone would make rows too tall or cut off the text.
double descriptionFontSize() { return phone() ? 11 : 15; }
double descriptionWidth() { return phone() ? 262 : 600; }
}  // namespace

DescriptionCell::DescriptionCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const double size = isPhone() ? 16 : 20;
  ui::Rect c = customContentView()->bounds();

  titleLabel = std::make_shared<ui::Label>(ui::Rect(15, 5, 270, 20));
  titleLabel->setCenter(ui::Point{titleLabel->center().x, c.midY()});
  ui::Rect f = titleLabel->frame();
  // Centring can land on half a point, which blurs text: in a 43-point row the top would be 11.5
  // and becomes 11.
  titleLabel->setFrame(ui::Rect(std::floor(f.x()), std::floor(f.y()), f.width(), f.height()));
  titleLabel->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin |
                                 kAutoresizingFlexibleBottomMargin;
  titleLabel->font = theme->cellTextFieldLabelFont.fontWithSize(size);
  titleLabel->textColor = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  titleLabel->shadowColor = theme->logsCellLabelShadowColor;
  titleLabel->shadowOffset = ui::Size{0, 1};
  titleLabel->backgroundColor = ui::Color::clearColor();
  titleLabel->text = L("Title");
  customContentView()->addSubview(titleLabel);

  detailLabel = std::make_shared<ui::Label>(ui::Rect(15, 5, 270, 20));
  detailLabel->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin |
                                  kAutoresizingFlexibleBottomMargin;
  detailLabel->textAlignment = ui::TextAlignment::Right;
  detailLabel->font = theme->cellTextFieldLabelFont.fontWithSize(size);
  detailLabel->textColor = theme->logsCellLabelColor.value_or(ui::Color::grayColor());
  detailLabel->backgroundColor = ui::Color::clearColor();
  customContentView()->addSubview(detailLabel);

  descriptionLabel =
      std::make_shared<ui::Label>(ui::Rect(15, 0, descriptionWidth(), descriptionFontSize() + 1));
  descriptionLabel->font = ui::Font::systemFontOfSize(descriptionFontSize());
  descriptionLabel->numberOfLines = 0;
  descriptionLabel->textColor = theme->logsCellLabelColor.value_or(ui::Color::grayColor());
  descriptionLabel->backgroundColor = ui::Color::clearColor();
  customContentView()->addSubview(descriptionLabel);

  imgViewCheckmark = std::make_shared<ui::ImageView>(theme->accessoryCheckmarkFull());
  imgViewCheckmark->setBounds(ui::Rect(0, 0, 15, 15));
  imgViewCheckmark->setCenter(ui::Point{c.width() - 18, c.midY()});
  imgViewCheckmark->autoresizingMask = kAutoresizingFlexibleLeftMargin |
                                       kAutoresizingFlexibleTopMargin |
                                       kAutoresizingFlexibleBottomMargin;
  // Must exist before the setAccessoryType call at the end of the constructor, which writes to it.
  imgViewCheckmark->hidden = true;
  customContentView()->addSubview(imgViewCheckmark);

  selectionStyle = ui::TableViewCellSelectionStyle::Gray;
  setAccessoryType(ui::TableViewCellAccessoryType::None);
}

// Puts the text below the title line, which ends at 25 (5 + 20). The top of 37 must match the one
// in cellHeightForDescription.
void DescriptionCell::setupWithDescription(const std::string& description) {
  descriptionLabel->text = description;
  ui::Rect f = descriptionLabel->frame();
  descriptionLabel->setFrame(ui::Rect(15, 37, f.width(), labelHeightForDescription(description)));
  // Without the flexible top margin the title holds its distance from the top as the row grows.
  titleLabel->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleBottomMargin;
  hasDescription_ = true;
}

double DescriptionCell::labelHeightForDescription(const std::string& description) {
  if (description.empty()) return 0;  // no text takes no height
  ui::Font font = ui::Font::systemFontOfSize(descriptionFontSize());
  // Capped at 1000 points, so a very long text is cut rather than making an endless row.
  return std::min(1000.0, font.sizeOfText(description, descriptionWidth()).height);
}

// The space above the text, the text and 7 points below it: a 40-point text gives 84, an empty one
// 44.
double DescriptionCell::cellHeightForDescription(const std::string& description) {
  return labelHeightForDescription(description) + 37 + 7;
}

void DescriptionCell::setAccessoryType(ui::TableViewCellAccessoryType type) {
  // Any accessory but none ticks the row; the standard accessory is never used.
  imgViewCheckmark->hidden = type == ui::TableViewCellAccessoryType::None;
}

// Enabled state is passed to each label, so the whole text of the row changes look together; the
// checkmark is left as it is.
void DescriptionCell::setUserInteractionEnabled(bool enabled) {
  userInteractionEnabled = enabled;
  titleLabel->enabled = enabled;
  detailLabel->enabled = enabled;
  descriptionLabel->enabled = enabled;
}

// Overrides the vertical places left by autoresizing but keeps the labels' widths. In a 44-point
// row without a description the top is 22 - 10 = 12, half of the 20-point label height above the
// middle; with one it is 5. The checkmark stays centred on the full row height in both cases.
void DescriptionCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  ui::Rect c = customContentView()->bounds();
  imgViewCheckmark->setCenter(ui::Point{c.width() - 18, c.midY()});
  // Without a description the title and detail stay centred; with one they stay at the top.
  double y = hasDescription_ ? 5 : std::floor(c.midY() - 10);
  titleLabel->setFrame(ui::Rect(15, y, titleLabel->frame().width(), 20));
  detailLabel->setFrame(ui::Rect(15, y, detailLabel->frame().width(), 20));
}

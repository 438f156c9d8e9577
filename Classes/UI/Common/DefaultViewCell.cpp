#include "Classes/UI/Common/DefaultViewCell.h"

#include <algorithm>

#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

DefaultViewCell::DefaultViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = isPhone();
  const double size = phone ? 15 : 20;
  const ui::View& content = *customContentView();

  titleLabel = std::make_shared<ui::Label>(ui::Rect(15, 14, 270, 24));
  titleLabel->setCenter(ui::Point{titleLabel->center().x, content.bounds().midY()});
  titleLabel->autoresizingMask = kAutoresizingFlexibleSize;
  titleLabel->font = theme->cellTextFieldLabelFont.fontWithSize(size);
  titleLabel->adjustsFontSizeToFitWidth = true;
  titleLabel->minimumScaleFactor = (phone ? 11.0 : 16.0) / size;
  titleLabel->textColor = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  titleLabel->shadowColor = theme->logsCellLabelShadowColor;
  titleLabel->shadowOffset = ui::Size{0, 1};
  titleLabel->backgroundColor = ui::Color::clearColor();
  titleLabel->text = L("Title");
  customContentView()->addSubview(titleLabel);

  detailLabel = std::make_shared<ui::Label>(ui::Rect(0, 0, 180, 24));
  detailLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleHeight;
  detailLabel->textAlignment = ui::TextAlignment::Right;
  detailLabel->font = theme->cellTextFieldLabelFont.fontWithSize(size);
  detailLabel->adjustsFontSizeToFitWidth = true;
  detailLabel->textColor = theme->logsCellLabelColor.value_or(ui::Color::grayColor());
  detailLabel->backgroundColor = ui::Color::clearColor();
  customContentView()->addSubview(detailLabel);
  layoutSubviews();

  selectionStyle = ui::TableViewCellSelectionStyle::Gray;
  setAccessoryType(ui::TableViewCellAccessoryType::None);
}

void DefaultViewCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  ui::Rect c = customContentView()->bounds();
  // The detail ends at the row's right margin and gives way to the title's text: a long value
  // shrinks into the room the title leaves it instead of being written over the title.
  const double right = c.width() - valueRightInset() - detailShift;
  ui::Rect title = titleLabel->frame();
  if (titleSqueeze_ > 0) {
    title.size.width += titleSqueeze_;
    titleSqueeze_ = 0;
    titleLabel->setFrame(title);
  }
  const double titleText = std::min(titleLabel->font.widthOfText(titleLabel->text), title.width());
  const double widest = std::max(40.0, detailMaxWidth);
  double width = std::clamp(right - (title.minX() + titleText) - 8, 40.0, widest);
  // A long title (a longer language's) would leave the detail too little: the title, which
  // shrinks to fit, then gives up room down to its smallest size, and both read whole.
  const double detailText = detailLabel->font.widthOfText(detailLabel->text);
  if (width < detailText && titleLabel->adjustsFontSizeToFitWidth) {
    // Half a point more than the title's smallest text: rounding, not a cut.
    constexpr double kTightGap = 4;
    const double titleSmallest = titleText * titleLabel->minimumScaleFactor + 0.5;
    width = std::clamp(std::min(detailText, right - (title.minX() + titleSmallest) - kTightGap),
                       width, widest);
    const double titleRoom = right - width - kTightGap - title.minX();
    if (titleRoom < title.width()) {
      titleSqueeze_ = title.width() - titleRoom;
      titleLabel->setFrame(ui::Rect(title.minX(), title.minY(), titleRoom, title.height()));
    }
  }
  const double height = detailLabel->frame().height();
  detailLabel->setFrame(ui::Rect(right - width, c.midY() - height / 2, width, height));
  titleLabel->setCenter(ui::Point{titleLabel->center().x, c.midY()});
}

void DefaultViewCell::setUserInteractionEnabled(bool enabled) {
  userInteractionEnabled = enabled;
  titleLabel->enabled = enabled;
  detailLabel->enabled = enabled;
}

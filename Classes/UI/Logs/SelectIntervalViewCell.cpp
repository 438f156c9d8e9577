/*
 * Builds the period header row once in the constructor and afterwards refills and re-places its
 * parts. Setting it up writes the title, turns the total line on or off and asks for a layout
 * pass; that pass reads the hidden flag, the fonts and the row's height to place the title, the
 * total line and the arrow. The flag is what the two steps share, so changing it or the title
 * needs a new layout pass. Widths are left to the autoresizing masks set at construction.
 */
#include "Classes/UI/Logs/SelectIntervalViewCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

namespace {

// Rounds outward to whole points: the near edges go down and the far edges up, so the result
// covers the given rectangle. A y of 11.5 with height 22 ends at 33.5 and becomes y 11, height 23.
ui::Rect integral(ui::Rect r) {
  double x = std::floor(r.x()), y = std::floor(r.y());
  return ui::Rect(x, y, std::ceil(r.maxX()) - x, std::ceil(r.maxY()) - y);
}

}  // namespace

SelectIntervalViewCell::SelectIntervalViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = isPhone();
  const bool flat = theme->ios7StyleTheme;
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  const double h = contentView()->bounds().height();
  const double wc = customContentView()->bounds().width();
  // Width of the previous and next buttons; the middle view gets what they leave, for example 320
  // - 2 * 60 = 200 points in a phone row 320 wide.
  const double b = phone ? 60 : 80;

  if (flat) {
    customContentView()->setFrame(contentView()->frame());
  } else {
    const double m = phone ? theme->cellMargin : theme->cellMargin + 26;
    const double stripWidth = wc - 2 * h - m;
    auto strip = std::make_shared<ui::View>(
        ui::Rect((contentView()->bounds().width() - stripWidth) / 2, 0, stripWidth, h));
    strip->autoresizingMask = kAutoresizingFlexibleSize;
    const ui::Color border = theme->cellBorderColor.value_or(ui::Color::grayColor());
    auto left = std::make_shared<ui::View>(ui::Rect(0, 0, 1, h + 1));
    left->backgroundColor = border;
    left->autoresizingMask = kAutoresizingFlexibleHeight;
    auto right = std::make_shared<ui::View>(ui::Rect(stripWidth - 1, 0, 1, h + 1));
    right->backgroundColor = border;
    right->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin |
                              kAutoresizingFlexibleHeight;
    strip->addSubview(left);
    strip->addSubview(right);
    contentView()->addSubview(strip);
  }

  ui::Rect containerFrame = customContentView()->bounds();
  if (!flat) containerFrame = containerFrame.offsetBy(-theme->cellMargin, 0);
  auto container = std::make_shared<ui::View>(containerFrame);
  container->autoresizingMask = kAutoresizingFlexibleSize;
  customContentView()->addSubview(container);

  const double c = phone ? (flat ? 15 : 20) : 45;
  // The insets below are mirrored: a right inset moves the previous arrow to the left, a left
  // inset moves the next arrow to the right by the same amount, so the two stay symmetrical.
  const double r = c - margin();
  btnPrev = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(0, 0, b, h));
  btnPrev->autoresizingMask = kAutoresizingFlexibleHeight | kAutoresizingFlexibleRightMargin;
  btnPrev->setImage(theme->imageLogsCellArrowLeft());
  btnPrev->imageEdgeInsets = ui::EdgeInsets{0, 0, 0, r};
  btnPrev->accessibilityLabel = "Previous period";
  container->addSubview(btnPrev);
  btnNext = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(wc - b, 0, b, h));
  btnNext->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleHeight;
  btnNext->setImage(theme->imageLogsCellArrowRight());
  btnNext->imageEdgeInsets = ui::EdgeInsets{0, r, 0, 0};
  btnNext->accessibilityLabel = "Next period";
  container->addSubview(btnNext);

  const double mw = wc - 2 * b;
  middleView_ =
      std::make_shared<ui::View>(ui::Rect((contentView()->bounds().width() - mw) / 2, 0, mw, h));
  middleView_->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleWidth |
                                  kAutoresizingFlexibleRightMargin |
                                  kAutoresizingFlexibleBottomMargin;
  container->addSubview(middleView_);

  const double titleSize = phone ? 16 : 20;
  lblInterval = cellLabelWithFrame(ui::Rect(0, 11, mw, 22), "");
  lblInterval->setCenter({mw / 2, h / 2});
  lblInterval->setFrame(integral(lblInterval->frame()));
  lblInterval->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin |
                                  kAutoresizingFlexibleBottomMargin;
  lblInterval->textAlignment = ui::TextAlignment::Center;
  lblInterval->textColor = theme->logsCellIntervalColor.value_or(ui::Color::blackColor());
  lblInterval->backgroundColor = ui::Color::clearColor();
  lblInterval->font =
      flat ? ui::Font::systemFontOfSize(titleSize) : ui::Font::boldSystemFontOfSize(titleSize);
  lblInterval->adjustsFontSizeToFitWidth = true;
  // A factor, not a size: 10 / 16 = 0.625 on a phone and 10 / 20 = 0.5 on a tablet, so a long
  // title shrinks to 10 points at the least on both.
  lblInterval->minimumScaleFactor = 10 / titleSize;
  middleView_->addSubview(lblInterval);

  lblTotalTime =
      std::make_shared<ui::Label>(phone ? ui::Rect(0, 28, mw, 14) : ui::Rect(0, 23, mw, 14));
  lblTotalTime->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin |
                                   kAutoresizingFlexibleBottomMargin;
  lblTotalTime->font = ui::Font::systemFontOfSize(phone ? 11 : 15);
  lblTotalTime->backgroundColor = ui::Color::clearColor();
  lblTotalTime->textColor = theme->colorEmptyCellLabel.value_or(ui::Color::grayColor());
  if (!flat) {
    lblTotalTime->shadowColor = theme->colorEmptyCellLabelShadow;
    lblTotalTime->shadowOffset = ui::Size{0, 0.5};
  }
  lblTotalTime->textAlignment = ui::TextAlignment::Center;
  lblTotalTime->hidden = true;
  middleView_->addSubview(lblTotalTime);

  changeIntervalTypeButton =
      std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(0, 0, mw, h));
  changeIntervalTypeButton->autoresizingMask = kAutoresizingFlexibleSize;
  changeIntervalTypeButton->accessibilityLabel = "Choose period";
  middleView_->addSubview(changeIntervalTypeButton);

  arrowImage = std::make_shared<ui::ImageView>(theme->logsIntervalSelectCellShuffleArrowDown());
  middleView_->addSubview(arrowImage);

  if (separatorView()) separatorView()->hidden = true;
}

// Divides the tracked time by the period's length, or by the elapsed part while now is strictly
// inside it. 12 hours tracked 15 days into a month give 43200 * 100 / 1296000 = 3.3%; a finished
// or future period uses its full length.
std::string SelectIntervalViewCell::totalTimeText(const Interval& interval,
                                                  uint64_t totalDuration) {
  const Ref<DateRange>& range = interval.dateRange();
  int64_t base = range ? range->duration() : 0;
  if (range) {
    const double now = Clock::now().timeIntervalSince1970();
    const double from = double(range->fromDateSeconds()), to = double(range->toDateSeconds());
    // While the period is under way the share is of the time elapsed so far; in its first second
    // nothing has elapsed yet, so the whole period is the base rather than a division by zero.
    if (from < now && now < to) {
      const int64_t elapsed = int64_t(now - from);
      if (elapsed > 0) base = elapsed;
    }
  }
  // A missing range or one of zero length leaves base at 0, and the share is then 0.0 instead of a
  // division by zero. There is no upper cap: 2 hours against a base of 1 hour read 200.0%.
  const float share = base > 0 ? float(totalDuration) * 100.0f / float(base) : 0.0f;
  char percent[32];
  std::snprintf(percent, sizeof percent, "(%.1f%%)", double(share));
  return L("Total time tracked") + " " +
         FormatterService::sharedInstance().formatDuration(int64_t(totalDuration)) + " " + percent;
}

void SelectIntervalViewCell::setupWithInterval(const Ref<Interval>& interval,
                                               uint64_t totalDuration) {
  lblInterval->text = interval ? interval->title() : "";
  // Hidden first, so a row filled again with no tracked time or no interval does not keep the
  // total of the period before.
  lblTotalTime->hidden = true;
  if (totalDuration != 0 && interval) {
    lblTotalTime->text = totalTimeText(*interval, totalDuration);
    lblTotalTime->hidden = false;
  }
  setNeedsLayout();
}

void SelectIntervalViewCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  // The rows are made before the table gives them their height (60 on a tablet), so the title
  // and the total line are placed here, in the height the row has: the title in the middle, or
  // 7 points above it with the total line right under the title's text.
  const double h = customContentView()->bounds().height();
  ui::Rect middle = middleView_->frame();
  middle.origin.y = 0;
  middle.size.height = h;
  middleView_->setFrame(middle);
  ui::Rect title = lblInterval->frame();
  // At least 22 points high, and more when the font's line is taller, so the text is not cut.
  title.size.height = std::max(22.0, std::ceil(lblInterval->font.lineHeight()));
  const double centre = lblTotalTime->hidden ? h / 2 : h / 2 - 7;
  title.origin.y = std::round(centre - title.height() / 2);
  lblInterval->setFrame(title);
  if (!lblTotalTime->hidden) {
    ui::Rect total = lblTotalTime->frame();
    total.size.height = std::ceil(lblTotalTime->font.lineHeight());
    total.origin.y = std::round(centre + lblInterval->font.lineHeight() / 2);
    lblTotalTime->setFrame(total);
  }
  // The arrow sits 4 points right of the end of the centred title text.
  const double textWidth =
      std::min(lblInterval->font.widthOfText(lblInterval->text), title.width());
  ui::Rect arrow = arrowImage->frame();
  if (arrowImage->image && arrow.isEmpty()) arrow.size = arrowImage->image->size();
  // Half the label plus half the text is where centred text ends: a label 200 wide with 80 points
  // of text puts the arrow at 100 + 40 + 4 = 144. The text width is capped at the label's, as a
  // longer title is shrunk to fit, so x goes no further than 204 there. Using the title's y makes
  // the arrow move up with it when the total line shows.
  arrow.origin = ui::Point{title.width() / 2 + textWidth / 2 + 4, title.y() + 2};
  arrowImage->setFrame(arrow);
}

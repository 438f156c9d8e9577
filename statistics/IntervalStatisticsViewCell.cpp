/*
 * Draws one time interval as a row: category and comment on the upper line, the interval's text on
 * the lower one and the duration at the right. The constructor sets styles and starting frames;
 * setupWithTimeInterval fills the texts and fits the widths to them. It works in a fixed order,
 * category, duration, comment, because the comment gets the room left between the other two. It
 * also reads cellDay and shouldShortenIntervalTitle, so both have to be set before it is called.
 */
#include "statistics/IntervalStatisticsViewCell.h"

#include <algorithm>
#include <cmath>

#include "Classes/Model/DateExtension.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "Classes/UI/Logs/LogViewCell.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/Screen.h"
#include "statistics/TextPattern.h"
#include "theme/ApplicationTheme.h"

namespace {

bool phone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }

// Position and size are rounded separately, so that labels sit on whole points.
ui::Rect rounded(ui::Rect r) {
  return ui::Rect(std::round(r.x()), std::round(r.y()), std::round(r.width()),
                  std::round(r.height()));
}

ui::Rect centred(double w, double h, double cx, double cy) {
  return rounded(ui::Rect(cx - w / 2, cy - h / 2, w, h));
}

}  // namespace

IntervalStatisticsViewCell::IntervalStatisticsViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const ui::Color color = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  const ui::Rect content = customContentView()->frame();
  const bool p = phone();

  intervalTitle = std::make_shared<ui::Label>(ui::Rect(15, 20, 280, 20));
  intervalTitle->textColor = color;
  intervalTitle->font = ui::Font::systemFontOfSize(p ? 13 : 17);
  intervalTitle->autoresizingMask = kAutoresizingFlexibleSize;

  // The 80-point box ends valueRightInset() before the content's right edge; setup later narrows
  // it to the text but keeps that edge.
  durationLabel =
      std::make_shared<ui::Label>(ui::Rect(content.width() - valueRightInset() - 80, 10, 80, 24));
  durationLabel->textColor = color;
  durationLabel->font = ui::Font::boldSystemFontOfSize(p ? 16 : 20);
  durationLabel->textAlignment = ui::TextAlignment::Right;
  durationLabel->adjustsFontSizeToFitWidth = true;
  // Keeps shrunken text at 9 points or more: 9 / 16 = 0.5625 on a phone, 9 / 20 = 0.45 otherwise.
  durationLabel->minimumScaleFactor = 9.0 / durationLabel->font.pointSize();
  durationLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin;

  categoryTitle = std::make_shared<ui::Label>(ui::Rect(15, 5, 100, 18));
  categoryTitle->textColor = color;
  categoryTitle->font = ui::Font::boldSystemFontOfSize(p ? 12 : 16);
  categoryTitle->textAlignment = ui::TextAlignment::Left;
  categoryTitle->adjustsFontSizeToFitWidth = true;
  categoryTitle->minimumScaleFactor = 9.0 / categoryTitle->font.pointSize();

  commentLabel = std::make_shared<ui::Label>(ui::Rect(105, 2, 110, 12));
  commentLabel->textColor = theme->commentColor.value_or(ui::Color::grayColor());
  commentLabel->font = p ? theme->commentFont : ui::Font("System-Italic", 14);
  commentLabel->autoresizingMask = kAutoresizingFlexibleSize;

  for (const auto& label : {intervalTitle, durationLabel, categoryTitle, commentLabel}) {
    label->backgroundColor = ui::Color::clearColor();
    customContentView()->addSubview(label);
  }
  // These frames replace the ones given at creation. With a content height of 44, cy is 22, so the
  // category is centred at 13 and the interval at 31. Both left edges come to 15 (65 - 50 and 155
  // - 140), the x that setup uses too.
  const double cy = content.height() / 2;
  categoryTitle->setFrame(centred(100, content.height() / 2, 65, cy / 2 + 2));
  intervalTitle->setFrame(centred(280, content.height() / 2, 155, cy * 1.5 - 2));
  ui::Rect c = commentLabel->frame();
  // Centres the comment on the category's line, so it has to follow the category's final
  // placement.
  c.origin.y = categoryTitle->center().y - c.height() / 2;
  commentLabel->setFrame(rounded(c));
  accessoryType = ui::TableViewCellAccessoryType::None;
}

std::string IntervalStatisticsViewCell::intervalText(const TimeInterval& interval,
                                                     const std::optional<DateComponents>& day,
                                                     bool shorten) {
  // An interval without a range, or with either end missing, has no text.
  if (!interval.range || !interval.range->fromDate() || !interval.range->toDate()) return "";
  // Listed under a day, the short title reads as the History list's row under that day: each
  // side that lies on another day names its date. Cutting the long title at its first ", " would
  // drop a start date that is not the day's, or leave only the end.
  if (shorten && day) return LogViewCell::getStringRepresentationForInterval(interval, *day);
  const FormatterService& f = FormatterService::sharedInstance();
  const Date from = *interval.range->fromDate();
  const Date to = *interval.range->toDate();
  // False whenever no day is given, so an interval across midnight then names both dates.
  auto onDay = [&day](Date d) { return day && DateExtension::dayComponent(d) == *day; };
  std::string text;
  // The end's date is left out when it equals the start's or is the listed day. From 23:00 the
  // evening before to 01:00 on the listed day reads as the start date, then "23:00 - 01:00".
  if (DateExtension::isTheSameDayWithDate(from, to) || onDay(to)) {
    text = fillPattern("%@, %@ - %@", {f.formatDate(from), f.formatTime(from), f.formatTime(to)});
  } else if (onDay(from)) {
    text = fillPattern("%@ - %@, %@", {f.formatTime(from), f.formatDate(to), f.formatTime(to)});
  } else {
    text = fillPattern("%@, %@ -  %@, %@",
                       {f.formatDate(from), f.formatTime(from), f.formatDate(to), f.formatTime(to)});
  }
  // Reached only without a day, since the case with one returned above. Cutting through the first
  // ", " drops the leading date and leaves, for example, "09:00 - 10:00".
  if (shorten) {
    const size_t comma = text.find(", ");
    if (comma != std::string::npos) text.erase(0, comma + 2);
  }
  return text;
}

void IntervalStatisticsViewCell::setupWithTimeInterval(const TimeInterval& interval) {
  // A missing guid and a guid with no matching category both end as "Unknown"; a category that has
  // no name shows an empty title.
  Ref<LogCategory> type =
      interval.categoryGuid ? CategoryService::sharedInstance().categoryByGUID(*interval.categoryGuid)
                            : nullptr;
  categoryTitle->text = type ? type->name.value_or("") : L("Unknown");
  // A title wider than 180 points is capped there, to leave room for the comment and duration.
  const double w = std::min(180.0, categoryTitle->font.sizeOfText(categoryTitle->text, 180).width);
  ui::Rect c = categoryTitle->frame();
  categoryTitle->setFrame(ui::Rect(15, c.y(), w, c.height()));

  intervalTitle->text = intervalText(interval, cellDay, shouldShortenIntervalTitle);

  const int64_t seconds = interval.range ? interval.range->duration() : 0;
  durationLabel->text = FormatterService::sharedInstance().formatDuration(seconds);
  const double dw = durationLabel->font.widthOfText(durationLabel->text);
  const double right = customContentView()->frame().width() - valueRightInset();
  ui::Rect d = durationLabel->frame();
  // Moves the left edge and keeps the right one: with right at 300, a text 45 wide starts at 255.
  durationLabel->setFrame(ui::Rect(right - dw, d.y(), dw, d.height()));

  if (interval.comment && !interval.comment->empty()) {
    commentLabel->hidden = false;
    commentLabel->text = *interval.comment;
    // The title ends at 15 + w and the comment starts 15 points later, at w + 30, running up to
    // the duration. With w = 80 and the duration at 230, it starts at 110 and is 120 wide.
    const double cw = durationLabel->frame().x() - w - 30;
    const double ch = commentLabel->font.sizeOfText(*interval.comment, std::max(cw, 1.0)).height;
    ui::Rect f = commentLabel->frame();
    commentLabel->setFrame(ui::Rect(w + 30, f.y(), cw, ch));
  } else {
    // Only hidden: the old text and frame stay until an interval with a comment replaces them.
    commentLabel->hidden = true;
  }
}

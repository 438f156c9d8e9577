/*
 * Builds a history row once and refills it for each interval it is given. The constructor lays out
 * the icon, name, time range, duration and comment; setupWithTimeInterval then looks up the
 * category, writes the texts and fits the name and the range to the space left of the duration.
 * The interval is kept in the row, because a tap on the icon button passes that same object to the
 * delegate. Filling relies on the frames the constructor set, and the range text depends on the
 * day the row is listed under.
 */
#include "Classes/UI/Logs/LogViewCell.h"

#include <cmath>

#include "Classes/Model/DateExtension.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

namespace {

// Grows the rectangle outwards to whole points, so nothing it held is cut off: a top of 10.3 with
// a height of 13.4 ends at 23.7 and becomes a top of 10 with a height of 14.
ui::Rect integral(ui::Rect r) {
  double x = std::floor(r.x()), y = std::floor(r.y());
  return ui::Rect(x, y, std::ceil(r.maxX()) - x, std::ceil(r.maxY()) - y);
}

ui::Color colorOr(const std::optional<ui::Color>& c, ui::Color fallback) {
  return c ? *c : fallback;
}

}  // namespace

LogViewCell::LogViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = isPhone();
  const bool flat = theme->ios7StyleTheme;
  setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  ui::View& content = *customContentView();
  const double w = content.bounds().width(), h = content.bounds().height();

  if (!flat) {
    categoryImageBkgnd = std::make_shared<ui::ImageView>(ui::Rect(1, 1, 53, h - 2));
    categoryImageBkgnd->autoresizingMask = kAutoresizingFlexibleHeight;
    categoryImageBkgnd->clipsToBounds = true;
    content.addSubview(categoryImageBkgnd);
  }
  iconButton = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect(0, 0, 53, h));
  // The button belongs to the cell, so the captured pointer is good for as long as the cell
  // exists.
  iconButton->addTarget(ui::kTouchUpInside, [this](ui::Control&) { onEditLog(); });
  content.addSubview(iconButton);

  imgViewIcon = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 40, 40));
  imgViewIcon->setCenter({27, h / 2});
  imgViewIcon->autoresizingMask =
      kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  content.addSubview(imgViewIcon);

  const double durationSize = phone ? 18 : 22;
  // The flat theme ends the duration 15 points before the right edge, the older ones end it at the
  // edge itself.
  lblDuration =
      cellLabelWithFrame(flat ? ui::Rect(w - 65 - 15, 10, 65, 24) : ui::Rect(w - 65, 10, 65, 24),
                         colorOr(theme->logsCellLabelDurationColor, ui::Color::blackColor()));
  lblDuration->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleTopMargin |
                                  kAutoresizingFlexibleBottomMargin;
  lblDuration->textAlignment = ui::TextAlignment::Right;
  lblDuration->font = ui::Font::boldSystemFontOfSize(durationSize);
  lblDuration->adjustsFontSizeToFitWidth = true;
  // The factor is relative to the font size, so the smallest text is 11 points on both devices: 11
  // / 18 on a phone, 11 / 22 elsewhere.
  lblDuration->minimumScaleFactor = 11 / durationSize;
  lblDuration->shadowColor = theme->logsCellLabelDurationShadowColor;
  content.addSubview(lblDuration);

  const double dateSize = phone ? 16 : 20;
  lblDate = cellLabelWithFrame(ui::Rect(56, 17, 182, 20),
                               colorOr(theme->logsCellLabelColor, ui::Color::blackColor()));
  lblDate->font = theme->cellTextFieldLabelFont.fontWithSize(dateSize);
  if (!flat) {
    lblDate->font = ui::Font::boldSystemFontOfSize(dateSize);
    lblDate->shadowColor = theme->logsCellLabelShadowColor;
  }
  // The range sits one point above the row's middle. Its frame is snapped to whole points only
  // after the move, since centring can leave a half point.
  lblDate->setCenter({lblDate->center().x, h / 2 - 1});
  lblDate->setFrame(integral(lblDate->frame()));
  lblDate->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleRightMargin |
                              kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  lblDate->adjustsFontSizeToFitWidth = true;
  lblDate->minimumScaleFactor = 8 / dateSize;
  content.addSubview(lblDate);

  lblName = cellLabelWithFrame(ui::Rect(56, 4, 170, 16),
                               colorOr(theme->logsCellCategoryNameColor, ui::Color::blackColor()));
  lblName->font = theme->cellTextFieldLabelFont.fontWithSize(phone ? 11 : 14);
  lblName->shadowColor = theme->logsCellLabelShadowColor;
  lblName->autoresizingMask = kAutoresizingFlexibleWidth;
  {
    // The name is placed by the gap between the row's top and the range's text. With a row of 50
    // and a line height of 20 the gap is 25 - 10 = 15: the factor 1.4 centres the name at 10.5 on
    // a phone, the factor 2 at 15 elsewhere.
    const double k = phone ? 1.4 : 2;
    const double dateTextHeight = lblDate->font.lineHeight();
    const double nameHeight = lblName->font.lineHeight();
    const double centreY = k * (h / 2 - dateTextHeight / 2) / 2;
    lblName->setFrame(integral(ui::Rect(56, centreY - nameHeight / 2, 170, nameHeight)));
  }
  content.addSubview(lblName);

  lblComment = cellLabelWithFrame(ui::Rect(56, 29, 190, 12),
                                  colorOr(theme->commentColor, ui::Color::grayColor()));
  lblComment->font = ui::Font("System-Italic", phone ? 11 : 14);
  lblComment->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleHeight |
                                 kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  content.addSubview(lblComment);
}

// Names the date of a side only when that side is not on the listed day. An interval from 23:00 to
// 01:00 reads "23:00 - date, 01:00" under its first day and "date, 23:00 - 01:00" under its
// second; a day strictly between the two ends gets both dates.
std::string LogViewCell::getStringRepresentationForInterval(const TimeInterval& interval,
                                                            const DateComponents& day) {
  FormatterService& formatter = FormatterService::sharedInstance();
  const Date start =
      interval.range && interval.range->fromDate() ? *interval.range->fromDate() : Date();
  // A missing end falls back to the start, which makes both sides equal and leads to the short
  // form below.
  const Date end = interval.range && interval.range->toDate() ? *interval.range->toDate() : start;
  const DateComponents s = DateExtension::dayComponent(start);
  const DateComponents e = DateExtension::dayComponent(end);
  const std::string ts = formatter.formatTime(start), te = formatter.formatTime(end);
  // With both ends on one day no date is written, whatever day was passed in.
  if (s == e) return ts + " - " + te;
  const std::string ds = formatter.formatDate(formatter.currentCalendar().dateFromComponents(s));
  const std::string de = formatter.formatDate(formatter.currentCalendar().dateFromComponents(e));
  if (s == day) return ts + " - " + de + ", " + te;
  if (e == day) return ds + ", " + ts + " - " + te;
  return ds + ", " + ts + " - " + de + ", " + te;
}

void LogViewCell::setupWithTimeInterval(const Ref<TimeInterval>& interval,
                                        const DateComponents& day) {
  // Stored before the null check, so a null interval also disables onEditLog; the labels keep what
  // they showed.
  timeInterval = interval;
  if (!interval) return;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // Stays null when the interval has no category or the lookup finds none; the icon is still
  // requested with it, and the name is emptied below.
  Ref<LogCategory> type;
  if (interval->categoryGuid) {
    type = CategoryService::sharedInstance().categoryByGUID(*interval->categoryGuid);
  }

  Ref<ui::Image> icon = ImageManager::sharedInstance().imageForCategory(type);
  imgViewIcon->image = icon;
  if (icon) {
    // Setting the bounds resizes the icon around its centre, so icons of different sizes stay
    // centred on the same spot; the frame is then snapped to whole points.
    imgViewIcon->setBounds(ui::Rect(0, 0, icon->size().width, icon->size().height));
    imgViewIcon->setFrame(integral(imgViewIcon->frame()));
  }

  lblDate->text = getStringRepresentationForInterval(*interval, day);
  const double durationSize = isPhone() ? 18 : 22;
  lblDuration->text = FormatterService::sharedInstance().formatDuration(
      interval->range ? interval->range->duration() : 0);
  // Replaces the bold font from the constructor when the flat theme is in use.
  lblDuration->font = theme->ios7StyleTheme ? ui::Font::systemFontOfSize(durationSize)
                                            : ui::Font::boldSystemFontOfSize(durationSize);

  Ref<User> user = UserService::sharedInstance().user();
  if (type) {
    lblName->text = user && user->fullPath
                        ? CategoryService::sharedInstance().fullNameForCategory(type)
                        : type->name.value_or("");
  } else {
    lblName->text.clear();
  }

  // Name and date reach to 5 points before the duration and are as tall as their texts.
  const double width = lblDuration->frame().x() - lblName->frame().x() - 5;
  // The old centre is read before the frame changes, so the label keeps its place while its height
  // follows the font. If the duration starts at 240 and the name at 56, the width is 240 - 56 - 5
  // = 179.
  const double nameCentre = lblName->frame().midY();
  const double nameHeight = lblName->font.lineHeight();
  lblName->setFrame(
      integral(ui::Rect(lblName->frame().x(), nameCentre - nameHeight / 2, width, nameHeight)));
  const double dateCentre = lblDate->frame().midY();
  const double dateHeight = lblDate->font.lineHeight();
  lblDate->setFrame(
      integral(ui::Rect(lblName->frame().x(), dateCentre - dateHeight / 2, width, dateHeight)));

  // An interval without a comment writes an empty text, so a reused row does not keep the previous
  // comment.
  lblComment->text = interval->comment.value_or("");
}

void LogViewCell::onEditLog() {
  if (delegate && timeInterval) delegate->didSelectTimeInterval(timeInterval);
}

/*
 * Shows the totals of one activity type in a row made of an icon, two text lines and a duration at
 * the right edge. The constructor sets fonts, colours and provisional frames;
 * setupWithCategoryStatistics fills in the texts and asks for a layout. layoutSubviews then
 * replaces the frames of the two text lines, because their places depend on the real row height
 * and on where the duration starts.
 */
#include "Classes/UI/Logs/GroupedLogsViewCell.h"

#include <cmath>

#include "Classes/Model/LogCategory.h"
#include "Classes/Model/User.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/Service/UserService.h"
#include "Classes/UI/Common/UILabelAutoFit.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

namespace {

// Grows a rectangle outwards to whole points, so text is not cut and edges stay sharp. A top of
// 4.67 with a height of 19 ends at 23.67 and becomes 4 to 24, a height of 20.
ui::Rect integral(ui::Rect r) {
  double x = std::floor(r.x()), y = std::floor(r.y());
  return ui::Rect(x, y, std::ceil(r.maxX()) - x, std::ceil(r.maxY()) - y);
}

}  // namespace

GroupedLogsViewCell::GroupedLogsViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = isPhone();
  const bool flat = theme->ios7StyleTheme;
  const ui::Color color = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  ui::View& content = *customContentView();
  const double w = content.bounds().width(), h = content.bounds().height();

  imgViewIcon = std::make_shared<PixelPerfectView>(ui::Rect(8, (h - 40) / 2, 40, 40));
  imgViewIcon->autoresizingMask =
      kAutoresizingFlexibleTopMargin | kAutoresizingFlexibleBottomMargin;
  content.addSubview(imgViewIcon);

  lblName = cellLabelWithFrame(ui::Rect(60, 7, 145, 20), "");
  lblName->autoresizingMask = kAutoresizingFlexibleHeight;
  lblName->textColor = color;
  lblName->font = ui::Font::systemFontOfSize(phone ? 16 : 20);
  lblName->adjustsFontSizeToFitWidth = true;
  // The factor is relative to the font, so a long name shrinks no further than 12 points: 12 / 16
  // = 0.75 on the phone and 12 / 20 = 0.6 elsewhere.
  lblName->minimumScaleFactor = 12 / lblName->font.pointSize();
  lblName->shadowColor = theme->logsCellLabelShadowColor;
  content.addSubview(lblName);

  lblStatistics = cellLabelWithFrame(ui::Rect(60, 25, 120, 16), color);
  lblStatistics->autoresizingMask = kAutoresizingFlexibleHeight;
  lblStatistics->font = ui::Font::systemFontOfSize(phone ? 9 : 14);
  lblStatistics->shadowColor = theme->logsCellLabelShadowColor;
  lblStatistics->textAlignment = ui::TextAlignment::Left;
  // Both counts on the small phone need a little more than the room left of the duration.
  lblStatistics->adjustsFontSizeToFitWidth = true;
  lblStatistics->minimumScaleFactor = 0.75;
  content.addSubview(lblStatistics);

  // The flexible left margin set below keeps this container at the right edge when the row widens.
  // Its x is also the limit for the statistics line in layoutSubviews, so moving it changes that
  // line's width.
  durationContainer = std::make_shared<ui::View>(flat ? ui::Rect(w - 80 - 10, (h - 18) / 2, 80, 18)
                                                      : ui::Rect(w - 80, (h - 18) / 2, 80, 18));
  durationContainer->autoresizingMask = kAutoresizingFlexibleLeftMargin |
                                        kAutoresizingFlexibleTopMargin |
                                        kAutoresizingFlexibleBottomMargin;
  lblDuration = cellLabelWithFrame(ui::Rect(0, -1, 70, 20), color);
  lblDuration->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  lblDuration->font = ui::Font::boldSystemFontOfSize(phone ? 18 : 22);
  lblDuration->shadowColor = theme->logsCellLabelShadowColor;
  lblDuration->textAlignment = ui::TextAlignment::Right;
  durationContainer->addSubview(lblDuration);
  content.addSubview(durationContainer);

  showsReorderControl = true;
  if (!flat) setAccessoryType(ui::TableViewCellAccessoryType::None);
  selected = false;
}

void GroupedLogsViewCell::setupWithCategoryStatistics(const TotalCategoryStatistics& statistics) {
  // The type can be absent for a GUID, and the name is then blank while the counts and the
  // duration are still shown.
  Ref<LogCategory> type = CategoryService::sharedInstance().categoryByGUID(statistics.categoryGuid);
  imgViewIcon->setImage(ImageManager::sharedInstance().imageForCategory(type));
  lblName->text = type ? type->name.value_or("") : "";

  Ref<User> user = UserService::sharedInstance().user();
  std::string text =
      L("Number of activities") + ": " + std::to_string(statistics.numberOfActivities);
  if (user && user->pauseEnabled) {
    text += "   " + L("Intervals") + ": " + std::to_string(statistics.numberOfIntervals);
  }
  lblStatistics->text = text;

  lblDuration->text =
      FormatterService::sharedInstance().formatDuration(int64_t(statistics.duration));
  resizeToFitWithAlignment(*lblDuration, 2);
  setNeedsLayout();
}

void GroupedLogsViewCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  // Done in the size the table gave the row (taller on a tablet, wider than the 320 points it
  // was made at): name and statistics split the height into three equal gaps, and the
  // statistics reach to the duration.
  const double height = customContentView()->bounds().height();
  const double a = lblName->font.lineHeight(), f = lblStatistics->font.lineHeight();
  // A row of 44 with line heights 19 and 11 leaves 14, so each gap is 4.67: the name starts at
  // 4.67, the statistics at 28.33 and the last gap lies below them. A row lower than both lines
  // gives a negative gap and the lines overlap.
  const double g = (height - a - f) / 3;
  lblName->setFrame(integral(ui::Rect(lblName->frame().x(), g, lblName->frame().width(), a)));
  const double statX = lblStatistics->frame().x();
  lblStatistics->setFrame(
      integral(ui::Rect(statX, 2 * g + a, durationContainer->frame().x() - statX, f)));
}

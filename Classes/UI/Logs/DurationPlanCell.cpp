/*
 * Lays out the plan row once in the constructor and fills it again on each setupWithPlan call. The
 * kind of plan is a small caption, the value sits in a container of its own, and the bell shares
 * that container so that both move together. setupWithPlan chooses the texts first, then the
 * vertical places, and last the bell, whose position depends on the finished value text.
 */
#include "Classes/UI/Logs/DurationPlanCell.h"

#include <cmath>

#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "Classes/UI/Logs/HistoryText.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

DurationPlanCell::DurationPlanCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = isPhone();
  const ui::Color color = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  const double size = phone ? 15 : 20;
  titleLabel = cellLabelWithFrame(ui::Rect(13, 13, 100, 22), L("My plan"), color);
  titleLabel->font = theme->cellTextFieldLabelFont.fontWithSize(size);
  customContentView()->addSubview(titleLabel);

  // Caption and value container share one right edge: 226 + 80 and 156 + 150 both give 306, less
  // the margin. The flexible left margin keeps them at the right when the row widens.
  planTypeLabel = cellLabelWithFrame(ui::Rect(226 - margin(), 10, 80, 14), color);
  planTypeLabel->textAlignment = ui::TextAlignment::Right;
  planTypeLabel->font = ui::Font::systemFontOfSize(phone ? 7 : 12);
  planTypeLabel->adjustsFontSizeToFitWidth = true;
  // The factor is relative to the font, so the caption shrinks to 6 points at the least: 6/7 on a
  // phone, 6/12 on a tablet.
  planTypeLabel->minimumScaleFactor = 6 / planTypeLabel->font.pointSize();
  planTypeLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  customContentView()->addSubview(planTypeLabel);

  plannedDurationContainer = std::make_shared<ui::View>(ui::Rect(156 - margin(), 14, 150, 22));
  plannedDurationContainer->autoresizingMask = kAutoresizingFlexibleLeftMargin;
  plannedDurationLabel = cellLabelWithFrame(ui::Rect(0, 0, 150, 22), color);
  plannedDurationLabel->textAlignment = ui::TextAlignment::Right;
  plannedDurationLabel->font = theme->cellTextFieldLabelFont.fontWithSize(size - 1);
  plannedDurationLabel->adjustsFontSizeToFitWidth = true;
  plannedDurationLabel->minimumScaleFactor = 8 / plannedDurationLabel->font.pointSize();
  plannedDurationContainer->addSubview(plannedDurationLabel);
  bellImageView = std::make_shared<ui::ImageView>(ui::Rect(0, 4, 14, 14));
  bellImageView->image = theme->imageBell();
  bellImageView->hidden = true;
  plannedDurationContainer->addSubview(bellImageView);
  customContentView()->addSubview(plannedDurationContainer);
  setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

// A plan of type 1 counts with a duration above zero, any other type with a finish time.
// Everything else, a null plan included, shows "None".
void DurationPlanCell::setupWithPlan(const Ref<Plan>& plan) {
  FormatterService& formatter = FormatterService::sharedInstance();
  ui::Rect container = plannedDurationContainer->frame();
  bool planned = false;
  if (plan && plan->planType() == 1 && plan->plannedDuration > 0) {
    plannedDurationLabel->text = formatter.formatDuration(int64_t(plan->plannedDuration));
    planTypeLabel->text = HistoryText::upperCased(L("Max. duration"));
    planned = true;
  } else if (plan && plan->planType() != 1 && plan->plannedFinish) {
    plannedDurationLabel->text = formatter.formatDateTime(*plan->plannedFinish);
    planTypeLabel->text = HistoryText::upperCased(L("Finish before"));
    planned = true;
  } else {
    plannedDurationLabel->text = L("None");
  }
  container.origin.y = planned ? 16 : 10;
  if (planned && !isPhone()) {
    // A tablet's larger kind and value would meet at the phone's places: the kind goes to the
    // top of the row and the value right under it.
    ui::Rect kind = planTypeLabel->frame();
    kind.origin.y = 7;
    kind.size.height = std::ceil(planTypeLabel->font.lineHeight());
    planTypeLabel->setFrame(kind);
    container.origin.y = kind.maxY() + 1;
  }
  plannedDurationContainer->setFrame(container);
  planTypeLabel->hidden = !planned;
  // planned is true only for a non-null plan, so testing it first protects the read of alertTime.
  bellImageView->hidden = !(planned && plan->alertTime != 0);
  if (!bellImageView->hidden) {
    const ui::Rect label = plannedDurationLabel->frame();
    const double textWidth = plannedDurationLabel->font.widthOfText(plannedDurationLabel->text);
    ui::Rect bell = bellImageView->frame();
    // The value is right-aligned, so its text starts at the label's right edge less the text
    // width. A text 60 wide puts the bell at 150 - 60 - 3 - 14 = 73.
    bell.origin.x = label.x() + label.width() - textWidth - 3 - bell.width();
    bellImageView->setFrame(bell);
  }
}

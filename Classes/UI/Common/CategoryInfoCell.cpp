/*
 * Shows three totals side by side in one grouped row. The constructor makes the labels; the two
 * setupWith methods get their numbers from the category service or from a dictionary and both end
 * in setup, which writes the texts. Missing data shows as zeros.
 */
#include "Classes/UI/Common/CategoryInfoCell.h"

#include <cmath>

#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

CategoryInfoCell::CategoryInfoCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool phone = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
  const ui::Rect c = customContentView()->bounds();
  const double w = std::floor(c.width() / 3);
  // Pointers to the members let one loop create all three labels; the order here is their order
  // from left to right.
  Ref<ui::Label>* labels[] = {&lblTotalTime, &lblLogs, &lblIntervals};
  for (int i = 0; i < 3; ++i) {
    auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, w, 14));
    // Centres fall at one, three and five sixths of the width: in a 300-point row at 50, 150 and
    // 250, each label 100 wide.
    label->setCenter(ui::Point{c.width() * (1 + 2 * i) / 6, c.midY() + 1});
    label->font = ui::Font::systemFontOfSize(phone ? 11 : 14);
    label->textColor = theme->categoryCellLabelColor.value_or(ui::Color::darkGrayColor());
    label->textAlignment = ui::TextAlignment::Center;
    label->backgroundColor = ui::Color::clearColor();
    label->adjustsFontSizeToFitWidth = true;
    // Thirds of the row at any width, centred on its height.
    label->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleWidth |
                              kAutoresizingFlexibleRightMargin | kAutoresizingFlexibleTopMargin |
                              kAutoresizingFlexibleBottomMargin;
    customContentView()->addSubview(label);
    *labels[i] = label;
  }
  setAccessoryType(ui::TableViewCellAccessoryType::None);
  setSelected(false);
}

// A null category or one without a guid has nothing to look up, so the row is reset to zeros
// rather than left with its earlier numbers.
void CategoryInfoCell::setupWithCategory(const Ref<LogCategory>& category) {
  if (!category || !category->guid) {
    setup(0, 0, 0);
    return;
  }
  CategoryTotals totals = CategoryService::sharedInstance().totalStatisticsByGUID(*category->guid);
  setup(totals.duration, totals.numberOfActivities, totals.numberOfIntervals);
}

void CategoryInfoCell::setupWithStatsDictionary(const Value& stats) {
  auto number = [&stats](const char* key) -> int64_t {
    // Anything but a dictionary, or a missing key, counts as 0, so a dictionary with just "total"
    // still fills the row.
    if (!stats.isDictionary() || !stats.contains(key)) return 0;
    return stats[key].asInteger();
  };
  setup(number("total"), number("activities"), number("intervals"));
}

// showIntervals is read here, so set it before calling any of the setup methods; a later change
// shows at the next call. When it is off the third label is emptied but keeps its place.
void CategoryInfoCell::setup(int64_t total, int64_t activities, int64_t intervals) {
  lblTotalTime->text =
      L("Total time") + ": " + FormatterService::sharedInstance().formatDuration(total);
  lblLogs->text = L("Number of activities") + ": " + std::to_string(int(activities));
  lblIntervals->text =
      showIntervals ? L("Intervals") + ": " + std::to_string(int(intervals)) : std::string();
}

/*
 * Shows one node of a duration tree as a row with its names on the left and its duration above its
 * share on the right. The constructor fixes the horizontal places, setupWithCategoryDuration fills
 * in the texts and the level's indent, and layoutSubviews settles the vertical places once the row
 * has its real height. Font size and row height depend on the node's level alone, so a table can
 * ask for the height before a cell exists.
 */
#include "statistics/StatisticsViewCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/Localization.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UILabelApplicationTheme.h"

namespace {

bool phone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }

}  // namespace

StatisticsViewCell::StatisticsViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const ui::Color labelColor = theme->logsCellLabelColor.value_or(ui::Color::blackColor());
  const ui::Rect content = customContentView()->frame();
  // A provisional split into halves; layoutSubviews replaces the vertical places of both figures.
  const double h = std::round(content.height() / 2);

  categoryLabel = cellLabelWithFrame(ui::Rect(15, 10, 200, 17), "");
  categoryLabel->textColor = labelColor;
  categoryLabel->shadowColor = theme->logsCellLabelShadowColor;
  customContentView()->addSubview(categoryLabel);

  // The figures end where the other rows' values do, clear of the screen's edge.
  const double right = content.width() - valueRightInset();
  durationLabel = std::make_shared<ui::Label>(ui::Rect(right - 80, 3, 80, h));
  durationLabel->font = ui::Font::boldSystemFontOfSize(15);
  durationLabel->adjustsFontSizeToFitWidth = true;
  // A ratio of 0.8, which lets a long duration shrink from 15 to 12 points before it is cut off.
  durationLabel->minimumScaleFactor = 12.0 / 15.0;
  durationLabel->textAlignment = ui::TextAlignment::Right;
  durationLabel->textColor = labelColor;
  durationLabel->shadowColor = theme->logsCellLabelShadowColor;
  durationLabel->backgroundColor = ui::Color::clearColor();
  // The flexible left margin keeps the label's distance to the right edge when the row's width
  // changes.
  durationLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleHeight;
  customContentView()->addSubview(durationLabel);

  percentLabel = std::make_shared<ui::Label>(ui::Rect(right - 50, h, 50, h - 1));
  percentLabel->textColor = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  percentLabel->shadowColor = theme->logsCellLabelShadowColor;
  percentLabel->shadowOffset = ui::Size{0, 1};
  percentLabel->font = ui::Font::systemFontOfSize(phone() ? 10 : 14);
  percentLabel->adjustsFontSizeToFitWidth = true;
  percentLabel->textAlignment = ui::TextAlignment::Right;
  percentLabel->backgroundColor = ui::Color::clearColor();
  percentLabel->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleHeight;
  customContentView()->addSubview(percentLabel);
  accessoryType = ui::TableViewCellAccessoryType::None;
}

// Levels from 2 down share the smallest size, and a negative level counts as the root.
double StatisticsViewCell::fontSizeForCategoryDuration(const CategoryDuration& node) {
  const bool p = phone();
  if (node.level <= 0) return p ? 16 : 20;
  if (node.level == 1) return p ? 14 : 18;
  return p ? 12 : 16;
}

double StatisticsViewCell::heightForCategoryDuration(const CategoryDuration& node) {
  // On a phone the levels give rows of 36, 32 and 28 points.
  return 2 * fontSizeForCategoryDuration(node) + 4;
}

std::string StatisticsViewCell::percentText(int64_t duration, int64_t total) {
  char buffer[32];
  // Converted before dividing, since whole numbers would lose the fraction: 45 of 360 gives 12.5.
  const double share = total > 0 ? double(duration) / double(total) * 100 : 0;
  std::snprintf(buffer, sizeof buffer, "%.1f%%", share);
  return buffer;
}

void StatisticsViewCell::setupWithCategoryDuration(const CategoryDuration& node,
                                                   int64_t totalDuration) {
  const double s = fontSizeForCategoryDuration(node);
  const int level = std::max(0, int(node.level));
  categoryLabel->font = ui::Font::systemFontOfSize(s);
  // The indent is taken off the width, so the right edge stays at 215: level 2 starts at 35 and is
  // 180 wide. The font is set first because the height is read from it.
  categoryLabel->setFrame(
      ui::Rect(15 + 10 * level, 10, 200 - 10 * level, std::ceil(categoryLabel->font.lineHeight())));
  std::string names;
  for (const std::string& guid : node.categories) {
    Ref<LogCategory> type = CategoryService::sharedInstance().categoryByGUID(guid);
    if (!names.empty()) names += ", ";
    // A GUID without a type still adds an entry, the localised "Unknown", so the row shows that
    // something was there.
    names += type ? type->name.value_or("") : L("Unknown");
  }
  categoryLabel->text = names;
  percentLabel->text = percentText(node.duration, totalDuration);
  durationLabel->text = FormatterService::sharedInstance().formatDuration(node.duration);
}

void StatisticsViewCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  // A row is made 44 points high and then given its node's height, lower for the deeper levels;
  // the duration and its share are stacked in the height the row has, so the share stays inside
  // its row, and the duration gives up a little of its size (not below 12 points) where a deep
  // row is too low for both.
  const double rowHeight = customContentView()->bounds().height();
  const double percentHeight = std::ceil(percentLabel->font.lineHeight());
  // Allows 1.2 points of height for a point of font. A row of 28 with a share line of 12 leaves
  // 16, so the duration gets 13 points; a row of 36 leaves 24, and the result of 20 is capped at
  // 15.
  const double durationSize =
      std::clamp(std::floor((rowHeight - percentHeight) / 1.2), 12.0, 15.0);
  durationLabel->font = ui::Font::boldSystemFontOfSize(durationSize);
  const double durationHeight = std::ceil(durationLabel->font.lineHeight());
  // Centres the two lines as one block. If they are taller than the row, the block starts at its
  // top edge instead of above it.
  const double top = std::max(0.0, std::round((rowHeight - durationHeight - percentHeight) / 2));
  ui::Rect duration = durationLabel->frame();
  duration.origin.y = top;
  duration.size.height = durationHeight;
  durationLabel->setFrame(duration);
  ui::Rect percent = percentLabel->frame();
  percent.origin.y = top + durationHeight;
  percent.size.height = percentHeight;
  percentLabel->setFrame(percent);
  ui::Rect name = categoryLabel->frame();
  // Replaces the fixed top of 10 from the setup, so the names are centred whatever height the row
  // got.
  name.origin.y = std::round((rowHeight - name.height()) / 2);
  categoryLabel->setFrame(name);
}

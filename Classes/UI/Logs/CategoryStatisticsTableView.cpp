/*
 * Shows a tree of durations as flat table rows. setCategoryToDurationStatistics() flattens the
 * nodes into allItems, whose index is the row number in the cell and height callbacks. Shares are
 * worked out against totalDuration, which is set separately; neither setter reloads the table, so
 * the caller sets both and then reloads. The installed maker serves all instances, and its cell
 * and height functions are checked independently, each with a built-in fallback.
 */
#include "Classes/UI/Logs/CategoryStatisticsTableView.h"

#include <cstdio>

#include "Classes/Service/CategoryService.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/ZNRTree.h"
#include "Classes/UI/Common/DefaultViewCell.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {

CategoryStatisticsTableView::CellMaker& cellMaker() {
  static CategoryStatisticsTableView::CellMaker maker;
  return maker;
}

double fontSizeForLevel(int level) {
  const bool phone = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
  const double base = phone ? 16 : 20;
  // Levels are clamped to 0 to 2, two points apart: a phone gives 16, 14 and 12, other devices 20,
  // 18 and 16. Level 5 on a phone still gives 12.
  return base - 2 * double(std::min(std::max(level, 0), 2));
}

}  // namespace

void CategoryStatisticsTableView::setCellMaker(CellMaker maker) { cellMaker() = std::move(maker); }

CategoryStatisticsTableView::CategoryStatisticsTableView(ui::Rect frame, ui::TableViewStyle style)
    : ui::TableView(frame, style) {
  dataSource = this;
  delegate = this;
  auto background = std::make_shared<ui::View>(ui::Rect(0, 0, frame.width(), frame.height()));
  background->backgroundColor = ApplicationTheme::currentTheme()->tableBackgroundColor;
  background->autoresizingMask = kAutoresizingFlexibleSize;
  backgroundView = background;
}

// The table base is destroyed after the data source and delegate bases, so its pointers to them
// are cleared while they are still valid.
CategoryStatisticsTableView::~CategoryStatisticsTableView() {
  dataSource = nullptr;
  delegate = nullptr;
}

void CategoryStatisticsTableView::setCategoryToDurationStatistics(
    const std::vector<Ref<CategoryDuration>>& nodes) {
  topLevelItems = ZNRTreeArray::topLevelItems(nodes);
  allItems = ZNRTreeArray::allItems(topLevelItems);
}

std::string CategoryStatisticsTableView::namesForNode(const CategoryDuration& node) {
  std::string names;
  for (const std::string& guid : node.categories) {
    Ref<LogCategory> type = CategoryService::sharedInstance().categoryByGUID(guid);
    if (!type) continue;
    // The separator depends on text already written, not on the loop position, so an unknown guid
    // at the front leaves no leading comma.
    if (!names.empty()) names += ", ";
    names += type->name.value_or("");
  }
  return names;
}

std::string CategoryStatisticsTableView::shareText(const CategoryDuration& node, uint64_t total) {
  // Converting to double first keeps the fraction: 1 of 8 gives "12.5%", where integer division
  // would give 12. A zero total yields "0.0%" instead of a division by zero.
  const double share = total > 0 ? double(node.duration) * 100.0 / double(total) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", share);
  return text;
}

Ref<ui::TableViewCell> CategoryStatisticsTableView::cellForRowAtIndexPath(ui::TableView& table,
                                                                          ui::IndexPath path) {
  const Ref<CategoryDuration>& node = allItems.at(size_t(path.row));
  Ref<ui::TableViewCell> cell;
  if (cellMaker().cell) cell = cellMaker().cell(node, totalDuration);
  // A maker's grouped row learns its place in the list as the plain row does.
  if (auto grouped = std::dynamic_pointer_cast<AbstractGroupedCell>(cell))
    grouped->prepareForTableView(table, path);
  if (!cell) {
    auto row = std::make_shared<DefaultViewCell>("CellID");
    const double size = fontSizeForLevel(node->level);
    row->titleLabel->text = namesForNode(*node);
    row->titleLabel->font = ui::Font::systemFontOfSize(size);
    ui::Rect f = row->titleLabel->frame();
    // Unlike the font size, the indent isn't capped: level 3 moves the title 30 points but keeps
    // the font of level 2.
    f.origin.x += 10 * double(std::max(node->level, 0));
    row->titleLabel->setFrame(f);
    row->detailLabel->text = shareText(*node, totalDuration) + " " +
                             FormatterService::sharedInstance().formatDuration(node->duration);
    row->prepareForTableView(table, path);
    cell = row;
  }
  cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
  return cell;
}

double CategoryStatisticsTableView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  const Ref<CategoryDuration>& node = allItems.at(size_t(path.row));
  if (cellMaker().height) return cellMaker().height(node);
  // On a phone this gives 36 points at level 0 and 28 from level 2 on.
  return fontSizeForLevel(node->level) * 2 + 4;
}

#include "platform/uikit/TableView.h"

#include <algorithm>

#include "platform/foundation/AutoreleasePool.h"

namespace ui {

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {
  if (style == TableViewStyle::Grouped) {
    sectionHeaderHeight = 10;
    sectionFooterHeight = 10;
  }
}

bool TableView::valid(IndexPath p) const {
  return p.section >= 0 && p.section < int(sections_.size()) && p.row >= 0 &&
         p.row < int(sections_[size_t(p.section)].cells.size());
}

Ref<TableViewCell> TableView::makeCell(IndexPath path) {
  Ref<TableViewCell> cell = dataSource->cellForRowAtIndexPath(*this, path);
  if (!cell)
    cell = std::make_shared<TableViewCell>();  // the platform would crash; show a blank row
  cell->editing = editing_;
  return cell;
}

void TableView::loadSection(int s) {
  Section& sec = sections_[size_t(s)];
  for (auto& c : sec.cells) c->removeFromSuperview();
  sec = Section{};
  sec.headerTitle = dataSource->titleForHeaderInSection(*this, s);
  sec.footerTitle = dataSource->titleForFooterInSection(*this, s);
  if (delegate) {
    sec.headerView = delegate->viewForHeaderInSection(*this, s);
    sec.footerView = delegate->viewForFooterInSection(*this, s);
    sec.headerHeight = delegate->heightForHeaderInSection(*this, s);
    sec.footerHeight = delegate->heightForFooterInSection(*this, s);
  }
  if (sec.headerHeight < 0 || !delegate) {
    sec.headerHeight = (sec.headerTitle || sec.headerView) ? sectionHeaderHeight : 0;
  }
  if (sec.footerHeight < 0 || !delegate) {
    sec.footerHeight = (sec.footerTitle || sec.footerView) ? sectionFooterHeight : 0;
  }
  int rows = std::max(0, dataSource->numberOfRowsInSection(*this, s));
  for (int r = 0; r < rows; ++r) {
    IndexPath p{s, r};
    double h = delegate ? delegate->heightForRowAtIndexPath(*this, p) : -1;
    sec.heights.push_back(h < 0 ? rowHeight : h);
    sec.cells.push_back(makeCell(p));
  }
}

void TableView::reloadData() {
  loaded_ = true;
  for (auto& sec : sections_) {
    for (auto& c : sec.cells) c->removeFromSuperview();
  }
  sections_.clear();
  if (!dataSource) return;
  int n = std::max(0, dataSource->numberOfSectionsInTableView(*this));
  sections_.resize(size_t(n));
  for (int s = 0; s < n; ++s) loadSection(s);
  if (selected_ && !valid(*selected_)) selected_.reset();
  placeRows();
}

void TableView::ensureLoaded() {
  if (!loaded_) reloadData();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths) {
  if (!dataSource) return;
  if (!loaded_) {
    reloadData();
    return;
  }
  for (IndexPath p : paths) {
    if (!valid(p)) continue;
    Section& sec = sections_[size_t(p.section)];
    sec.cells[size_t(p.row)]->removeFromSuperview();
    double h = delegate ? delegate->heightForRowAtIndexPath(*this, p) : -1;
    sec.heights[size_t(p.row)] = h < 0 ? rowHeight : h;
    sec.cells[size_t(p.row)] = makeCell(p);
  }
  placeRows();
}

void TableView::reloadSections(const std::vector<int>& sections) {
  if (!dataSource) return;
  if (!loaded_ || dataSource->numberOfSectionsInTableView(*this) != int(sections_.size())) {
    reloadData();
    return;
  }
  for (int s : sections) {
    if (s >= 0 && s < int(sections_.size())) loadSection(s);
  }
  placeRows();
}

void TableView::placeRows() {
  double y = tableHeaderView ? tableHeaderView->frame().height() : 0;
  double w = frame().width();
  if (tableHeaderView) {
    if (tableHeaderView->superview() != this) addSubview(tableHeaderView);
    tableHeaderView->setFrame(Rect(0, 0, w, tableHeaderView->frame().height()));
  }
  for (int s = 0; s < int(sections_.size()); ++s) {
    Section& sec = sections_[size_t(s)];
    if (sec.headerView) {
      if (sec.headerView->superview() != this) addSubview(sec.headerView);
      sec.headerView->setFrame(Rect(0, y, w, sec.headerHeight));
    }
    y += sec.headerHeight;
    for (size_t r = 0; r < sec.cells.size(); ++r) {
      auto& cell = sec.cells[r];
      if (cell->superview() != this) addSubview(cell);
      cell->setFrame(Rect(0, y, w, sec.heights[r]));
      cell->setSelected(selected_ && *selected_ == IndexPath{s, int(r)});
      if (delegate) delegate->willDisplayCell(*this, *cell, IndexPath{s, int(r)});
      y += sec.heights[r];
    }
    if (sec.footerView) {
      if (sec.footerView->superview() != this) addSubview(sec.footerView);
      sec.footerView->setFrame(Rect(0, y, w, sec.footerHeight));
    }
    y += sec.footerHeight;
  }
  if (tableFooterView) {
    if (tableFooterView->superview() != this) addSubview(tableFooterView);
    tableFooterView->setFrame(Rect(0, y, w, tableFooterView->frame().height()));
    y += tableFooterView->frame().height();
  }
  contentSize = Size{w, y};
}

void TableView::layoutSubviews() {
  ensureLoaded();
  placeRows();
}

void TableView::scrolled() {
  if (delegate) delegate->scrollViewDidScroll(*this);
}

int TableView::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= int(sections_.size())) return 0;
  return int(sections_[size_t(section)].cells.size());
}

Ref<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath p) const {
  return valid(p) ? sections_[size_t(p.section)].cells[size_t(p.row)] : nullptr;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (int s = 0; s < int(sections_.size()); ++s) {
    const auto& cells = sections_[size_t(s)].cells;
    for (int r = 0; r < int(cells.size()); ++r) {
      if (cells[size_t(r)].get() == &cell) return IndexPath{s, r};
    }
  }
  return std::nullopt;
}

std::vector<Ref<TableViewCell>> TableView::visibleCells() const {
  std::vector<Ref<TableViewCell>> out;
  for (const auto& sec : sections_) out.insert(out.end(), sec.cells.begin(), sec.cells.end());
  return out;
}

std::optional<std::string> TableView::headerTitle(int s) const {
  return s >= 0 && s < int(sections_.size()) ? sections_[size_t(s)].headerTitle : std::nullopt;
}
std::optional<std::string> TableView::footerTitle(int s) const {
  return s >= 0 && s < int(sections_.size()) ? sections_[size_t(s)].footerTitle : std::nullopt;
}
Ref<View> TableView::headerView(int s) const {
  return s >= 0 && s < int(sections_.size()) ? sections_[size_t(s)].headerView : nullptr;
}
Ref<View> TableView::footerView(int s) const {
  return s >= 0 && s < int(sections_.size()) ? sections_[size_t(s)].footerView : nullptr;
}

Rect TableView::rectForRowAtIndexPath(IndexPath p) const {
  auto cell = cellForRowAtIndexPath(p);
  return cell ? cell->frame() : Rect();
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> path, bool) {
  if (selected_) {
    if (auto c = cellForRowAtIndexPath(*selected_)) c->setSelected(false);
  }
  selected_ = path && valid(*path) ? path : std::nullopt;
  if (selected_) {
    if (auto c = cellForRowAtIndexPath(*selected_)) c->setSelected(true);
  }
}

void TableView::deselectRowAtIndexPath(IndexPath path, bool) {
  if (selected_ && *selected_ == path) selectRowAtIndexPath(std::nullopt);
}

void TableView::scrollToRowAtIndexPath(IndexPath path, bool) {
  scrolledTo_ = path;
  Rect r = rectForRowAtIndexPath(path);
  setContentOffset(Point{0, r.y()});
}

void TableView::setEditing(bool editing, bool) {
  editing_ = editing;
  for (auto& sec : sections_) {
    for (auto& c : sec.cells) c->editing = editing;
  }
}

bool TableView::tapRow(IndexPath path) {
  AutoreleasePool::Scope event;  // what the touch frees goes once it has been handled
  ensureLoaded();
  if (!valid(path) || !userInteractionEnabled || isHiddenInHierarchy()) return false;
  if (editing_ ? !allowsSelectionDuringEditing : !allowsSelection) return false;
  // A row that takes no touches (a greyed-out action) is not selected by one.
  if (auto cell = cellForRowAtIndexPath(path); cell && !cell->userInteractionEnabled) return false;
  std::optional<IndexPath> target =
      delegate ? delegate->willSelectRowAtIndexPath(*this, path) : path;
  if (!target || !valid(*target)) return false;
  if (selected_ && *selected_ != *target) {
    IndexPath old = *selected_;
    selectRowAtIndexPath(std::nullopt);
    if (delegate) delegate->didDeselectRowAtIndexPath(*this, old);
  }
  selectRowAtIndexPath(*target);
  if (delegate) delegate->didSelectRowAtIndexPath(*this, *target);
  return true;
}

bool TableView::tapAccessory(IndexPath path) {
  AutoreleasePool::Scope event;  // what the touch frees goes once it has been handled
  ensureLoaded();
  auto cell = cellForRowAtIndexPath(path);
  if (!cell) return false;
  auto type = cell->accessoryType;
  if (type != TableViewCellAccessoryType::DetailDisclosureButton &&
      type != TableViewCellAccessoryType::DetailButton) {
    return false;
  }
  if (delegate) delegate->accessoryButtonTappedForRowWithIndexPath(*this, path);
  return true;
}

std::vector<TableViewRowAction> TableView::swipeActions(IndexPath path) {
  ensureLoaded();
  if (!valid(path) || !dataSource || !dataSource->canEditRowAtIndexPath(*this, path)) return {};
  std::vector<TableViewRowAction> actions;
  if (delegate) actions = delegate->editActionsForRowAtIndexPath(*this, path);
  if (!actions.empty()) return actions;
  auto style = delegate ? delegate->editingStyleForRowAtIndexPath(*this, path)
                        : TableViewCellEditingStyle::Delete;
  if (style != TableViewCellEditingStyle::Delete) return {};
  TableViewRowAction del;
  del.style = TableViewRowActionStyle::Destructive;
  del.title = "Delete";
  if (delegate) {
    if (auto t = delegate->titleForDeleteConfirmationButton(*this, path)) del.title = *t;
  }
  del.handler = [this](const TableViewRowAction&, IndexPath p) {
    if (dataSource) dataSource->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, p);
  };
  actions.push_back(std::move(del));
  return actions;
}

bool TableView::performSwipeAction(IndexPath path, const std::string& title) {
  AutoreleasePool::Scope event;  // what the touch frees goes once it has been handled
  for (auto& a : swipeActions(path)) {
    if (a.title == title) {
      if (a.handler) a.handler(a, path);
      return true;
    }
  }
  return false;
}

bool TableView::swipeToDelete(IndexPath path) {
  AutoreleasePool::Scope event;  // what the touch frees goes once it has been handled
  auto actions = swipeActions(path);
  for (auto& a : actions) {
    if (a.style == TableViewRowActionStyle::Destructive) {
      if (a.handler) a.handler(a, path);
      return true;
    }
  }
  return false;
}

bool TableView::moveRow(IndexPath from, IndexPath to) {
  ensureLoaded();
  if (!editing_ || !dataSource || !valid(from) || !dataSource->canMoveRowAtIndexPath(*this, from)) {
    return false;
  }
  if (delegate) to = delegate->targetIndexPathForMove(*this, from, to);
  if (to.section < 0 || to.section >= int(sections_.size())) return false;
  auto& src = sections_[size_t(from.section)];
  Ref<TableViewCell> cell = src.cells[size_t(from.row)];
  double h = src.heights[size_t(from.row)];
  src.cells.erase(src.cells.begin() + from.row);
  src.heights.erase(src.heights.begin() + from.row);
  auto& dst = sections_[size_t(to.section)];
  to.row = std::clamp(to.row, 0, int(dst.cells.size()));
  dst.cells.insert(dst.cells.begin() + to.row, cell);
  dst.heights.insert(dst.heights.begin() + to.row, h);
  dataSource->moveRowAtIndexPath(*this, from, to);
  placeRows();
  return true;
}

}  // namespace ui

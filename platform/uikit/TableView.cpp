/*
 * Turns what the data source and delegate report into section geometry, and keeps live cells just
 * for the rows that cross the viewport. Loading fills sections_ with titles, views and row
 * heights; placeRows() then works out the y positions, sets contentSize, recycles cells that left
 * and makes those that came in. Layout, reloads and scrolling of a loaded table go through
 * placeRows(), so a changed height shows once it has run. cells_ maps index paths to the cells on
 * the table, reusable_ holds spares by identifier, and recycle() moves a cell from the first
 * towards the second.
 */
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

// The section is checked before it is used as an index. Row counts come from heights, so a path is
// judged against what was last loaded, not against what the data source would answer now.
bool TableView::valid(IndexPath p) const {
  return p.section >= 0 && p.section < int(sections_.size()) && p.row >= 0 &&
         p.row < int(sections_[size_t(p.section)].heights.size());
}

// Takes the spare recycled last. prepareForReuse() runs here, on the way out, so a spare keeps its
// old content until somebody asks for it. Null tells the data source to build a new cell.
Ref<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
  auto it = reusable_.find(identifier);
  if (it == reusable_.end() || it->second.empty()) return nullptr;
  Ref<TableViewCell> cell = std::move(it->second.back());
  it->second.pop_back();
  cell->prepareForReuse();
  return cell;
}

// Leaves cells_ untouched: callers erase the entry themselves, or clear the whole map as
// recycleAll() does. The selection mark is cleared so that a spare does not bring it to another
// row.
void TableView::recycle(const Ref<TableViewCell>& cell) {
  cell->removeFromSuperview();
  cell->setSelected(false);
  // A screenful of spares is all scrolling ever needs.
  constexpr size_t kSpares = 64;
  // A cell without an identifier could not be found again, so it is simply let go. The limit
  // counts per identifier, not over all spares.
  if (!cell->reuseIdentifier().empty()) {
    auto& spares = reusable_[cell->reuseIdentifier()];
    if (spares.size() < kSpares) spares.push_back(cell);
  }
}

void TableView::recycleAll() {
  for (auto& [path, cell] : cells_) recycle(cell);
  cells_.clear();
}

// Does not check dataSource; placeRows() and findRow() both return early without one before they
// get here.
Ref<TableViewCell> TableView::makeCell(IndexPath path) {
  Ref<TableViewCell> cell = dataSource->cellForRowAtIndexPath(*this, path);
  if (!cell)
    cell = std::make_shared<TableViewCell>();  // the platform would crash; show a blank row
  showEditing(*cell, path);
  return cell;
}

// Asks the data source whether the row can be edited before asking the delegate how; with no
// delegate an editable row gets Delete. Outside editing nobody is asked and the cell goes back to
// None and not movable.
void TableView::showEditing(TableViewCell& cell, IndexPath path) {
  TableViewCellEditingStyle style = TableViewCellEditingStyle::None;
  bool movable = false;
  if (editing_ && dataSource) {
    if (dataSource->canEditRowAtIndexPath(*this, path))
      style = delegate ? delegate->editingStyleForRowAtIndexPath(*this, path)
                       : TableViewCellEditingStyle::Delete;
    movable = dataSource->canMoveRowAtIndexPath(*this, path);
  }
  // Layout is requested just when one of the three values changes, so running this again over
  // cells that are already right costs no layout.
  if (cell.editing == editing_ && cell.editingStyle == style && cell.movable == movable) return;
  cell.editing = editing_;
  cell.editingStyle = style;
  cell.movable = movable;
  cell.setNeedsLayout();
}

// A negative height from the delegate means "use rowHeight". Zero is kept as given, so a delegate
// can collapse a row: -1 gives 44 by default, 0 gives 0.
double TableView::rowHeightAt(IndexPath p) {
  double h = delegate ? delegate->heightForRowAtIndexPath(*this, p) : -1;
  return h < 0 ? rowHeight : h;
}

// Rebuilds one section from the data source and delegate. It needs a data source and an index
// within sections_, and sets no positions: tops, top and bottom stay empty or zero until
// placeRows() runs.
void TableView::loadSection(int s) {
  // Paths sort by section and then row, so the section's cells sit next to each other in the map.
  // They go first because they show rows about to be replaced.
  for (auto it = cells_.lower_bound(IndexPath{s, 0});
       it != cells_.end() && it->first.section == s;) {
    recycle(it->second);
    it = cells_.erase(it);
  }
  Section& sec = sections_[size_t(s)];
  // Must come before the section is overwritten: the old header and footer references are needed
  // to take the views off the table and out of sectionViews_, which holds raw pointers.
  forgetSectionViews(sec);
  sec = Section{};
  sec.headerTitle = dataSource->titleForHeaderInSection(*this, s);
  sec.footerTitle = dataSource->titleForFooterInSection(*this, s);
  if (delegate) {
    sec.headerView = delegate->viewForHeaderInSection(*this, s);
    sec.footerView = delegate->viewForFooterInSection(*this, s);
    sec.headerHeight = delegate->heightForHeaderInSection(*this, s);
    sec.footerHeight = delegate->heightForFooterInSection(*this, s);
    if (sec.headerView) sectionViews_.insert(sec.headerView.get());
    if (sec.footerView) sectionViews_.insert(sec.footerView.get());
  }
  // Without a delegate the height is still the 0 from Section{}, so the test for a negative value
  // alone would miss the default. A plain table with a title and a delegate answer of -1 gets 22;
  // with neither title nor view it gets 0.
  if (sec.headerHeight < 0 || !delegate) {
    sec.headerHeight = (sec.headerTitle || sec.headerView) ? sectionHeaderHeight : 0;
  }
  if (sec.footerHeight < 0 || !delegate) {
    sec.footerHeight = (sec.footerTitle || sec.footerView) ? sectionFooterHeight : 0;
  }
  // A negative count is taken as no rows, since the cast to size_t would turn it into a huge
  // reservation.
  int rows = std::max(0, dataSource->numberOfRowsInSection(*this, s));
  sec.heights.reserve(size_t(rows));
  for (int r = 0; r < rows; ++r) sec.heights.push_back(rowHeightAt(IndexPath{s, r}));
}

void TableView::forgetSectionViews(const Section& sec) {
  for (const Ref<View>& v : {sec.headerView, sec.footerView}) {
    if (!v) continue;
    if (v->superview() == this) v->removeFromSuperview();
    sectionViews_.erase(v.get());
  }
}

// Drops the cells and sections and reads everything anew. The selection survives by position: if
// row {0, 5} was selected and section 0 still has six rows, {0, 5} stays selected whatever it now
// shows.
void TableView::reloadData() {
  // Set before any callback, so a data source or delegate that calls a method using ensureLoaded()
  // during the load does not start a second one.
  loaded_ = true;
  recycleAll();
  for (auto& sec : sections_) forgetSectionViews(sec);
  sections_.clear();
  sectionViews_.clear();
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

// Asks again for the heights of the given rows and drops their cells, so placeRows() makes new
// ones for those on show. Row counts are not read again, and paths outside the loaded rows are
// skipped.
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths) {
  if (!dataSource) return;
  if (!loaded_) {
    reloadData();
    return;
  }
  for (IndexPath p : paths) {
    if (!valid(p)) continue;
    sections_[size_t(p.section)].heights[size_t(p.row)] = rowHeightAt(p);
    if (auto it = cells_.find(p); it != cells_.end()) {
      recycle(it->second);
      cells_.erase(it);
    }
  }
  placeRows();
}

void TableView::reloadSections(const std::vector<int>& sections) {
  if (!dataSource) return;
  // Reloading single sections relies on the indices still matching. If the data source now reports
  // another number of sections, everything is read again.
  if (!loaded_ || dataSource->numberOfSectionsInTableView(*this) != int(sections_.size())) {
    reloadData();
    return;
  }
  for (int s : sections) {
    if (s >= 0 && s < int(sections_.size())) loadSection(s);
  }
  placeRows();
}

std::pair<double, double> TableView::viewport() const {
  const double height = frame().height();
  if (height <= 0) return {-1e300, 1e300};  // not laid out yet: every row counts as shown
  return {contentOffset.y, contentOffset.y + height};
}

// Counts the table's own views from the back and inserts after them, so with a background, two
// cells and a foreign overlay the new view lands at index 3, under the overlay. A view already on
// the table keeps its place.
void TableView::addContentSubview(const Ref<View>& view) {
  if (view->superview() == this) return;
  // Only what is on show is a subview, so this walk stays as short as a screenful.
  auto own = [this](const View* v) {
    if (dynamic_cast<const TableViewCell*>(v)) return true;
    if (v == tableHeaderView.get() || v == tableFooterView.get() || v == backgroundView.get())
      return true;
    return sectionViews_.count(v) != 0;
  };
  const auto& subs = subviews();
  size_t at = 0;
  while (at < subs.size() && own(subs[at].get())) ++at;
  insertSubview(view, at);
}

// The weak reference remembers which view was placed last, because the public field may have been
// reassigned without notice. The superview check leaves alone a view that has since moved to
// another parent.
void TableView::placeTableView(const Ref<View>& view, std::weak_ptr<View>& placed) {
  Ref<View> before = placed.lock();
  if (before && before != view && before->superview() == this) before->removeFromSuperview();
  placed = view;
  if (view) addContentSubview(view);
}

// Brings the subviews in line with the sections, offset and bounds. It can run repeatedly: views
// still on show are kept and given their frames again.
void TableView::placeRows() {
  double y = tableHeaderView ? tableHeaderView->frame().height() : 0;
  double w = frame().width();
  // The background view lies under every row and stays where the table is while it scrolls.
  placeTableView(backgroundView, placedBackground_);
  if (backgroundView) {
    if (subviews().front() != backgroundView) insertSubview(backgroundView, 0);
    backgroundView->setFrame(Rect(contentOffset.x, contentOffset.y, w, frame().height()));
  }
  placeTableView(tableHeaderView, placedHeader_);
  if (tableHeaderView) tableHeaderView->setFrame(Rect(0, 0, w, tableHeaderView->frame().height()));
  // Positions first, for every section: plain arithmetic, no views.
  for (Section& sec : sections_) {
    // With a table header of 50, a section header of 22 and two rows of 44, top is 50, the rows
    // start at 72 and 116, and bottom is 160 plus the footer height.
    sec.top = y;
    y += sec.headerHeight;
    sec.tops.resize(sec.heights.size());
    for (size_t r = 0; r < sec.heights.size(); ++r) {
      sec.tops[r] = y;
      y += sec.heights[r];
    }
    y += sec.footerHeight;
    sec.bottom = y;
  }
  placeTableView(tableFooterView, placedFooter_);
  if (tableFooterView) {
    tableFooterView->setFrame(Rect(0, y, w, tableFooterView->frame().height()));
    y += tableFooterView->frame().height();
  }
  contentSize = Size{w, y};
  // Content that shrank under a scrolled list (a reload with fewer rows) leaves the offset past
  // its end; the list comes back to its last screenful instead of showing nothing.
  if (const double h = frame().height(); h > 0) {
    const double last = maximumContentOffset().y;
    if (contentOffset.y > last) {
      // The nested pass comes through scrolled(), which places rows only once loaded_ is set. In
      // that case the work is done and this pass stops; otherwise it carries on itself.
      setContentOffset(Point{contentOffset.x, last});  // places the rows again from there
      if (loaded_) return;
    }
  }

  // Rows that left the bounds give their cells back; rows that came in get theirs.
  // Plain copies: a lambda may not capture structured bindings in every compiler we build with.
  const double top = viewport().first, bottom = viewport().second;
  // A row shows if it overlaps the half-open range [top, bottom). For 100 to 500, a row from 56 to
  // 100 is out and one from 90 to 134 is in. A row of no height overlaps nothing, so it counts
  // when it starts inside the range.
  auto shows = [&](IndexPath p) {
    const Section& sec = sections_[size_t(p.section)];
    const double rowTop = sec.tops[size_t(p.row)], h = sec.heights[size_t(p.row)];
    return rowTop < bottom && (rowTop + h > top || (h <= 0 && rowTop >= top));
  };
  // Validity is tested before shows(), which indexes the section arrays directly. A cell whose
  // path no longer exists after a reload is recycled here too.
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (valid(it->first) && shows(it->first)) {
      ++it;
    } else {
      recycle(it->second);
      it = cells_.erase(it);
    }
  }
  // Section headers and footers likewise: only those of sections on show are subviews.
  for (int s = 0; s < int(sections_.size()); ++s) {
    Section& sec = sections_[size_t(s)];
    if (!sec.headerView && !sec.footerView) continue;
    if (!isSectionVisible(s)) {
      for (const Ref<View>& v : {sec.headerView, sec.footerView})
        if (v && v->superview() == this) v->removeFromSuperview();
      continue;
    }
    // Say the section runs from 100 to 400 with a header and footer of 22. At offset 50 the header
    // sits at 100, at 200 it sticks at 200, and at 380 it is held at 356, just above the footer.
    // The inner max keeps the upper limit from falling below the lower one, as std::clamp
    // requires.
    if (sec.headerView) {
      addContentSubview(sec.headerView);
      // A plain list keeps the header of the section under its top edge in sight, over the
      // rows, until the section's end pushes it up.
      const double pinned =
          style_ == TableViewStyle::Plain && frame().height() > 0
              ? std::clamp(contentOffset.y, sec.top,
                           std::max(sec.top, sec.bottom - sec.footerHeight - sec.headerHeight))
              : sec.top;
      sec.headerView->setFrame(Rect(0, pinned, w, sec.headerHeight));
    }
    if (sec.footerView) {
      addContentSubview(sec.footerView);
      sec.footerView->setFrame(Rect(0, sec.bottom - sec.footerHeight, w, sec.footerHeight));
    }
  }
  if (!dataSource) return;
  for (int s = 0; s < int(sections_.size()); ++s) {
    const Section& sec = sections_[size_t(s)];
    if (sec.bottom <= top || sec.top >= bottom) continue;
    // The first row that reaches into the bounds, then on while rows start above the bottom.
    const auto first = std::lower_bound(sec.tops.begin(), sec.tops.end(), top);
    int r = int(first - sec.tops.begin());
    if (r > 0) --r;
    for (; r < int(sec.heights.size()) && sec.tops[size_t(r)] < bottom; ++r) {
      IndexPath p{s, r};
      if (!shows(p)) continue;
      // A row that stayed on show keeps its cell; a new entry is null and gets one from
      // makeCell(). Frame and selection are set on both, since positions or selected_ may have
      // changed since the last pass.
      auto& cell = cells_[p];
      if (!cell) cell = makeCell(p);
      addContentSubview(cell);
      cell->setFrame(Rect(0, sec.tops[size_t(r)], w, sec.heights[size_t(r)]));
      cell->setSelected(selected_ && *selected_ == p);
      if (delegate) delegate->willDisplayCell(*this, *cell, p);
    }
  }
  // Cells added in this pass can land above headers that were already there. Raising the headers
  // last keeps a pinned one from being covered by its rows.
  if (style_ == TableViewStyle::Plain) {
    for (Section& sec : sections_)
      if (sec.headerView && sec.headerView->superview() == this) bringSubviewToFront(sec.headerView);
  }
}

void TableView::layoutSubviews() {
  ensureLoaded();
  placeRows();
}

// Before the first load there are no positions to work from, so rows are left to layoutSubviews();
// the delegate hears of the scroll either way.
void TableView::scrolled() {
  if (loaded_) placeRows();
  if (delegate) delegate->scrollViewDidScroll(*this);
}

int TableView::numberOfRowsInSection(int section) const {
  if (section < 0 || section >= int(sections_.size())) return 0;
  return int(sections_[size_t(section)].heights.size());
}

int TableView::totalRows() const {
  int n = 0;
  for (const auto& sec : sections_) n += int(sec.heights.size());
  return n;
}

// Adds the rows of the earlier sections to p.row. With sections of 3, 0 and 2 rows, {2, 1} gives
// 4. The path itself is not checked.
int TableView::ordinalOfRow(IndexPath p) const {
  int n = 0;
  for (int s = 0; s < p.section && s < int(sections_.size()); ++s)
    n += int(sections_[size_t(s)].heights.size());
  return n + p.row;
}

// Takes each section's rows off the ordinal until it fits. With sections of 3, 0 and 2 rows, 3
// becomes 0 after the first, passes the empty second and yields {2, 0}; 5 yields nothing.
std::optional<IndexPath> TableView::indexPathForOrdinal(int ordinal) const {
  if (ordinal < 0) return std::nullopt;
  for (int s = 0; s < int(sections_.size()); ++s) {
    const int rows = int(sections_[size_t(s)].heights.size());
    if (ordinal < rows) return IndexPath{s, ordinal};
    ordinal -= rows;
  }
  return std::nullopt;
}

Ref<TableViewCell> TableView::cellForRowAtIndexPath(IndexPath p) const {
  auto it = cells_.find(p);
  return it == cells_.end() ? nullptr : it->second;
}

// Uses the positions from the last placeRows(). A section of no height overlaps nothing, so it
// counts as visible when its top lies within the viewport.
bool TableView::isSectionVisible(int s) const {
  if (s < 0 || s >= int(sections_.size())) return false;
  const auto [top, bottom] = viewport();
  const Section& sec = sections_[size_t(s)];
  return sec.top < bottom && (sec.bottom > top || (sec.bottom == sec.top && sec.top >= top));
}

std::optional<IndexPath> TableView::findRow(const std::function<bool(TableViewCell&)>& match) {
  ensureLoaded();
  if (!dataSource) return std::nullopt;
  for (int s = 0; s < int(sections_.size()); ++s) {
    for (int r = 0; r < int(sections_[size_t(s)].heights.size()); ++r) {
      const IndexPath p{s, r};
      // A cell on show is tested as it is, not made anew, so what it currently displays is what
      // `match` sees.
      if (Ref<TableViewCell> shown = cellForRowAtIndexPath(p)) {
        if (match(*shown)) return p;
        continue;
      }
      Ref<TableViewCell> probe = makeCell(p);
      const bool hit = match(*probe);
      // Giving the probe back before the next row lets a data source that dequeues use the same
      // cell for the whole search. The probe never enters cells_.
      recycle(probe);
      if (hit) return p;
    }
  }
  return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
  for (const auto& [path, shown] : cells_) {
    if (shown.get() == &cell) return path;
  }
  return std::nullopt;
}

std::vector<Ref<TableViewCell>> TableView::visibleCells() const {
  std::vector<Ref<TableViewCell>> out;
  out.reserve(cells_.size());
  for (const auto& [path, cell] : cells_) out.push_back(cell);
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
  if (!valid(p)) return Rect();
  const Section& sec = sections_[size_t(p.section)];
  // Between loading a section and placing it, tops is still empty while heights is filled. An
  // empty rect is returned then instead of reading past its end.
  if (sec.tops.size() != sec.heights.size()) return Rect();
  return Rect(0, sec.tops[size_t(p.row)], frame().width(), sec.heights[size_t(p.row)]);
}

// A missing or invalid path clears the selection. Just the cells on show are marked here; a row
// that scrolls in later gets its mark in placeRows().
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
  ensureLoaded();
  Rect r = rectForRowAtIndexPath(path);
  const double height = frame().height();
  // Without a height there is no last screenful to stop at, so the row's own y serves as the
  // limit. Otherwise a row at 700 with a last offset of 600 scrolls to 600.
  const double last = height > 0 ? maximumContentOffset().y : r.y();
  setContentOffset(Point{0, std::clamp(r.y(), 0.0, std::max(0.0, last))});
}

void TableView::scrollRowToVisible(IndexPath path) {
  ensureLoaded();
  Rect r = rectForRowAtIndexPath(path);
  // The rows the home indicator lies over are not in view.
  const double height = frame().height() - (adjustedContentInset().bottom - contentInset.bottom);
  const double top = contentOffset.y;
  double y = top;
  // With 100 to 500 in view, a row from 88 to 132 moves the offset to 88, and one from 480 to 524
  // moves it to 124. A row taller than the view is aligned by its top, so that its start is in
  // sight.
  if (r.minY() < top || r.height() > height) {
    y = r.minY();
  } else if (r.maxY() > top + height) {
    y = r.maxY() - height;
  }
  if (y == top) return;
  scrolledTo_ = path;
  setContentOffset(Point{0, std::clamp(y, 0.0, maximumContentOffset().y)});
}

// Updates the cells on show; rows that come in later get the editing state from makeCell().
void TableView::setEditing(bool editing, bool) {
  editing_ = editing;
  for (auto& [path, cell] : cells_) showEditing(*cell, path);
}

bool TableView::tapRow(IndexPath path) {
  AutoreleasePool::Scope event;  // what the touch frees goes once it has been handled
  ensureLoaded();
  if (!valid(path) || !userInteractionEnabled || isHiddenInHierarchy()) return false;
  if (editing_ ? !allowsSelectionDuringEditing : !allowsSelection) return false;
  // A row that takes no touches (a greyed-out action) is not selected by one.
  if (auto cell = cellForRowAtIndexPath(path); cell && !cell->userInteractionEnabled) return false;
  // The delegate may refuse with no value or send the selection to another row. Its answer is
  // checked again because it need not be a loaded row.
  std::optional<IndexPath> target =
      delegate ? delegate->willSelectRowAtIndexPath(*this, path) : path;
  if (!target || !valid(*target)) return false;
  // The old path is copied first, as clearing the selection resets selected_. The delegate hears
  // of the deselection before the new row is selected; tapping the row already selected reports a
  // selection again with no deselection.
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
  if (!valid(path)) return false;
  if (!cellForRowAtIndexPath(path)) scrollToRowAtIndexPath(path);  // a finger needs it on show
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

// The delegate's own actions win. The standard delete button is offered just when there are none
// and the row's editing style is Delete, and a row that cannot be edited offers nothing.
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
  // The handler holds a plain pointer to the table, so the action must not be run after the table
  // is gone. It removes no row itself: the data source commits the change and has the table
  // reload.
  del.handler = [this](const TableViewRowAction&, IndexPath p) {
    if (dataSource) dataSource->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, p);
  };
  actions.push_back(std::move(del));
  return actions;
}

bool TableView::performSwipeAction(IndexPath path, const std::string& title) {
  AutoreleasePool::Scope event;  // what the touch frees goes once it has been handled
  // The actions are a local list, so a handler that reloads the table does not disturb the loop.
  // The first matching title counts as done even if it has no handler.
  for (auto& a : swipeActions(path)) {
    if (a.title == title) {
      if (a.handler) a.handler(a, path);
      return true;
    }
  }
  return false;
}

// Runs the first destructive action, which may be one the delegate supplied and need not be the
// standard delete.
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
  double h = src.heights[size_t(from.row)];
  src.heights.erase(src.heights.begin() + from.row);
  auto& dst = sections_[size_t(to.section)];
  // The row was already taken out, so `to` counts places in the shortened list. In a section of
  // five, moving row 1 to 9 clamps to 4, the end of the remaining four.
  to.row = std::clamp(to.row, 0, int(dst.heights.size()));
  dst.heights.insert(dst.heights.begin() + to.row, h);
  // The moved row keeps its cell; the rows between move up or down one place with theirs.
  std::map<IndexPath, Ref<TableViewCell>> moved;
  for (auto& [p, cell] : cells_) {
    IndexPath q = p;
    if (p == from) {
      q = to;
    } else {
      // Closes the gap first, then opens the new one. Moving row 1 to 3 within a section turns 2
      // into 1 and 3 into 2, while 4 drops to 3 and returns to 4. Across sections each row meets
      // at most one of the two shifts.
      if (q.section == from.section && q.row > from.row) --q.row;
      if (q.section == to.section && q.row >= to.row) ++q.row;
    }
    moved[q] = cell;
  }
  cells_ = std::move(moved);
  // The data source must have its new order before placeRows(), which may ask it for cells by
  // their new paths.
  dataSource->moveRowAtIndexPath(*this, from, to);
  placeRows();
  return true;
}

}  // namespace ui

/*
 * Asks the callbacks for every item at once, keeps the cells in a table by section and row, and
 * flows them into lines. Loading happens on demand: a tap, a layout or a partial reload first
 * makes sure the table is filled, while plain lookups read it as it stands and find nothing before
 * that. The selection is one index path, checked against the table when it is set and after a full
 * reload.
 */
#include "platform/uikit/CollectionView.h"

#include <algorithm>

#include "platform/foundation/AutoreleasePool.h"

namespace ui {

void CollectionView::reloadData() {
  // Set before the callbacks run, so one that leads back to ensureLoaded does not start a second
  // load.
  loaded_ = true;
  for (auto& sec : cells_) {
    for (auto& c : sec) c->removeFromSuperview();
  }
  cells_.clear();
  int sections = numberOfSections ? numberOfSections(*this) : 1;
  for (int s = 0; s < sections; ++s) {
    std::vector<Ref<CollectionViewCell>> sec;
    int n = numberOfItemsInSection ? numberOfItemsInSection(*this, s) : 0;
    for (int i = 0; i < n; ++i) {
      Ref<CollectionViewCell> cell = cellForItem ? cellForItem(*this, {s, i}) : nullptr;
      // A missing cell becomes a blank one, so the table holds no null and the other methods can
      // use its entries unchecked.
      sec.push_back(cell ? cell : std::make_shared<CollectionViewCell>());
    }
    cells_.push_back(std::move(sec));
  }
  // The selection is kept by position: with {0, 2} selected, a reload that leaves two items in
  // section 0 drops it.
  if (selected_ && !cellForItemAtIndexPath(*selected_)) selected_.reset();
  place();
}

void CollectionView::ensureLoaded() {
  if (!loaded_) reloadData();
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths) {
  ensureLoaded();
  for (IndexPath p : paths) {
    if (!cellForItemAtIndexPath(p) || !cellForItem) continue;
    auto& slot = cells_[size_t(p.section)][size_t(p.row)];
    slot->removeFromSuperview();
    Ref<CollectionViewCell> cell = cellForItem(*this, p);
    slot = cell ? cell : std::make_shared<CollectionViewCell>();
  }
  place();
}

int CollectionView::itemCount(int section) const {
  return section >= 0 && section < int(cells_.size()) ? int(cells_[size_t(section)].size()) : 0;
}

Ref<CollectionViewCell> CollectionView::cellForItemAtIndexPath(IndexPath p) const {
  // itemCount gives 0 for an unknown section, so this one test guards both indexes.
  if (p.row < 0 || p.row >= itemCount(p.section)) return nullptr;
  return cells_[size_t(p.section)][size_t(p.row)];
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
  for (int s = 0; s < int(cells_.size()); ++s) {
    for (int i = 0; i < int(cells_[size_t(s)].size()); ++i) {
      if (cells_[size_t(s)][size_t(i)].get() == &cell) return IndexPath{s, i};
    }
  }
  return std::nullopt;
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
  if (!selected_) return {};
  return {*selected_};
}

void CollectionView::selectItemAtIndexPath(std::optional<IndexPath> p) {
  if (selected_) {
    if (auto c = cellForItemAtIndexPath(*selected_)) c->selected = false;
  }
  // Nothing, or a path outside the table, clears the selection.
  selected_ = p && cellForItemAtIndexPath(*p) ? p : std::nullopt;
  if (selected_) cellForItemAtIndexPath(*selected_)->selected = true;
}

bool CollectionView::tapItem(IndexPath p) {
  AutoreleasePool::Scope event;  // what the touch frees goes once it has been handled
  ensureLoaded();
  if (!allowsSelection || !cellForItemAtIndexPath(p) || !userInteractionEnabled ||
      isHiddenInHierarchy()) {
    return false;
  }
  if (shouldSelectItemAtIndexPath && !shouldSelectItemAtIndexPath(*this, p)) return false;
  // Selecting comes before the callback, so the callback already sees the new selection; a refusal
  // above leaves the old one in place.
  selectItemAtIndexPath(p);
  if (didSelectItemAtIndexPath) didSelectItemAtIndexPath(*this, p);
  return true;
}

void CollectionView::place() {
  double width = frame().width();
  double y = 0;
  for (int s = 0; s < int(cells_.size()); ++s) {
    y += sectionInset.top;
    double x = sectionInset.left, lineHeight = 0;
    for (int i = 0; i < int(cells_[size_t(s)].size()); ++i) {
      Size size = sizeForItemAtIndexPath ? sizeForItemAtIndexPath(*this, {s, i}) : itemSize;
      // With width 320, no insets and the default sizes, five items start at 0 to 240; the sixth
      // would end at 350, so it wraps to y 60. The first test keeps an item wider than the line
      // from leaving an empty line before it.
      if (x > sectionInset.left && x + size.width > width - sectionInset.right) {
        x = sectionInset.left;
        y += lineHeight + minimumLineSpacing;
        lineHeight = 0;
      }
      auto& cell = cells_[size_t(s)][size_t(i)];
      if (cell->superview() != this) addSubview(cell);
      cell->setFrame(Rect(x, y, size.width, size.height));
      x += size.width + minimumInteritemSpacing;
      lineHeight = std::max(lineHeight, size.height);
    }
    // No line spacing follows the last line, and an empty section takes up just its top and bottom
    // insets.
    y += lineHeight + sectionInset.bottom;
  }
  contentSize = Size{width, y};
}

void CollectionView::layoutSubviews() {
  ensureLoaded();
  place();
}

}  // namespace ui

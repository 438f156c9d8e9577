/*
 * Keeps one selected row for each component and draws the components as side-by-side wheels.
 * Counts and titles are asked from the owner's callbacks each time, so only selected_ is stored,
 * and it grows when a component is first touched. Reloading fits the selection to the current row
 * counts, while pick() is the checked path that also tells the owner.
 */
#include "platform/uikit/PickerView.h"

#include <cmath>

#include "platform/graphics/Canvas.h"

namespace ui {

int PickerView::componentCount() { return numberOfComponents ? numberOfComponents(*this) : 1; }

int PickerView::rowCount(int component) {
  return numberOfRowsInComponent ? numberOfRowsInComponent(*this, component) : 0;
}

std::string PickerView::title(int row, int component) {
  return titleForRow ? titleForRow(*this, row, component) : std::string("?");
}

void PickerView::reloadAllComponents() {
  int n = componentCount();
  // New components start at row 0, and a negative count is taken as none.
  selected_.resize(size_t(n > 0 ? n : 0), 0);
  for (int c = 0; c < n; ++c) reloadComponent(c);
}

void PickerView::reloadComponent(int component) {
  if (component < 0) return;
  if (size_t(component) >= selected_.size()) selected_.resize(size_t(component) + 1, 0);
  int rows = rowCount(component);
  // A selection past the end moves to the last row: row 7 of 5 becomes 4, and 0 when there are no
  // rows.
  if (selected_[size_t(component)] >= rows) selected_[size_t(component)] = rows > 0 ? rows - 1 : 0;
}

// Stores the row without checking it against the row count and without calling didSelectRow.
void PickerView::selectRow(int row, int component, bool) {
  if (component < 0) return;
  if (size_t(component) >= selected_.size()) selected_.resize(size_t(component) + 1, 0);
  selected_[size_t(component)] = row;
}

int PickerView::selectedRowInComponent(int component) const {
  if (component < 0 || size_t(component) >= selected_.size()) return 0;
  return selected_[size_t(component)];
}

bool PickerView::pick(int row, int component) {
  if (!userInteractionEnabled || isHiddenInHierarchy()) return false;
  if (component < 0 || component >= componentCount() || row < 0 || row >= rowCount(component)) {
    return false;
  }
  // Stored before the callback, so the owner reads the new row when it asks for the selection.
  selectRow(row, component);
  if (didSelectRow) didSelectRow(*this, row, component);
  return true;
}

void PickerView::drawSelectionBand(Canvas& canvas, Rect rect) {
  canvas.setFillColor(Color::colorWithWhite(0, 0.2));
  canvas.fillRect(Rect(rect.minX(), rect.midY() - kRowHeight / 2, rect.width(), 0.5));
  canvas.fillRect(Rect(rect.minX(), rect.midY() + kRowHeight / 2 - 0.5, rect.width(), 0.5));
}

void PickerView::drawWheel(Canvas& canvas, Rect column, Rect rect,
                           const std::function<std::string(int)>& titleAt, const Color& ink,
                           double offset) {
  // Rows reach past the frame by one so a dragged wheel has no gap; the clip cuts them.
  const int reach = int(std::ceil(rect.height() / kRowHeight / 2)) + 1;
  // A dragged wheel needs other rows: moved down by two row heights, shift is 2 and row -2 lies in
  // the middle, so the range moves with it.
  const int shift = int(std::lround(offset / kRowHeight));
  for (int d = -reach - shift; d <= reach - shift; ++d) {
    std::string title = titleAt(d);
    if (title.empty()) continue;
    const double y = rect.midY() - kRowHeight / 2 + d * kRowHeight + offset;
    // Distance from the middle in rows. It also fades the ink: one row away keeps 0.7 of its
    // alpha, two keep 0.4, and from three on the floor of 0.15 holds.
    const double away = std::abs(y + kRowHeight / 2 - rect.midY()) / kRowHeight;
    const bool chosen = away < 0.5;
    Font font = Font::systemFontOfSize(chosen ? 21 : 19);
    Rect r(column.minX() + 4, y, std::max(0.0, column.width() - 8), kRowHeight);
    canvas.drawText(title, r, font,
                    ink.colorWithAlphaComponent(ink.alpha() * std::max(0.15, 1 - 0.3 * away)),
                    TextAlignment::Center);
  }
}

void PickerView::drawRect(Canvas& canvas, Rect rect) {
  int components = componentCount();
  if (components <= 0) return;
  canvas.save();
  canvas.clipToRect(rect);
  double w = rect.width() / components;
  for (int c = 0; c < components; ++c) {
    const int rows = rowCount(c), chosen = selectedRowInComponent(c);
    Rect column(rect.minX() + w * c, rect.minY(), w, rect.height());
    drawWheel(canvas, column, rect, [this, c, rows, chosen](int d) {
      // d counts from the selected row, which so lies in the middle; rows beyond either end give
      // an empty title and are not drawn.
      const int row = chosen + d;
      return row < 0 || row >= rows ? std::string() : title(row, c);
    }, textColor.value_or(Color::blackColor()));
  }
  if (showsSelectionIndicator) drawSelectionBand(canvas, rect);
  canvas.restore();
}

}  // namespace ui

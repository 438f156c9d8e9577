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
  selected_.resize(size_t(n > 0 ? n : 0), 0);
  for (int c = 0; c < n; ++c) reloadComponent(c);
}

void PickerView::reloadComponent(int component) {
  if (component < 0) return;
  if (size_t(component) >= selected_.size()) selected_.resize(size_t(component) + 1, 0);
  int rows = rowCount(component);
  if (selected_[size_t(component)] >= rows) selected_[size_t(component)] = rows > 0 ? rows - 1 : 0;
}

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
  selectRow(row, component);
  if (didSelectRow) didSelectRow(*this, row, component);
  return true;
}

void PickerView::drawSelectionBand(Canvas& canvas, Rect rect) {
  canvas.setFillColor(Color::colorWithWhite(0, 0.2));
  canvas.fillRect(Rect(rect.minX(), rect.midY() - kRowHeight / 2, rect.width(), 0.5));
  canvas.fillRect(Rect(rect.minX(), rect.midY() + kRowHeight / 2 - 0.5, rect.width(), 0.5));
}

void PickerView::drawRect(Canvas& canvas, Rect rect) {
  int components = componentCount();
  if (components <= 0) return;
  double w = rect.width() / components;
  for (int c = 0; c < components; ++c) {
    int rows = rowCount(c), chosen = selectedRowInComponent(c);
    Rect column(rect.minX() + w * c, rect.minY(), w, rect.height());
    int reach = int(std::ceil(rect.height() / kRowHeight / 2));
    for (int d = -reach; d <= reach; ++d) {
      int row = chosen + d;
      if (row < 0 || row >= rows) continue;
      double fade = std::max(0.15, 1 - 0.3 * std::abs(d));
      Font font = Font::systemFontOfSize(d == 0 ? 21 : 19);
      Rect r(column.minX() + 4, rect.midY() - kRowHeight / 2 + d * kRowHeight, column.width() - 8,
             kRowHeight);
      canvas.drawText(title(row, c), r, font, Color::colorWithWhite(0, fade),
                      TextAlignment::Center);
    }
  }
  if (showsSelectionIndicator) drawSelectionBand(canvas, rect);
}

}  // namespace ui

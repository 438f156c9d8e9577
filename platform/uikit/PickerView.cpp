#include "platform/uikit/PickerView.h"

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

}  // namespace ui

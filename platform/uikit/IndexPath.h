// A row's (or item's) place: section and row. Value type.
#pragma once
#include <compare>

namespace ui {

struct IndexPath {
  int section = 0;
  int row = 0;
  static IndexPath indexPathForRow(int row, int section) { return IndexPath{section, row}; }
  int item() const { return row; }
  auto operator<=>(const IndexPath&) const = default;
};

}  // namespace ui

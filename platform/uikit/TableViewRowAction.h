// One button of a row's swipe actions: a title, a style and what it does.
#pragma once
#include <functional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/uikit/IndexPath.h"

namespace ui {

enum class TableViewRowActionStyle { Default, Destructive, Normal };

struct TableViewRowAction {
  TableViewRowActionStyle style = TableViewRowActionStyle::Default;
  std::string title;
  std::function<void(const TableViewRowAction&, IndexPath)> handler;
  std::optional<Color> backgroundColor;
};

}  // namespace ui

// What a table tells (and asks) the object that reacts to it: heights, header and footer views,
// selection, the accessory button, editing styles and swipe actions. Every operation has the
// platform's default answer. A negative height means "the table's own".
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/uikit/IndexPath.h"
#include "platform/uikit/TableViewCell.h"
#include "platform/uikit/TableViewRowAction.h"

namespace ui {

class TableView;

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  virtual double heightForRowAtIndexPath(TableView&, IndexPath) { return -1; }
  virtual double heightForHeaderInSection(TableView&, int) { return -1; }
  virtual double heightForFooterInSection(TableView&, int) { return -1; }
  virtual Ref<View> viewForHeaderInSection(TableView&, int) { return nullptr; }
  virtual Ref<View> viewForFooterInSection(TableView&, int) { return nullptr; }
  virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) {}
  // Return another path to redirect the selection, or nothing to refuse it.
  virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath p) { return p; }
  virtual void didSelectRowAtIndexPath(TableView&, IndexPath) {}
  virtual void didDeselectRowAtIndexPath(TableView&, IndexPath) {}
  virtual void accessoryButtonTappedForRowWithIndexPath(TableView&, IndexPath) {}
  virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, IndexPath) {
    return TableViewCellEditingStyle::Delete;
  }
  virtual std::optional<std::string> titleForDeleteConfirmationButton(TableView&, IndexPath) {
    return std::nullopt;
  }
  // Swipe actions; empty means the standard "Delete" when the row can be deleted.
  virtual std::vector<TableViewRowAction> editActionsForRowAtIndexPath(TableView&, IndexPath) {
    return {};
  }
  virtual IndexPath targetIndexPathForMove(TableView&, IndexPath, IndexPath proposed) {
    return proposed;
  }
  virtual void scrollViewDidScroll(TableView&) {}
};

}  // namespace ui

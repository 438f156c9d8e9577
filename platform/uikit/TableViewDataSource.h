// What a table asks of the object that owns its rows. Defaults answer as the platform does when a
// data source leaves an operation out; rows can be edited (swipe to delete) only when
// canEditRowAtIndexPath says so.
#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Ref.h"
#include "platform/uikit/IndexPath.h"
#include "platform/uikit/TableViewCell.h"

namespace ui {

class TableView;

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual int numberOfSectionsInTableView(TableView&) { return 1; }
  virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
  virtual Ref<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) = 0;
  virtual std::optional<std::string> titleForHeaderInSection(TableView&, int) {
    return std::nullopt;
  }
  virtual std::optional<std::string> titleForFooterInSection(TableView&, int) {
    return std::nullopt;
  }
  virtual bool canEditRowAtIndexPath(TableView&, IndexPath) { return false; }
  virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) {}
  virtual bool canMoveRowAtIndexPath(TableView&, IndexPath) { return false; }
  virtual void moveRowAtIndexPath(TableView&, IndexPath, IndexPath) {}
};

}  // namespace ui

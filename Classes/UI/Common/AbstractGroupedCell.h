// The base of every grouped row: the row's position in its section (which the drawn backgrounds
// follow), the 0.5-point separators of the flat themes, an area inset by the theme's cell margin
// into which subclasses put their subviews, and the themed accessory, selection and editing
// looks. A cell takes the theme that is current when it is made. Screens call
// prepareForTableView for every row they hand out, so a cell never keeps a stale position.
// Main thread only.
#pragma once
#include <string>

#include "Classes/UI/Common/UICellBackgroundView.h"
#include "platform/uikit/IndexPath.h"
#include "platform/uikit/TableViewCell.h"

namespace ui {
class TableView;
}

class AbstractGroupedCell : public ui::TableViewCell {
 public:
  explicit AbstractGroupedCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "AbstractGroupedCell"; }

  // n rows: 1 gives single; otherwise row 0 top, the last row bottom, the rest middle. The count
  // comes from the table's data source.
  static CellPosition positionForTableView(ui::TableView& tableView, ui::IndexPath indexPath);
  // Separators and position for the row; call before filling the cell.
  void prepareForTableView(ui::TableView& tableView, ui::IndexPath indexPath);

  CellPosition position() const;
  void setPosition(CellPosition position);
  double separatorOffset() const { return separatorOffset_; }
  void setSeparatorOffset(double offset);
  bool separateRowsInSection = false;
  const Ref<ui::ImageView>& separatorView() const { return separatorView_; }
  const Ref<ui::ImageView>& topSeparatorView() const { return topSeparatorView_; }
  const Ref<ui::View>& customContentView() const { return customContentView_; }
  double margin() const { return margin_; }
  UICellBackgroundView* cellBackgroundView() const;
  UICellBackgroundView* cellSelectedBackgroundView() const;
  // How far right-aligned values stay from the right end of customContentView: the flat
  // themes' rows run to the screen's edge, the older themes' rows are already inset.
  static double valueRightInset();

  // The themed accessory for a standard accessory type.
  virtual void setAccessoryType(ui::TableViewCellAccessoryType type);
  void setSelected(bool on, bool animated = false) override;
  // Always animated, whatever the caller asks.
  virtual void setEditing(bool on, bool animated);

  // Whether the device shows the dark system appearance (light flat themes then grey their
  // chevrons). Device-wide; reset between tests.
  static bool systemAppearanceDark();
  static void setSystemAppearanceDark(bool dark);

  void layoutSubviews() override;

 protected:
  bool isPhone() const;

 private:
  double margin_ = 0;
  double separatorOffset_ = 0;
  Ref<ui::View> customContentView_;
  Ref<ui::ImageView> separatorView_, topSeparatorView_;
};

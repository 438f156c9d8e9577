// A table of sections of rows. reloadData asks the data source for every section and every row
// (no virtualisation: each row's cell exists and can be read) and the delegate for heights and
// header and footer views. The person's verbs: tap a row, tap its accessory button, swipe to
// delete or pick a swipe action, move a row while editing. Data source and delegate are not owned;
// they must outlive the table or be cleared. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/IndexPath.h"
#include "platform/uikit/ScrollView.h"
#include "platform/uikit/TableViewCell.h"
#include "platform/uikit/TableViewDataSource.h"
#include "platform/uikit/TableViewDelegate.h"

namespace ui {

enum class TableViewStyle { Plain, Grouped };
enum class TableViewSeparatorStyle { None, SingleLine, SingleLineEtched };

class TableView : public ScrollView {
 public:
  explicit TableView(Rect frame = Rect(), TableViewStyle style = TableViewStyle::Plain);
  std::string kind() const override { return "TableView"; }

  TableViewStyle style() const { return style_; }
  TableViewDataSource* dataSource = nullptr;
  TableViewDelegate* delegate = nullptr;

  double rowHeight = 44;
  double sectionHeaderHeight = 22;
  double sectionFooterHeight = 22;
  TableViewSeparatorStyle separatorStyle = TableViewSeparatorStyle::SingleLine;
  std::optional<Color> separatorColor;
  Ref<View> backgroundView;
  Ref<View> tableHeaderView;
  Ref<View> tableFooterView;
  bool allowsSelection = true;
  bool allowsSelectionDuringEditing = false;

  // The platform hands out recycled cells; this table makes every row anew, so there is never
  // one to reuse.
  Ref<TableViewCell> dequeueReusableCellWithIdentifier(const std::string&) { return nullptr; }

  void reloadData();
  // Loads once when nothing has been loaded yet (the platform loads on first layout).
  void ensureLoaded();
  bool hasLoaded() const { return loaded_; }
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths);
  void reloadSections(const std::vector<int>& sections);
  // Row insertions and removals: the data source has changed already, so the table reloads.
  void insertRowsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>&) { reloadData(); }
  void insertSections(const std::vector<int>&) { reloadData(); }
  void deleteSections(const std::vector<int>&) { reloadData(); }
  void beginUpdates() {}
  void endUpdates() {}

  int numberOfSections() const { return int(sections_.size()); }
  int numberOfRowsInSection(int section) const;
  Ref<TableViewCell> cellForRowAtIndexPath(IndexPath path) const;
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  std::vector<Ref<TableViewCell>> visibleCells() const;
  std::optional<std::string> headerTitle(int section) const;
  std::optional<std::string> footerTitle(int section) const;
  Ref<View> headerView(int section) const;
  Ref<View> footerView(int section) const;
  Rect rectForRowAtIndexPath(IndexPath path) const;

  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
  // Programmatic selection: the delegate is not told.
  void selectRowAtIndexPath(std::optional<IndexPath> path, bool animated = false);
  void deselectRowAtIndexPath(IndexPath path, bool animated = false);
  void scrollToRowAtIndexPath(IndexPath path, bool animated = false);
  std::optional<IndexPath> lastScrolledTo() const { return scrolledTo_; }

  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated = false);

  // The person's verbs; each answers false when it could not be done.
  bool tapRow(IndexPath path);
  bool tapAccessory(IndexPath path);
  bool swipeToDelete(IndexPath path);
  // The swipe actions offered for a row (the standard "Delete" when none are given).
  std::vector<TableViewRowAction> swipeActions(IndexPath path);
  bool performSwipeAction(IndexPath path, const std::string& title);
  bool moveRow(IndexPath from, IndexPath to);

  void layoutSubviews() override;

 protected:
  void scrolled() override;

 private:
  struct Section {
    std::optional<std::string> headerTitle, footerTitle;
    Ref<View> headerView, footerView;
    double headerHeight = 0, footerHeight = 0;
    std::vector<Ref<TableViewCell>> cells;
    std::vector<double> heights;
  };
  Ref<TableViewCell> makeCell(IndexPath path);
  void loadSection(int section);
  void placeRows();
  bool valid(IndexPath p) const;

  TableViewStyle style_;
  std::vector<Section> sections_;
  std::optional<IndexPath> selected_;
  std::optional<IndexPath> scrolledTo_;
  bool loaded_ = false;
  bool editing_ = false;
};

}  // namespace ui

// A table of sections of rows. reloadData asks the data source for the sections and their row
// counts and the delegate for heights and header and footer views; cells are made only for the
// rows that show in the table's bounds (every row when the table has no height yet), and those
// that scroll out are kept for dequeueReusableCellWithIdentifier, as on the platform. Only the
// headers and footers of sections on show are subviews, so placing and drawing a table of
// thousands of sections costs what a screenful does, plus one pass of arithmetic. The person's
// verbs: tap a row, tap its accessory button, swipe to delete or pick a swipe action, move a row
// while editing. Data source and delegate are not owned; they must outlive the table or be cleared.
// Main thread only.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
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

  // A cell of that identifier that scrolled out of sight (after prepareForReuse), else null.
  Ref<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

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
  // Rows of every section, and a row's place counted over all sections from 0.
  int totalRows() const;
  int ordinalOfRow(IndexPath path) const;
  std::optional<IndexPath> indexPathForOrdinal(int ordinal) const;
  // The cell of a row on show; null for a row out of sight, as on the platform.
  Ref<TableViewCell> cellForRowAtIndexPath(IndexPath path) const;
  // Whether any part of the section (header, rows, footer) is on show.
  bool isSectionVisible(int section) const;
  // The first row, in order, whose cell `match` accepts. Rows out of sight are made one at a time
  // from the data source and let go, so a search of a long table holds one extra cell at most.
  std::optional<IndexPath> findRow(const std::function<bool(TableViewCell&)>& match);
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
  // Scrolls the row to the top of the table's bounds (as far as the content allows).
  void scrollToRowAtIndexPath(IndexPath path, bool animated = false);
  // Scrolls only as far as it takes to bring the whole row into sight (a row already in sight
  // stays where it is), as a person does before touching it.
  void scrollRowToVisible(IndexPath path);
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
    std::vector<double> heights;
    std::vector<double> tops;  // each row's y, set by placeRows
    double top = 0, bottom = 0;
  };
  Ref<TableViewCell> makeCell(IndexPath path);
  // Tells a row's cell whether the table edits and what editing shows on that row.
  void showEditing(TableViewCell& cell, IndexPath path);
  double rowHeightAt(IndexPath path);
  void loadSection(int section);
  // Takes the section's header and footer off the table and out of sectionViews_.
  void forgetSectionViews(const Section& sec);
  void placeRows();
  // Adds a cell, header or footer of the table's own under the views others added (a dimming
  // layer, a drop-down menu), as the platform keeps its rows beneath them.
  void addContentSubview(const Ref<View>& view);
  // Puts the table's header or footer view in place, taking out the one placed before when the
  // field has been replaced or cleared since (as the platform's setter does).
  void placeTableView(const Ref<View>& view, std::weak_ptr<View>& placed);
  std::weak_ptr<View> placedHeader_, placedFooter_, placedBackground_;
  bool valid(IndexPath p) const;
  // The part of the content on show: [top, bottom).
  std::pair<double, double> viewport() const;
  // Lets a cell go: off the table, and kept for reuse when it has an identifier.
  void recycle(const Ref<TableViewCell>& cell);
  void recycleAll();

  TableViewStyle style_;
  std::vector<Section> sections_;
  // Every section's header and footer view, so that telling the table's own subviews from those
  // others added costs one look-up.
  std::unordered_set<const View*> sectionViews_;
  std::map<IndexPath, Ref<TableViewCell>> cells_;
  std::map<std::string, std::vector<Ref<TableViewCell>>> reusable_;
  std::optional<IndexPath> selected_;
  std::optional<IndexPath> scrolledTo_;
  bool loaded_ = false;
  bool editing_ = false;
};

}  // namespace ui

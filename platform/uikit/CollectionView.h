// A grid of items in sections, laid out as a flow (rows of equal items wrapping at the width).
// reloadData asks the data source for every item, as the table does. tapItem() is the person's
// tap. Data source and delegate are plain callbacks. Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/uikit/CollectionViewCell.h"
#include "platform/uikit/IndexPath.h"
#include "platform/uikit/ScrollView.h"

namespace ui {

class CollectionView : public ScrollView {
 public:
  explicit CollectionView(Rect frame = Rect()) : ScrollView(frame) {}
  std::string kind() const override { return "CollectionView"; }

  std::function<int(CollectionView&)> numberOfSections;
  std::function<int(CollectionView&, int section)> numberOfItemsInSection;
  std::function<Ref<CollectionViewCell>(CollectionView&, IndexPath)> cellForItem;
  std::function<Size(CollectionView&, IndexPath)> sizeForItemAtIndexPath;
  std::function<bool(CollectionView&, IndexPath)> shouldSelectItemAtIndexPath;
  std::function<void(CollectionView&, IndexPath)> didSelectItemAtIndexPath;

  Size itemSize{50, 50};
  double minimumInteritemSpacing = 10;
  double minimumLineSpacing = 10;
  EdgeInsets sectionInset;
  bool allowsSelection = true;

  void reloadData();
  void ensureLoaded();
  void reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths);
  int sectionCount() const { return int(cells_.size()); }
  int itemCount(int section) const;
  Ref<CollectionViewCell> cellForItemAtIndexPath(IndexPath p) const;
  std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
  std::vector<IndexPath> indexPathsForSelectedItems() const;
  void selectItemAtIndexPath(std::optional<IndexPath> p);

  bool tapItem(IndexPath p);
  void layoutSubviews() override;

 private:
  void place();
  std::vector<std::vector<Ref<CollectionViewCell>>> cells_;
  std::optional<IndexPath> selected_;
  bool loaded_ = false;
};

}  // namespace ui

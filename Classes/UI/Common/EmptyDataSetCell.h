// The row an empty list shows: a bold centred title and a wrapped description below it, sized
// to their texts. The screen uses `height` as the row height. Main thread only.
#pragma once
#include <string>

#include "platform/uikit/Label.h"
#include "platform/uikit/TableViewCell.h"

class EmptyDataSetCell : public ui::TableViewCell {
 public:
  EmptyDataSetCell();
  std::string kind() const override { return "EmptyDataSetCell"; }

  // A finished cell; either text may be empty (both empty: height 0).
  static Ref<EmptyDataSetCell> emptyDataCellWithTitle(const std::string& title,
                                                      const std::string& description);

  Ref<ui::Label> headerLabel;
  Ref<ui::Label> descriptionLabel;
  double height = 0;
};

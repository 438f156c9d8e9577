// A row of the item chooser of a group: icon, name (grey when the item cannot be chosen) and the
// archived mark, indented 10 points per nesting level. Main thread only.
#pragma once
#include "Classes/Model/LogCategory.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "Classes/UI/Common/PixelPerfectView.h"
#include "platform/uikit/Label.h"

class SelectGroupChildCell : public AbstractGroupedCell {
 public:
  explicit SelectGroupChildCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "SelectGroupChildCell"; }

  Ref<PixelPerfectView> iconImageView;
  Ref<PixelPerfectView> iconArchived;
  Ref<ui::Label> categoryTitleLabel;

  void setupWithCategory(const Ref<LogCategory>& category, bool allowed);
};

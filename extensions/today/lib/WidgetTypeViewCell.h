// A tile of the Today widget for one activity type or group: its tinted icon, its name and, for
// a group, a badge with the number of its children. The controller fills the three views.
// Main thread only.
#pragma once
#include "platform/uikit/CollectionViewCell.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"

class WidgetTypeViewCell : public ui::CollectionViewCell {
 public:
  explicit WidgetTypeViewCell(ui::Rect frame = ui::Rect(0, 0, 80, 75));
  std::string kind() const override { return "WidgetTypeViewCell"; }
  void layoutSubviews() override;

  Ref<ui::ImageView> typeIconView;
  Ref<ui::Label> nameLabel;
  Ref<ui::Label> numberOfChildrenLabel;
};

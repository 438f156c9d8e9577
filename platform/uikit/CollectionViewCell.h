// An item of a collection view: a content view, background views and the selected state.
// Main thread only.
#pragma once
#include "platform/uikit/View.h"

namespace ui {

class CollectionViewCell : public View {
 public:
  explicit CollectionViewCell(Rect frame = Rect(0, 0, 50, 50));
  std::string kind() const override { return "CollectionViewCell"; }

  const Ref<View>& contentView() const { return contentView_; }
  Ref<View> backgroundView;
  Ref<View> selectedBackgroundView;
  bool selected = false;
  bool highlighted = false;
  virtual void prepareForReuse() {}
  void layoutSubviews() override;

 private:
  Ref<View> contentView_;
};

}  // namespace ui

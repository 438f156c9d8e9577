// Shows an image (or its highlighted variant) in its bounds by the content mode.
// Main thread only.
#pragma once
#include "platform/graphics/Image.h"
#include "platform/uikit/View.h"

namespace ui {

class ImageView : public View {
 public:
  explicit ImageView(Ref<Image> img = nullptr);
  ImageView(Rect frame) : View(frame) {}
  std::string kind() const override { return "ImageView"; }

  Ref<Image> image;
  Ref<Image> highlightedImage;
  bool highlighted = false;

  Size sizeThatFits(Size size) const override;
  void drawRect(Canvas& canvas, Rect rect) override;
};

}  // namespace ui

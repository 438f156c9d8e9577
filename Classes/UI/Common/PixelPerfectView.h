// An icon holder that keeps its image on whole points: the image view takes the image's size,
// is centred in the holder and snapped to the integral rectangle, so icons never blur on half
// points. It takes no touches. Main thread only.
#pragma once
#include "platform/uikit/ImageView.h"

class PixelPerfectView : public ui::View {
 public:
  explicit PixelPerfectView(ui::Rect frame = ui::Rect());
  std::string kind() const override { return "PixelPerfectView"; }

  const Ref<ui::Image>& image() const { return image_; }
  void setImage(const Ref<ui::Image>& image);
  const Ref<ui::ImageView>& imgView() const { return imgView_; }

 private:
  Ref<ui::Image> image_;
  Ref<ui::ImageView> imgView_;
};

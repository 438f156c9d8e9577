// The cropping view: the image, the shade and four corner handles. The crop rectangle runs from
// the top-left handle's centre to the bottom-right one's and is kept inside the image (as zoomed)
// and at least dragSize wide and high while a corner is dragged. croppedImage cuts the framed
// part out at the image's own resolution. Main thread only.
#pragma once
#include "platform/graphics/Image.h"
#include "platform/uikit/ImageView.h"
#include "types/CropButton.h"
#include "types/ShadowView.h"

class ImageCropper : public ui::View, public ui::TouchResponder {
 public:
  static constexpr double kMinZoom = 0.3;
  static constexpr double kMinSide = 64;

  ImageCropper();
  std::string kind() const override { return "ImageCropper"; }

  Ref<ui::ImageView> imageView;
  Ref<ShadowView> shadowView;
  Ref<CropButton> button1, button2, button3, button4;
  double dragSize = 0;
  // The zoom of the image view (the transform's scale).
  double zoom() const { return zoom_; }

  // Lays out for a frame while no image is set.
  void setFrameAndLayout(ui::Rect frame);
  void setImage(const Ref<ui::Image>& image);
  void setDragImage(const Ref<ui::Image>& image);
  void setDragSize(double size);
  ui::Rect cropperRect() const;
  void setCropperRect(ui::Rect rect);
  void checkCropperRect();
  void dragButton(CropButton& button, double vx, double vy);
  void moveShadow(double dx, double dy);
  void pinch(double scale);
  // The framed part of the image; empty when there is no image or nothing is framed.
  Ref<ui::Image> croppedImage() const;

  // A handle's centre is its corner, so a rectangle framing the image to the cropper's edge
  // puts half a handle outside the cropper: a touch there still reaches the handle.
  bool takesTouchOutsideBounds(ui::Point local) const override;

 private:
  double zoom_ = 1;
};

// The shade over the crop area: it darkens the image outside the crop rectangle, moves the
// rectangle when a single finger drags inside it, and zooms the image on a pinch. Main thread.
#pragma once
#include "platform/uikit/ImageView.h"
#include "platform/uikit/TouchResponder.h"

class ImageCropper;

class ShadowView : public ui::View, public ui::TouchResponder {
 public:
  ShadowView(ui::Rect frame, ImageCropper* owner);
  std::string kind() const override { return "ShadowView"; }

  double xPos = 0, yPos = 0, width = 0, height = 0;
  ui::Rect clearFrame() const { return clearFrame_; }
  void setClearFrame(ui::Rect r) { clearFrame_ = r; }
  void setRect(ui::Rect r);

  // The person drags from `previous` to `location` (this view's coordinates) with `touches`
  // fingers on the view.
  void touchesMoved(ui::Point previous, ui::Point location, int touches = 1);
  // A pinch step with the recogniser's scale since the last step.
  void pinch(double scale);
  // Whether the pinch may run alongside other gestures (always).
  bool shouldRecognizeSimultaneously() const { return true; }

  // A finger's drag and a pinch reach touchesMoved and pinch; the screen's text lists the crop
  // rectangle.
  bool dragBegan(ui::Point) override { return true; }
  void dragMoved(ui::Point previous, ui::Point location) override {
    touchesMoved(previous, location);
  }
  bool pinched(ui::Point, double scale) override {
    pinch(scale);
    return true;
  }
  std::string touchName() const override { return "crop rectangle"; }
  std::string touchState() const override;

  void drawRect(ui::Canvas& canvas, ui::Rect rect) override;

 private:
  ImageCropper* owner_;  // not owned: the cropper this shade belongs to
  ui::Rect clearFrame_;
};

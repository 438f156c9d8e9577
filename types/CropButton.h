// A corner handle of the crop rectangle: an image view whose centre is the corner. It is turned
// by a multiple of 90 degrees so one corner image serves all four; a drag is reported in its own
// (turned) coordinates. Main thread only.
#pragma once
#include "platform/uikit/ImageView.h"
#include "platform/uikit/TouchResponder.h"

class ImageCropper;

class CropButton : public ui::ImageView, public ui::TouchResponder {
 public:
  CropButton(ui::Rect frame, int quarterTurns) : ui::ImageView(frame), quarterTurns(quarterTurns) {
    userInteractionEnabled = true;
  }
  std::string kind() const override { return "CropButton"; }

  ImageCropper* delegate = nullptr;  // not owned: the cropper holding the handle
  int quarterTurns = 0;              // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left

  // The person's finger moved by (dx, dy) in the handle's own coordinates.
  void touchesMoved(double dx, double dy);

  // A finger dragging the handle: its moves on the screen, turned into the handle's coordinates.
  bool dragBegan(ui::Point) override { return true; }
  void dragMoved(ui::Point previous, ui::Point location) override;
  std::string touchName() const override;

  // The corner image turned to the handle's corner. The image is a corner mark symmetric about
  // its diagonal, so each quarter turn draws as a mirror image across one or both axes.
  void drawRect(ui::Canvas& canvas, ui::Rect rect) override;
};

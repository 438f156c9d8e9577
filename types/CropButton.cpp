/*
 * Turns a finger's movement on the screen into the handle's own axes and passes it to the cropper,
 * and mirrors the one corner image to suit the handle's corner. quarterTurns drives both.
 */
#include "types/CropButton.h"

#include "platform/graphics/Canvas.h"
#include "types/ImageCropper.h"

void CropButton::touchesMoved(double dx, double dy) {
  if (delegate) delegate->dragButton(*this, dx, dy);
}

void CropButton::dragMoved(ui::Point previous, ui::Point location) {
  // At one quarter turn the handle's x axis points down the screen and its y axis left, so a move
  // of 5 to the right arrives as (0, -5).
  const double sx = location.x - previous.x, sy = location.y - previous.y;
  switch (quarterTurns) {
    case 1: touchesMoved(sy, -sx); break;
    case 2: touchesMoved(-sx, -sy); break;
    case 3: touchesMoved(-sy, sx); break;
    default: touchesMoved(sx, sy); break;
  }
}

std::string CropButton::touchName() const {
  static const char* const corners[] = {"top left corner", "top right corner",
                                        "bottom right corner", "bottom left corner"};
  return corners[quarterTurns & 3];
}

void CropButton::drawRect(ui::Canvas& canvas, ui::Rect rect) {
  const int turn = ((quarterTurns % 4) + 4) % 4;
  const bool flipX = turn == 1 || turn == 2, flipY = turn == 2 || turn == 3;
  canvas.save();
  // Scaling happens about the origin, so the centre is moved there and back; otherwise the flip
  // would throw the image out of rect.
  canvas.translate(rect.midX(), rect.midY());
  canvas.scaleBy(flipX ? -1 : 1, flipY ? -1 : 1);
  canvas.translate(-rect.midX(), -rect.midY());
  ui::ImageView::drawRect(canvas, rect);
  canvas.restore();
}

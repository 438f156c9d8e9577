#include "types/CropButton.h"

#include "types/ImageCropper.h"

void CropButton::touchesMoved(double dx, double dy) {
  if (delegate) delegate->dragButton(*this, dx, dy);
}

void CropButton::dragMoved(ui::Point previous, ui::Point location) {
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

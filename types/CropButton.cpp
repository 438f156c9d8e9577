#include "types/CropButton.h"

#include "types/ImageCropper.h"

void CropButton::touchesMoved(double dx, double dy) {
  if (delegate) delegate->dragButton(*this, dx, dy);
}

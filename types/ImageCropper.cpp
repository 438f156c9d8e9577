/*
 * Keeps a picture, its shade and four corner handles in step, and turns drags and pinches into a
 * crop rectangle. That rectangle has no field of its own: cropperRect derives it from two opposite
 * handles, and setCropperRect writes it to the handles and the shade together. Each gesture reads
 * the image view's frame, works out a new rectangle in the cropper's coordinates and ends in
 * setCropperRect. The cropper needs its frame before setImage, which fits the picture to the
 * current bounds.
 */
#include "types/ImageCropper.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Canvas.h"

ImageCropper::ImageCropper() {
  backgroundColor = ui::Color::clearColor();
  imageView = std::make_shared<ui::ImageView>(ui::Rect());
  shadowView = std::make_shared<ShadowView>(ui::Rect(), this);
  addSubview(imageView);
  addSubview(shadowView);
  // Handle i sits i corners clockwise from the top left, and dragButton's choice of the opposite
  // corner relies on that order. The handles are added last, so they lie in front of the shade.
  Ref<CropButton>* handles[] = {&button1, &button2, &button3, &button4};
  for (int i = 0; i < 4; ++i) {
    *handles[i] = std::make_shared<CropButton>(ui::Rect(0, 0, 32, 32), i);
    (*handles[i])->delegate = this;
    addSubview(*handles[i]);
  }
}

void ImageCropper::setFrameAndLayout(ui::Rect frame) {
  setFrame(frame);
  // With an image set only the outer frame changes; the caller has to call setImage again to frame
  // the picture for the new size.
  if (imageView->image) return;
  const ui::Rect b = bounds();
  imageView->setFrame(b);
  shadowView->setFrame(b);
  setCropperRect(b);
  checkCropperRect();
}

void ImageCropper::setImage(const Ref<ui::Image>& image) {
  zoom_ = 1;
  imageView->image = image;
  const ui::Size size = image ? image->size() : ui::Size{};
  const double W = bounds().width(), H = bounds().height();
  if (size.width <= 0 || size.height <= 0) {
    // An empty image frames nothing.
    imageView->image = nullptr;
    imageView->setFrame(ui::Rect());
    setCropperRect(ui::Rect());
    return;
  }
  // The longer image side is fitted to the shorter side of the view. In a 320 by 480 view a 1000
  // by 500 image gets s = 0.32 and the frame (0, 80, 320, 160), with a quarter of the spare height
  // above it.
  const float s = float(std::min(W, H)) / float(std::max(size.width, size.height));
  const double w = size.width * double(s), h = size.height * double(s);
  imageView->setFrame(ui::Rect((W - w) * 0.5, (H - h) * 0.25, w, h));
  shadowView->setFrame(bounds());
  setCropperRect(imageView->frame());
  checkCropperRect();
}

void ImageCropper::setDragImage(const Ref<ui::Image>& image) {
  for (const auto& handle : {button1, button2, button3, button4}) {
    // The centre is kept while the size changes, because the centres are the crop rectangle.
    const ui::Point c = handle->center();
    handle->image = image;
    const ui::Size s = image ? image->size() : ui::Size{32, 32};
    handle->setFrame(ui::Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height));
  }
  // The handle's size serves as the minimum only while no drag size has been set.
  if (dragSize < 0.1) {
    dragSize = std::max(button1->frame().width(), button1->frame().height());
  }
  checkCropperRect();
}

void ImageCropper::setDragSize(double size) {
  dragSize = size;
  checkCropperRect();
}

bool ImageCropper::takesTouchOutsideBounds(ui::Point local) const {
  for (const auto& handle : {button1, button2, button3, button4})
    if (!handle->hidden && handle->frame().contains(local)) return true;
  return false;
}

ui::Rect ImageCropper::cropperRect() const {
  const ui::Point a = button1->center(), b = button3->center();
  return ui::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

void ImageCropper::setCropperRect(ui::Rect r) {
  button1->setCenter(ui::Point{r.x(), r.y()});
  button2->setCenter(ui::Point{r.maxX(), r.y()});
  button3->setCenter(ui::Point{r.maxX(), r.maxY()});
  button4->setCenter(ui::Point{r.x(), r.maxY()});
  shadowView->setRect(r);
  shadowView->setClearFrame(r);
}

// Pulls corners that lie outside the image back to its edge. dragSize comes in only when both
// corners are past the same edge: with an image from 50 to 250 and dragSize 64, a rectangle from 0
// to 30 becomes 50 to 114.
void ImageCropper::checkCropperRect() {
  const ui::Rect img = imageView->frame();
  double x1 = button1->center().x, y1 = button1->center().y;
  double x3 = button3->center().x, y3 = button3->center().y;
  if (img.x() > x1) {
    if (img.x() > x3) x3 = img.x() + dragSize;
    x1 = img.x();
  }
  if (img.y() > y1) {
    if (img.y() > y3) y3 = img.y() + dragSize;
    y1 = img.y();
  }
  if (x3 > img.maxX()) {
    x3 = img.maxX();
    if (x1 > img.maxX()) x1 = img.maxX() - dragSize;
  }
  if (y3 > img.maxY()) {
    y3 = img.maxY();
    if (y1 > img.maxY()) y1 = img.maxY() - dragSize;
  }
  setCropperRect(ui::Rect(x1, y1, x3 - x1, y3 - y1));
}

void ImageCropper::dragButton(CropButton& button, double vx, double vy) {
  // The movement arrives in the handle's own turned axes and is rotated into the cropper's. For
  // the top-right handle, one quarter turn, (10, 0) becomes (0, 10), which is downwards.
  double dx = vx, dy = vy;
  switch (button.quarterTurns) {
    case 1: dx = -vy; dy = vx; break;
    case 2: dx = -vx; dy = -vy; break;
    case 3: dx = vy; dy = -vx; break;
    default: break;
  }
  const CropButton* opposite = nullptr;
  switch (button.quarterTurns) {
    case 0: opposite = button3.get(); break;
    case 1: opposite = button4.get(); break;
    case 2: opposite = button1.get(); break;
    default: opposite = button2.get(); break;
  }
  const bool right = button.quarterTurns == 1 || button.quarterTurns == 2;
  const bool bottom = button.quarterTurns == 2 || button.quarterTurns == 3;
  const ui::Point o = opposite->center();
  double px = button.center().x + dx, py = button.center().y + dy;
  // The minimum distance from the fixed opposite corner is applied first and the image's edge
  // after it, so the edge wins where the two conflict.
  if (right ? px - o.x < dragSize : o.x - px < dragSize) px = right ? o.x + dragSize : o.x - dragSize;
  if (bottom ? py - o.y < dragSize : o.y - py < dragSize) py = bottom ? o.y + dragSize : o.y - dragSize;
  const ui::Rect img = imageView->frame();
  if (right) px = std::min(px, img.maxX()); else px = std::max(px, img.x());
  if (bottom) py = std::min(py, img.maxY()); else py = std::max(py, img.y());
  setCropperRect(ui::Rect(std::min(px, o.x), std::min(py, o.y), std::abs(px - o.x),
                          std::abs(py - o.y)));
}

void ImageCropper::moveShadow(double dx, double dy) {
  const ui::Rect r = cropperRect();
  const ui::Rect img = imageView->frame();
  double x = r.x() + dx, y = r.y() + dy;
  // The size stays fixed and only the origin is limited. The left and top edges are applied last,
  // so they win if the rectangle is larger than the image.
  x = std::max(img.x(), std::min(x, img.maxX() - r.width()));
  y = std::max(img.y(), std::min(y, img.maxY() - r.height()));
  // A zoomed image can start at negative coordinates; the origin still stays at zero or above.
  setCropperRect(ui::Rect(std::max(0.0, x), std::max(0.0, y), r.width(), r.height()));
}

void ImageCropper::pinch(double scale) {
  // The test uses the zoom before this step, so one step may end below kMinZoom: 0.31 times 0.9
  // gives 0.279. From there only enlarging is accepted.
  if (!(zoom_ >= kMinZoom || scale > 1) || scale <= 0) return;
  zoom_ *= scale;
  const ui::Rect f = imageView->frame();
  const double w = f.width() * scale, h = f.height() * scale;
  imageView->setFrame(ui::Rect(f.midX() - w / 2, f.midY() - h / 2, w, h));
  const ui::Rect img = imageView->frame();
  ui::Rect r = cropperRect();
  double x = std::max(r.x(), img.x()), y = std::max(r.y(), img.y());
  double rw = r.width(), rh = r.height();
  if (x + rw > img.maxX()) {
    // What is left of the image to the right of x becomes the width. With an image from 100 to 300
    // and x at 260, 40 remain, so x moves back by 24 to 236 and the width becomes 64, ending at
    // 300.
    rw = img.width() - (x - img.x());
    if (rw < kMinSide) x -= kMinSide - rw;
    rw = std::max(rw, kMinSide);
  }
  if (y + rh > img.maxY()) {
    rh = img.height() - (y - img.y());
    if (rh < kMinSide) y -= kMinSide - rh;
    rh = std::max(rh, kMinSide);
  }
  setCropperRect(ui::Rect(x, y, rw, rh));
}

Ref<ui::Image> ImageCropper::croppedImage() const {
  const Ref<ui::Image>& image = imageView->image;
  const ui::Rect view = imageView->frame();
  const ui::Rect crop = cropperRect();
  if (!image || view.width() <= 0) return nullptr;
  // Image pixels per view unit; one factor serves both axes because fitting and zooming keep the
  // aspect ratio. A 1000 pixel image shown 320 wide gives 3.125, so a crop 160 wide yields 500
  // pixels.
  const double d = image->size().width / view.width();
  const double w = std::round(crop.width() * d), h = std::round(crop.height() * d);
  if (w < 1 || h < 1) return nullptr;
  ui::Canvas canvas(ui::Size{w, h}, 1.0);
  // The whole image is drawn at full size, shifted so that the crop's corner lands on the canvas
  // origin; what falls outside the canvas is cut off.
  canvas.drawImage(*image, ui::Rect((view.x() - crop.x()) * d, (view.y() - crop.y()) * d,
                                    image->size().width, image->size().height));
  return canvas.makeImage();
}

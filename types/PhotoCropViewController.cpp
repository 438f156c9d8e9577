#include "types/PhotoCropViewController.h"

#include <algorithm>
#include <cmath>

#include "Classes/Service/ImageManager.h"
#include "Classes/UI/Common/NavBarItemFactory.h"
#include "Classes/UI/Common/UIImageExtension.h"
#include "platform/foundation/ErrorExtension.h"
#include "platform/foundation/Localization.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/NavigationController.h"
#include "theme/ApplicationTheme.h"

namespace {
// The image scaled to fit a square of `side` pixels, keeping its aspect ratio.
Ref<ui::Image> fitted(const Ref<ui::Image>& image, double side) {
  const ui::Size s = image->size();
  const double ratio = std::min(side / s.width, side / s.height);
  const double w = std::max(1.0, std::round(s.width * ratio));
  const double h = std::max(1.0, std::round(s.height * ratio));
  ui::Canvas canvas(ui::Size{w, h}, 1.0);
  canvas.drawImage(*image, ui::Rect(0, 0, w, h));
  return canvas.makeImage();
}
}  // namespace

PhotoCropViewController::PhotoCropViewController()
    : imageCropper(std::make_shared<ImageCropper>()) {}

void PhotoCropViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  view()->backgroundColor = theme->tableBackgroundColor;
  view()->addSubview(imageCropper);
  placeCropper();
  imageCropper->setDragImage(ui::imageNamed("cm_cropcorner.png"));
  imageCropper->setDragSize(64);
  navigationItem().rightBarButtonItems =
      NavBarItemFactory::blueButtonWithTitle(L("Crop"), [this] { onCrop(); });
  navigationItem().leftBarButtonItems =
      NavBarItemFactory::backButtonOptionallyWithTitle(L("Back"), [this] { onCancel(); });
}

// Before the first layout the view still has the whole screen's size, bar and all: the cropper
// is placed again, and the picture framed anew, once the view has its laid-out size and whenever
// that size changes (a tablet turned), so it never runs past the screen's bottom.
void PhotoCropViewController::viewDidLayoutSubviews() {
  ui::ViewController::viewDidLayoutSubviews();
  if (view()->bounds().size != placedFor_) placeCropper();
}

void PhotoCropViewController::placeCropper() {
  const ui::Rect b = view()->bounds();
  placedFor_ = b.size;
  // The handles are centred on the image's corners: the cropper keeps half a handle from the
  // screen's sides, so a picture framed to the full width keeps its handles whole and in reach.
  Ref<ui::Image> corner = ui::imageNamed("cm_cropcorner.png");
  const ui::Size handle = corner ? corner->size() : ui::Size{32, 32};
  imageCropper->setFrameAndLayout(ui::Rect(b.x() + handle.width / 2, b.y() + handle.height / 2,
                                           b.width() - handle.width, b.height() - handle.height));
  // An icon is a shape: the tint fills every visible pixel with one colour and keeps the alpha.
  imageCropper->setImage(
      changeColor(image, ApplicationTheme::currentTheme()->selectIconImageColor));
}

void PhotoCropViewController::onCrop() {
  Ref<ui::Image> cropped = imageCropper->croppedImage();
  Error error;
  if (!cropped) {
    showAlertView(errorWithDomain("", 0, L("Save error"), L("Could not save image")));
    return;
  }
  if (!ImageManager::sharedInstance().saveImage(fitted(cropped, 30), fitted(cropped, 60),
                                                &error)) {
    showAlertView(error);
    return;
  }
  onCancel();
}

void PhotoCropViewController::onCancel() {
  Ref<ui::ViewController> keep = self();
  if (ui::NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

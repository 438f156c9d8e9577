// The crop screen of an imported icon: the image tinted as an icon shape in the cropper; Crop
// stores the framed part as a new custom icon (30 x 30 and a 60 x 60 double-size copy) and
// returns to the icon picker; Back discards it. Main thread only.
#pragma once
#include "platform/uikit/ViewController.h"
#include "types/ImageCropper.h"

class PhotoCropViewController : public ui::ViewController {
 public:
  PhotoCropViewController();
  std::string kind() const override { return "PhotoCropViewController"; }

  Ref<ui::Image> image;
  Ref<ImageCropper> imageCropper;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void onCrop();
  void onCancel();

 private:
  // Fits the cropper to the view's bounds and frames the whole picture in it.
  void placeCropper();
  ui::Size placedFor_;
};

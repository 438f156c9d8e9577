// The control that draws one tab of the application's tab bar: the image centred and raised
// above a small bold title, the selected image (or, without one, the image filled with a tint
// under a white sheen) when the person has selected it, and the title in its selected or normal
// colour. The bar sizes every item alike (setSize). Main thread only.
#pragma once
#include <functional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/uikit/Control.h"
#include "platform/uikit/Label.h"

class NGTabBarItem : public ui::Control {
 public:
  explicit NGTabBarItem(ui::Rect frame = ui::Rect());
  static Ref<NGTabBarItem> itemWithTitle(const std::string& title, const Ref<ui::Image>& image);
  std::string kind() const override { return "NGTabBarItem"; }

  const Ref<ui::Label>& titleLabel() const { return titleLabel_; }
  Ref<ui::Image> image;
  // The result of selectedImageBlock, or nothing without a block (a stored value is not read).
  Ref<ui::Image> selectedImage() const { return selectedImageBlock ? selectedImageBlock() : nullptr; }
  void setSelectedImage(const Ref<ui::Image>& image) { storedSelectedImage_ = image; }
  std::string selectedImageName;
  ui::Color selectedImageTintColor = ui::Color::colorWithRed(41 / 255.0, 147 / 255.0, 239 / 255.0);
  ui::Color titleColor = ui::Color::lightGrayColor();
  ui::Color selectedTitleColor = ui::Color::whiteColor();
  std::function<Ref<ui::Image>()> selectedImageBlock;

  const std::string& title() const { return titleLabel_->text; }
  void setTitle(const std::string& title);
  void setSelected(bool selected);
  bool isSelectedByUser() const { return selectedByUser_; }
  // Keeps the origin.
  void setSize(ui::Size size);

  void layoutSubviews() override;
  void drawRect(ui::Canvas& canvas, ui::Rect rect) override;

 private:
  // How far the image is raised above the centre: room for the title, more on notched phones.
  double imageRaise() const;
  Ref<ui::Label> titleLabel_;
  Ref<ui::Image> storedSelectedImage_;
  bool selectedByUser_ = false;
};

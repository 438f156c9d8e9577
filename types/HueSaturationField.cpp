#include "types/HueSaturationField.h"

#include <algorithm>

HueSaturationField::HueSaturationField(ui::Rect frame) : ui::Control(frame) {}

ui::Color HueSaturationField::selectedColor() const {
  return ui::Color::colorWithHue(hue_, saturation_, brightness_);
}

void HueSaturationField::setSelectedColor(const ui::Color& color) {
  ui::HSBA hsba;
  if (!color.getHue(&hsba)) return;
  hue_ = hsba.hue;
  saturation_ = hsba.saturation;
  brightness_ = hsba.brightness;
}

void HueSaturationField::setBrightness(double brightness) {
  brightness_ = std::clamp(brightness, 0.0, 1.0);
}

bool HueSaturationField::pickAt(ui::Point point) {
  if (!isInteractive()) return false;
  const ui::Rect b = bounds();
  if (b.width() <= 0 || b.height() <= 0) return false;
  hue_ = std::clamp(point.x / b.width(), 0.0, 1.0);
  saturation_ = std::clamp(point.y / b.height(), 0.0, 1.0);
  report();
  return true;
}

void HueSaturationField::bindBrightnessSlider(const Ref<ui::Slider>& slider) {
  slider->setValue(brightness_);
  ui::Slider* raw = slider.get();
  slider->addTarget(ui::kValueChanged, [this, raw](ui::Control&) {
    setBrightness(raw->value());
    report();
  });
}

void HueSaturationField::report() {
  sendActionsForControlEvents(ui::kValueChanged);
  if (onChange) onChange(selectedColor());
}

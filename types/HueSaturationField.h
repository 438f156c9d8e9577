// A square colour field: hue grows from left to right, saturation from top to bottom, at one
// brightness (set by a separate slider); drawn as that field with a ring on the selection. pickAt() is the person's touch or drag; every change of
// the selection is reported through onChange. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "platform/uikit/Slider.h"
#include "platform/uikit/TouchArea.h"

class HueSaturationField : public ui::TouchArea {
 public:
  explicit HueSaturationField(ui::Rect frame);
  std::string kind() const override { return "HueSaturationField"; }

  std::function<void(const ui::Color&)> onChange;

  double hue() const { return hue_; }
  double saturation() const { return saturation_; }
  double brightness() const { return brightness_; }
  ui::Color selectedColor() const;
  // Presets the selection (no report).
  void setSelectedColor(const ui::Color& color);
  void setBrightness(double brightness);
  // The person touches the field at a point of its bounds.
  bool pickAt(ui::Point point);
  bool touchAt(ui::Point point) override { return pickAt(point); }
  // "hue 0.50 saturation 0.30".
  std::string valueText() const override;
  // A slider that sets the brightness and reports the new colour.
  void bindBrightnessSlider(const Ref<ui::Slider>& slider);

  void drawRect(ui::Canvas& canvas, ui::Rect rect) override;

 private:
  void report();
  double hue_ = 0, saturation_ = 0, brightness_ = 1;
};

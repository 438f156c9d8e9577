/*
 * Holds a colour as hue, saturation and brightness, each from 0 to 1 when set by touch or slider,
 * and draws the field they are picked from. A touch sets hue and saturation, the bound slider sets
 * brightness, and both then go through report(); setSelectedColor() and setBrightness() change the
 * values silently.
 */
#include "types/HueSaturationField.h"

#include <cstdio>

#include <algorithm>

#include "platform/graphics/Canvas.h"

HueSaturationField::HueSaturationField(ui::Rect frame) : ui::TouchArea(frame) {}

std::string HueSaturationField::valueText() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "hue %.2f saturation %.2f", hue_, saturation_);
  return buf;
}

ui::Color HueSaturationField::selectedColor() const {
  return ui::Color::colorWithHue(hue_, saturation_, brightness_);
}

void HueSaturationField::setSelectedColor(const ui::Color& color) {
  ui::HSBA hsba;
  // A colour that cannot be expressed as hue, saturation and brightness leaves the selection as it
  // was.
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
  // Clamping keeps a drag beyond the edge on the border: in a field 200 points square, (50, 260)
  // gives hue 0.25 and saturation 1.
  hue_ = std::clamp(point.x / b.width(), 0.0, 1.0);
  saturation_ = std::clamp(point.y / b.height(), 0.0, 1.0);
  report();
  return true;
}

void HueSaturationField::bindBrightnessSlider(const Ref<ui::Slider>& slider) {
  // The value is set before the target is added, so this preset is not reported as a choice. The
  // lambda takes a raw pointer because a Ref would make the slider own itself; the field must
  // outlive the slider's events.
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

void HueSaturationField::drawRect(ui::Canvas& canvas, ui::Rect rect) {
  canvas.save();
  canvas.clipToRect(rect);
  // Hue from left to right at full saturation, washed to white towards the top, darkened by the
  // brightness.
  std::vector<ui::Color> hues;
  // Seven stops, a sixth of the circle apart; hue 0 and hue 1 are both red, which closes it.
  for (int i = 0; i <= 6; ++i) hues.push_back(ui::Color::colorWithHue(i / 6.0, 1, 1));
  canvas.drawLinearGradient(hues, {}, ui::Point{rect.minX(), 0}, ui::Point{rect.maxX(), 0});
  canvas.drawLinearGradient({ui::Color::whiteColor(), ui::Color::colorWithWhite(1, 0)}, {},
                            ui::Point{0, rect.minY()}, ui::Point{0, rect.maxY()});
  // Black at 1 - brightness: at brightness 0.25 the layer is 75% opaque.
  canvas.setFillColor(ui::Color::colorWithWhite(0, 1 - brightness_));
  canvas.fillRect(rect);
  canvas.restore();
  // Drawn after restore(), so a ring at the border is not clipped. The white ring covers radii 7
  // to 9 and the dark one 9 to 10, which keeps the mark visible on light and dark colours.
  ui::Point at{rect.minX() + hue_ * rect.width(), rect.minY() + saturation_ * rect.height()};
  canvas.setLineWidth(2);
  canvas.setStrokeColor(ui::Color::whiteColor());
  canvas.beginPath();
  canvas.addEllipse(ui::Rect(at.x - 8, at.y - 8, 16, 16));
  canvas.strokePath();
  canvas.setLineWidth(1);
  canvas.setStrokeColor(ui::Color::colorWithWhite(0, 0.5));
  canvas.beginPath();
  canvas.addEllipse(ui::Rect(at.x - 9.5, at.y - 9.5, 19, 19));
  canvas.strokePath();
}

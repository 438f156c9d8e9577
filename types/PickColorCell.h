// The free colour picker's only row: the hue and saturation field, the brightness slider and a
// patch of the current colour (hidden on a pad). Every change goes to handlerBlock at once.
// Main thread only.
#pragma once
#include <functional>

#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "types/HueSaturationField.h"

class PickColorCell : public AbstractGroupedCell {
 public:
  PickColorCell(const std::string& reuseIdentifier, const ui::Color& color);
  std::string kind() const override { return "PickColorCell"; }

  std::function<void(const ui::Color&)> handlerBlock;
  Ref<HueSaturationField> colorPicker;
  Ref<ui::Slider> brightnessSlider;
  Ref<ui::View> colorPatch;
};

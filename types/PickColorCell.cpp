/*
 * Stacks the colour field, its brightness slider and a patch at fixed frames, and passes each
 * change the field reports on to the row's owner.
 */
#include "types/PickColorCell.h"

#include "platform/uikit/Screen.h"

PickColorCell::PickColorCell(const std::string& reuseIdentifier, const ui::Color& color)
    : AbstractGroupedCell(reuseIdentifier) {
  colorPicker = std::make_shared<HueSaturationField>(ui::Rect(15, 10, 280, 280));
  colorPicker->setSelectedColor(color);
  colorPicker->setBrightness(1.0);
  colorPicker->setSelectedColor(color);
  brightnessSlider = std::make_shared<ui::Slider>(ui::Rect(15, 300, 280, 30));
  colorPicker->bindBrightnessSlider(brightnessSlider);
  colorPatch = std::make_shared<ui::View>(ui::Rect(10, 350, 280, 30));
  colorPatch->backgroundColor = color;
  colorPatch->hidden = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad;
  // The patch is painted before handlerBlock runs, so a handler that reads the patch instead of
  // its argument gets the new colour.
  colorPicker->onChange = [this](const ui::Color& picked) {
    colorPatch->backgroundColor = picked;
    if (handlerBlock) handlerBlock(picked);
  };
  customContentView()->addSubview(colorPicker);
  customContentView()->addSubview(brightnessSlider);
  customContentView()->addSubview(colorPatch);
}

/*
 * Draws one pie slice and its labels, and keeps the labels fading while the slice is animated. The
 * start and stop callbacks track the running animations; one shared timer copies each label's
 * fadeOutShadow into its opacities until the last animation ends.
 */
#include "statistics/SliceLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Timer.h"
#include "platform/graphics/Canvas.h"

SliceLayer::SliceLayer() = default;

SliceLayer::~SliceLayer() { stopTimer(); }

// Only the two angles are copied; colour, radius and labels keep their defaults.
Ref<SliceLayer> SliceLayer::initWithLayer(const SliceLayer& other) {
  auto layer = std::make_shared<SliceLayer>();
  layer->startAngle = other.startAngle;
  layer->endAngle = other.endAngle;
  return layer;
}

bool SliceLayer::needsDisplayForKey(const std::string& key) {
  return key == "startAngle" || key == "endAngle";
}

void SliceLayer::shouldTemporaryHideText(bool hide) {
  for (TextLayer& text : textLayers) text.opacity = hide ? 0 : 1;
}

// Uses the hidden flag, which the timer leaves alone, whereas the opacity set by
// shouldTemporaryHideText() is overwritten at the next tick.
void SliceLayer::shouldDisplayText(bool display) {
  for (TextLayer& text : textLayers) text.hidden = !display;
}

void SliceLayer::animationDidStart(const std::string& animation) {
  animations_.push_back(animation);
  if (timer_) return;
  // The timer holds no strong reference: a slice that goes away stops its own timer.
  timer_ = Timer::scheduledTimerWithTimeInterval(1.0 / 60, true, [this] {
    for (TextLayer& text : textLayers) {
      text.opacity = text.fadeOutShadow;
      text.shadowOpacity = text.fadeOutShadow;
    }
  });
}

void SliceLayer::animationDidStop(const std::string& animation, bool) {
  auto it = std::find(animations_.begin(), animations_.end(), animation);
  // Removes one entry only, so a name started twice must stop twice before the timer ends.
  if (it != animations_.end()) animations_.erase(it);
  if (animations_.empty()) stopTimer();
}

void SliceLayer::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_ = nullptr;
}

void SliceLayer::draw(ui::Canvas& canvas) const {
  if (opacity <= 0) return;
  canvas.save();
  canvas.setAlpha(opacity);
  if (fillColor && endAngle != startAngle) {
    canvas.beginPath();
    canvas.moveTo(center.x, center.y);
    canvas.addArc(center.x, center.y, radius, startAngle, endAngle, true);
    canvas.closePath();
    canvas.setFillColor(*fillColor);
    canvas.fillPath();
  }
  for (const TextLayer& text : textLayers) {
    if (text.hidden || text.opacity <= 0 || text.string.empty()) continue;
    // Opacities multiply: a slice at 0.5 with a label at 0.5 draws the text at 0.25.
    canvas.setAlpha(opacity * text.opacity);
    canvas.drawText(text.string, text.frame(), text.font, text.foregroundColor,
                    ui::TextAlignment::Left);
  }
  canvas.restore();
}

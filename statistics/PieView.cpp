#include "statistics/PieView.h"

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/graphics/Canvas.h"

namespace {

// Set while the reload broadcast is being delivered: a chart that lays out again while reloading
// must not start another round.
bool broadcasting = false;

}  // namespace

void PieView::layoutSubviews() {
  ui::View::layoutSubviews();
  if (broadcasting) return;
  broadcasting = true;
  NotificationCenter::defaultCenter().post(kReloadNotification);
  broadcasting = false;
}

void PieView::drawRect(ui::Canvas& canvas, ui::Rect) {
  if (disc) {
    canvas.save();
    canvas.beginPath();
    canvas.addEllipse(disc->path);
    canvas.setFillColor(disc->fillColor);
    canvas.fillPath();
    canvas.restore();
  }
  std::vector<Ref<SliceLayer>> ordered = sliceLayers;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Ref<SliceLayer>& a, const Ref<SliceLayer>& b) {
                     return a->zPosition < b->zPosition;
                   });
  canvas.save();
  canvas.translate(hostFrame.x(), hostFrame.y());
  for (const Ref<SliceLayer>& slice : ordered) slice->draw(canvas);
  canvas.restore();
}

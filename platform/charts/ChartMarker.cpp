/*
 * Default marker steps: a fixed offset, no content to refresh, and an image centred on the shifted
 * point.
 */
#include "platform/charts/ChartMarker.h"

#include "platform/graphics/Canvas.h"

namespace charts {

ui::Point ChartMarker::offsetForDrawingAtPoint(ui::Point) { return offset; }

void ChartMarker::refreshContent(const Ref<ChartEntry>&, const ChartHighlight&) {}

void ChartMarker::draw(ui::Canvas& canvas, ui::Point point) {
  if (!image) return;
  ui::Point o = offsetForDrawingAtPoint(point);
  // The image's own size applies unless both sides of `size` are positive.
  ui::Size s = size.width > 0 && size.height > 0 ? size : image->size();
  canvas.drawImage(*image, ui::Rect(point.x + o.x - s.width / 2, point.y + o.y - s.height / 2,
                                    s.width, s.height));
}

}  // namespace charts

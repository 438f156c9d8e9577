// The marker a chart draws over its highlighted value. This base shows an optional image centred
// over the point; screens derive their own (a balloon with text) and override the three steps
// the chart runs: refreshContent (with the highlighted entry, before drawing),
// offsetForDrawingAtPoint and draw. The chart sets `chartView` when the marker is attached; it is
// a plain back pointer valid while the chart holds the marker. Shared as Ref; main thread only.
#pragma once
#include <string>
#include "platform/charts/ChartEntry.h"
#include "platform/charts/ChartHighlight.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace ui {
class Canvas;
}

namespace charts {

class ChartView;

class ChartMarker {
 public:
  virtual ~ChartMarker() = default;

  ui::Point offset;
  ui::Size size;
  Ref<ui::Image> image;
  ChartView* chartView = nullptr;

  // The offset from the point at which the marker is drawn.
  virtual ui::Point offsetForDrawingAtPoint(ui::Point point);
  // Called with the highlighted entry before the chart draws the marker.
  virtual void refreshContent(const Ref<ChartEntry>& entry, const ChartHighlight& highlight);
  virtual void draw(ui::Canvas& canvas, ui::Point point);
  // The text the marker shows, for the screen's text (none by default).
  virtual std::string text() const { return ""; }

  // What the chart calls: remembers the entry, then runs refreshContent.
  void refresh(const Ref<ChartEntry>& entry, const ChartHighlight& highlight) {
    lastEntry_ = entry;
    refreshContent(entry, highlight);
  }
  // The entry of the last refresh (for screens and tests that read what the marker shows).
  const Ref<ChartEntry>& lastEntry() const { return lastEntry_; }

 private:
  Ref<ChartEntry> lastEntry_;
};

}  // namespace charts

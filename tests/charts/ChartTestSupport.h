// Helpers shared by the chart tests: a delegate that records what the chart told it, and a
// renderer that draws a chart into a fresh bitmap at one pixel per point.
#pragma once
#include <vector>

#include "platform/charts/ChartView.h"
#include "platform/graphics/Canvas.h"

struct RecordingDelegate : charts::ChartViewDelegate {
  std::vector<Ref<charts::ChartEntry>> selected;
  std::vector<charts::ChartHighlight> highlights;
  int nothingSelected = 0;
  void chartValueSelected(charts::ChartView&, const Ref<charts::ChartEntry>& entry,
                          const charts::ChartHighlight& h) override {
    selected.push_back(entry);
    highlights.push_back(h);
  }
  void chartValueNothingSelected(charts::ChartView&) override { ++nothingSelected; }
};

inline Ref<ui::Image> renderChart(charts::ChartView& chart) {
  ui::Canvas canvas(chart.bounds().size, 1);
  chart.render(canvas);
  return canvas.makeImage();
}

inline uint32_t rgbAt(const Ref<ui::Image>& image, ui::Point p) {
  ui::RGBA8 px = image->pixelAtPoint(p.x, p.y);
  return uint32_t(px.r) << 16 | uint32_t(px.g) << 8 | px.b;
}

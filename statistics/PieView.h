// The inner view of a pie chart: a white disc with a soft shadow under the slices, and the slices
// of the chart that owns it, drawn in this view's coordinates. Laying it out tells every pie chart
// to reload ("ReloadNotificaiton"); a layout that happens while that broadcast is delivered does
// not broadcast again. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/View.h"
#include "statistics/SliceLayer.h"

class PieView : public ui::View {
 public:
  // The disc under the slices: a filled circle with a shadow.
  struct DiscLayer {
    std::string name = "circle";
    ui::Rect path;  // the circle's bounding rectangle
    ui::Rect shadowPath;
    ui::Color fillColor = ui::Color::whiteColor();
    ui::Color shadowColor = ui::Color::blackColor();
    ui::Size shadowOffset;
    double shadowRadius = 0;
    double shadowOpacity = 0;
  };

  using ui::View::View;
  std::string kind() const override { return "PieView"; }

  // The first layer, under everything; absent until the chart first reloads.
  std::optional<DiscLayer> disc;
  // The plain layer that holds the slices, and the slices in drawing order.
  ui::Rect hostFrame;
  std::vector<Ref<SliceLayer>> sliceLayers;

  void layoutSubviews() override;
  void drawRect(ui::Canvas& canvas, ui::Rect rect) override;
};

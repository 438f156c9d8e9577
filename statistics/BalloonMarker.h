// The chart marker of the application: a filled balloon with a text and a triangular arrow whose
// tip is the highlighted point. The balloon stands above the point, flips below it when it would
// leave the top of the chart, and is pushed sideways to stay 8 points inside the chart's left and
// right edges. This base shows the highlighted value; GoalDetailsMarkerView shows the text the
// screen attached to the entry. Owned by its chart (Ref); main thread only.
#pragma once
#include <optional>
#include <string>

#include "platform/charts/ChartMarker.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

class BalloonMarker : public charts::ChartMarker {
 public:
  static constexpr double kPadding = 8;

  BalloonMarker(ui::Color color, ui::Font font, ui::Color textColor, ui::EdgeInsets insets);

  ui::Color color;
  ui::Size arrowSize{15, 11};
  ui::Font font;
  ui::Color textColor;
  ui::EdgeInsets insets;
  ui::Size minimumSize{0, 0};

  const std::optional<std::string>& label() const { return label_; }
  ui::Size labelSize() const { return labelSize_; }
  // Sets the text and the balloon's size: the text plus the insets, at least the minimum size.
  void setLabel(const std::optional<std::string>& text);

  ui::Point offsetForDrawingAtPoint(ui::Point point) override;
  // The entry's value as the shortest text that reads back as the same number ("3.0", "2.5").
  void refreshContent(const Ref<charts::ChartEntry>& entry,
                      const charts::ChartHighlight& highlight) override;
  void draw(ui::Canvas& canvas, ui::Point point) override;
  std::string text() const override { return label_.value_or(""); }

  // Where the last draw put the balloon and the text (empty before a draw with a text).
  ui::Rect lastBalloonRect() const { return lastBalloon_; }
  ui::Rect lastTextRect() const { return lastText_; }
  // YES when the last balloon hung below its point (the arrow on its upper edge).
  bool lastDrawnBelow() const { return lastBelow_; }

  static std::string shortestNumberText(double value);

 private:
  std::optional<std::string> label_;
  ui::Size labelSize_{0, 0};
  ui::Rect lastBalloon_, lastText_;
  bool lastBelow_ = false;
};

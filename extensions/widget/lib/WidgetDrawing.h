// The widget host's drawing of the home-screen widget (small 170 x 170, medium 364 x 170 points)
// and of the Live Activity on the lock screen (364 x 96, as tall as its rows), at the screen's scale, in the light or
// dark scheme: icon and name, timers at `now`, the round pause and stop buttons. What is drawn
// comes from the views' own models; this only paints them. Texts take the sizes of the text
// styles the views name and shrink, one line each, down to the views' minimum scale before they
// end with "…". In a right-to-left interface language the pictures are mirrored as the host lays
// out leading and trailing: the icon and the timers stand at the right, the buttons at the left.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "extensions/widget/lib/ActivitiesWidgetEntryView.h"
#include "extensions/widget/lib/LockScreenLiveActivityView.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextFit.h"

// `scale` is pixels per point; 0 is the screen's.
Ref<ui::Image> drawWidgetEntry(const ActivitiesWidgetEntryView& view, ColorScheme scheme, Date now,
                               double scale = 0);
// The widget's size in points, and where its buttons are drawn (the medium family has them).
ui::Size widgetEntrySize(const ActivitiesWidgetEntryView& view);
std::vector<std::pair<WidgetButton, ui::Rect>> widgetEntryButtons(
    const ActivitiesWidgetEntryView& view);
Ref<ui::Image> drawLockScreenLiveActivity(const LockScreenLiveActivityView& view, Date now);
// The Live Activity's size, and where its round buttons are drawn (in the view's order).
constexpr ui::Size kLockScreenLiveActivitySize{364, 96};
std::vector<ui::Rect> lockScreenLiveActivityButtonFrames(const LockScreenLiveActivityView& view);

// ---- Shared by the widget pictures ----------------------------------------------------------

// The font of a text style as the views name it: "largeTitle", "title", "title3", "body",
// "subheadline", "footnote", ... or "system <size>", each optionally followed by "bold" or
// "semibold" ("" is the body style). The drawing faces have no semibold cut: semibold and the
// headline style draw in the bold face, the nearest one.
ui::Font widgetFont(const std::string& textStyle);
// One line of `text` in `font`, shrunk towards `minimumScale` of its size where `width` is short
// (1: never shrunk), then ended with "…".
ui::FittedText widgetLine(const std::string& text, const ui::Font& font, double width,
                          double minimumScale);
// Whether the widgets lay out right to left: the interface language is written that way.
bool widgetsRightToLeft();

// Places laid out from the left edge of a picture `width` points wide, mirrored when the layout
// runs right to left; texts aligned to the leading edge then align to the right.
struct WidgetFlow {
  double width = 0;
  bool rightToLeft = false;
  ui::Rect place(const ui::Rect& r) const {
    return rightToLeft ? ui::Rect(width - r.maxX(), r.minY(), r.width(), r.height()) : r;
  }
  ui::TextAlignment align(ui::TextAlignment a) const;
};

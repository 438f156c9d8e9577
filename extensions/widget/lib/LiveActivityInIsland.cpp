#include "extensions/widget/lib/LiveActivityInIsland.h"

#include <algorithm>
#include <cmath>

#include "extensions/widget/lib/WidgetDrawing.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Screen.h"

namespace {

// The island's sizes: its pill (the camera's place, which the expanded leading and trailing
// regions stand beside), the stacks' default spacing, and the regions' paddings.
constexpr double kPillWidth = 126, kSpacing = 8;
constexpr double kTimerTop = 10, kRegionLeading = 5;
constexpr double kButton = 50, kCompactIcon = 20, kBottomIcon = 16, kLabelSpacing = 5;

const ui::Color kInk = ui::Color::whiteColor();

// A picture `size` points large of what `paint` draws, shown as a view that reads as `name`.
Ref<ui::ImageView> picture(ui::Size size, const std::string& name,
                           const std::function<void(ui::Canvas&)>& paint) {
  ui::Canvas c(size, ui::Screen::mainScreen().scale());
  paint(c);
  auto view = std::make_shared<ui::ImageView>(c.makeImage());
  view->setFrame(ui::Rect(ui::Point{}, size));
  view->accessibilityLabel = name;
  return view;
}

// The text's height in its font: one line.
double lineHeight(const ui::Font& font) { return std::ceil(font.lineHeight()); }

// The expanded presentation's rows, left to right: the timer region at the leading side of the
// camera, the buttons at its trailing side, the icon and name along the bottom.
struct Expanded {
  double regionWidth = 0, top = 0, height = 0;
  ui::Rect timer, bottom;
};

Expanded expandedLayout(double width) {
  Expanded e;
  const ui::Font timer = widgetFont("title bold"), name = widgetFont("body");
  e.regionWidth = std::max(0.0, (width - kPillWidth) / 2 - kSpacing / 2);
  e.top = std::max(kTimerTop + lineHeight(timer), kButton);
  e.timer = ui::Rect(kRegionLeading, kTimerTop, e.regionWidth - kRegionLeading, lineHeight(timer));
  const double bottomHeight = std::max(kBottomIcon, lineHeight(name));
  e.bottom = ui::Rect(kRegionLeading, e.top + kSpacing, width - kRegionLeading, bottomHeight);
  e.height = e.bottom.maxY();
  return e;
}

}  // namespace

std::vector<ui::Rect> expandedIslandButtonFrames(const DynamicIslandPresentation& presentation,
                                                 double width) {
  const WidgetFlow flow{width, widgetsRightToLeft()};
  const Expanded e = expandedLayout(width);
  std::vector<ui::Rect> frames(presentation.expandedButtons.size());
  double x = width - kButton;
  for (size_t i = frames.size(); i-- > 0; x -= kButton + kSpacing)
    frames[i] = flow.place(ui::Rect(x, (e.top - kButton) / 2, kButton, kButton));
  return frames;
}

ui::DynamicIsland::Presentation liveActivityInIsland(
    const DynamicIslandPresentation& p, const ui::DynamicIsland::Room& room, Date now,
    std::function<void(const std::string& link)> openLink) {
  const bool rtl = widgetsRightToLeft();
  const ui::Font body = widgetFont("body");
  ui::DynamicIsland::Presentation out;

  // Compact leading: a two-space text, the icon, the name as long as the room allows.
  {
    const double lead = body.widthOfText("  ");
    const double iconEnd = lead + kSpacing + kCompactIcon;
    const double nameRoom = room.compactLeading - iconEnd - kSpacing;
    const bool withName = !p.compactName.empty() && nameRoom >= body.widthOfText("\u2026") + 1;
    const std::string name =
        withName ? ui::truncatedToWidth(p.compactName, body, nameRoom) : std::string();
    const double width =
        std::min(room.compactLeading,
                 withName ? iconEnd + kSpacing + std::ceil(body.widthOfText(name)) + 1 : iconEnd);
    if (width > 0) {
      const ui::Size size{width, std::max(kCompactIcon, lineHeight(body))};
      const WidgetFlow flow{width, rtl};
      out.compactLeading = picture(size, p.compactName, [&](ui::Canvas& c) {
        if (p.compactIcon)
          c.drawImage(*p.compactIcon,
                      flow.place(ui::Rect(lead + kSpacing, (size.height - kCompactIcon) / 2,
                                          kCompactIcon, kCompactIcon)));
        if (withName)
          c.drawText(
              name,
              flow.place(ui::Rect(iconEnd + kSpacing, 0, width - iconEnd - kSpacing, size.height)),
              body, kInk, flow.align(ui::TextAlignment::Left));
      });
    }
  }
  // Compact trailing: the whole timer, centred; it has no modifier that would cut it.
  {
    const std::string timer = p.compactTimer.text(now);
    const ui::Font font = widgetFont(p.compactTimer.textStyle);
    const double width = std::ceil(font.widthOfText(timer)) + 1;
    out.compactTrailing = picture(ui::Size{width, lineHeight(font)}, timer, [&](ui::Canvas& c) {
      c.drawText(timer, ui::Rect(0, 0, width, lineHeight(font)), font, kInk,
                 ui::TextAlignment::Center);
    });
  }
  // Minimal: the icon.
  out.minimal = picture(ui::Size{kCompactIcon, kCompactIcon}, p.compactName, [&](ui::Canvas& c) {
    if (p.minimalIcon) c.drawImage(*p.minimalIcon, ui::Rect(0, 0, kCompactIcon, kCompactIcon));
  });
  // Expanded: the timer beside the camera, the buttons at its other side, icon and name below.
  const double width = room.expandedWidth;
  const Expanded e = expandedLayout(width);
  const WidgetFlow flow{width, rtl};
  const std::vector<ui::Rect> frames = expandedIslandButtonFrames(p, width);
  auto expanded = picture(
      ui::Size{width, e.height}, p.bottomName + "  " + p.expandedTimer.text(now),
      [&](ui::Canvas& c) {
        const ui::FittedText timer =
            widgetLine(p.expandedTimer.text(now), widgetFont(p.expandedTimer.textStyle),
                       e.timer.width(), p.expandedTimer.minimumScaleFactor);
        c.drawText(timer.lines.front(), flow.place(e.timer), timer.font, kInk,
                   flow.align(ui::TextAlignment::Left));
        for (size_t i = 0; i < frames.size(); ++i)
          if (Ref<ui::Image> art = ui::imageNamed(p.expandedButtons[i].image))
            c.drawImage(*art, frames[i]);
        const ui::Rect& row = e.bottom;
        if (p.bottomIcon)
          c.drawImage(*p.bottomIcon, flow.place(ui::Rect(row.minX(), row.midY() - kBottomIcon / 2,
                                                         kBottomIcon, kBottomIcon)));
        const double nameX = row.minX() + kBottomIcon + kLabelSpacing;
        const ui::FittedText name =
            widgetLine(p.bottomName, widgetFont("body"), row.maxX() - nameX, 0.7);
        c.drawText(name.lines.front(),
                   flow.place(ui::Rect(nameX, row.minY(), row.maxX() - nameX, row.height())),
                   name.font, kInk, flow.align(ui::TextAlignment::Left));
      });
  expanded->userInteractionEnabled = true;
  for (size_t i = 0; i < frames.size(); ++i) {
    // Clear: the picture shows the button; this takes its touch.
    auto press = std::make_shared<ui::Button>(ui::ButtonType::Custom, frames[i]);
    const WidgetButton button = p.expandedButtons[i];
    press->accessibilityLabel = button.operation;
    press->addTarget(ui::kTouchUpInside, [button, openLink](ui::Control&) {
      const std::string link = button.tap();
      if (!link.empty() && openLink) openLink(link);
    });
    expanded->addSubview(press);
  }
  out.expanded = expanded;
  return out;
}

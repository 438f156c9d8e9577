#include "extensions/widget/lib/WidgetDrawing.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/WrappedText.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Screen.h"

namespace {

struct Ink {
  ui::Color background, text, secondary;
};

Ink inkFor(ColorScheme scheme) {
  if (scheme == ColorScheme::Dark)
    return {ui::Color::colorWithWhite(0.11), ui::Color::whiteColor(), ui::Color::colorWithWhite(0.6)};
  return {ui::Color::whiteColor(), ui::Color::blackColor(), ui::Color::colorWithWhite(0.45)};
}

// The rounded platter every widget sits on.
void platter(ui::Canvas& c, ui::Size size, const ui::Color& fill, double radius) {
  c.beginPath();
  c.addRoundedRect(ui::Rect(ui::Point{}, size), radius);
  c.setFillColor(fill);
  c.fillPath();
}

// A round button with its symbol: a pause (two bars) or a stop (a square).
void drawButton(ui::Canvas& c, const WidgetButton& b, ui::Point centre, double size) {
  double r = size / 2;
  if (b.image.find(".png") != std::string::npos) {
    if (Ref<ui::Image> art = ui::imageNamed(b.image)) {
      c.drawImage(*art, ui::Rect(centre.x - r, centre.y - r, size, size));
      return;
    }
  }
  c.beginPath();
  c.addEllipse(ui::Rect(centre.x - r, centre.y - r, size, size));
  c.setFillColor(ui::Color::colorWithWhite(b.backgroundWhite.value_or(0.9)));
  c.fillPath();
  c.setFillColor(b.symbolColor.value_or(b.operation == "pause" ? ui::Color::blueColor()
                                                               : ui::Color::redColor()));
  double s = size * 0.36;
  if (b.operation == "pause") {
    c.fillRect(ui::Rect(centre.x - s / 2, centre.y - s / 2, s * 0.35, s));
    c.fillRect(ui::Rect(centre.x + s / 2 - s * 0.35, centre.y - s / 2, s * 0.35, s));
  } else {
    c.beginPath();
    c.addRoundedRect(ui::Rect(centre.x - s / 2, centre.y - s / 2, s, s), s * 0.15);
    c.fillPath();
  }
}

void drawIconAndName(ui::Canvas& c, const Ref<ui::Image>& icon, const std::string& name,
                     ui::Rect row, const ui::Color& ink) {
  double side = std::min(row.height(), 24.0);
  if (icon) c.drawImage(*icon, ui::Rect(row.minX(), row.midY() - side / 2, side, side));
  // A long name ends with "…" in the room it has, as a one-line name does on the phone.
  const ui::Font font = ui::Font::boldSystemFontOfSize(15);
  const ui::Rect room(row.minX() + side + 6, row.minY(), row.width() - side - 6, row.height());
  c.drawText(ui::truncatedToWidth(name, font, room.width()), room, font, ink);
}

Ref<ui::Image> message(ui::Size size, const std::string& text, const Ink& ink, double scale) {
  ui::Canvas c(size, scale);
  platter(c, size, ink.background, 22);
  ui::drawWrappedText(c, text, ui::Rect(ui::Point{}, size).insetBy(12, 12),
                      ui::Font::systemFontOfSize(15), ink.secondary, ui::TextAlignment::Center);
  return c.makeImage();
}

}  // namespace

namespace {

constexpr double kButtonSize = 44;

// The main timer's type size.
double mainTimerSize(bool medium) { return medium ? 44 : 34; }

}  // namespace

ui::Size widgetEntrySize(const ActivitiesWidgetEntryView& view) {
  const bool medium = std::holds_alternative<MediumRunningActivityView>(view.body());
  return ui::Size{medium ? 364.0 : 170.0, 170};
}

std::vector<std::pair<WidgetButton, ui::Rect>> widgetEntryButtons(
    const ActivitiesWidgetEntryView& view) {
  std::vector<std::pair<WidgetButton, ui::Rect>> placed;
  const auto* body = std::get_if<MediumRunningActivityView>(&view.body());
  if (!body || !body->model) return placed;
  const ui::Rect inner = ui::Rect(ui::Point{}, widgetEntrySize(view)).insetBy(16, 16);
  // From the right edge leftwards, the last button outermost.
  const double y = inner.minY() + 34 + mainTimerSize(true) * 0.6;
  double x = inner.maxX() - kButtonSize / 2;
  const auto& buttons = body->buttons();
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    placed.emplace_back(*it, ui::Rect(x - kButtonSize / 2, y - kButtonSize / 2, kButtonSize,
                                      kButtonSize));
    x -= kButtonSize + 10;
  }
  return placed;
}

Ref<ui::Image> drawWidgetEntry(const ActivitiesWidgetEntryView& view, ColorScheme scheme, Date now,
                               double scale) {
  Ink ink = inkFor(scheme);
  if (scale <= 0) scale = ui::Screen::mainScreen().scale();
  return std::visit(
      [&](const auto& body) -> Ref<ui::Image> {
        using T = std::decay_t<decltype(body)>;
        constexpr bool medium = std::is_same_v<T, MediumRunningActivityView>;
        ui::Size size = widgetEntrySize(view);
        if (!body.model) return message(size, body.message().value_or(""), ink, scale);
        ui::Canvas c(size, scale);
        platter(c, size, ink.background, 22);
        ui::Rect inner = ui::Rect(ui::Point{}, size).insetBy(16, 16);
        drawIconAndName(c, body.model->icon, body.model->name,
                        ui::Rect(inner.minX(), inner.minY(), inner.width(), 24), ink.text);
        auto timers = body.timers();
        double mainSize = mainTimerSize(medium);
        double timerWidth = medium ? inner.width() - 110 : inner.width();
        c.drawText(timers.front().text(now),
                   ui::Rect(inner.minX(), inner.minY() + 34, timerWidth, mainSize * 1.2),
                   ui::Font::boldSystemFontOfSize(mainSize), ink.text);
        if (timers.size() > 1) {
          c.drawText(timers[1].text(now),
                     ui::Rect(inner.minX(), inner.maxY() - 20, inner.width(), 20),
                     ui::Font::systemFontOfSize(15), ink.secondary);
        }
        for (const auto& [button, frame] : widgetEntryButtons(view))
          drawButton(c, button, ui::Point{frame.midX(), frame.midY()}, frame.width());
        return c.makeImage();
      },
      view.body());
}

std::vector<ui::Rect> lockScreenLiveActivityButtonFrames(const LockScreenLiveActivityView& view) {
  // Right-aligned in the top row, the last button at the right edge.
  ui::Rect inner = ui::Rect(ui::Point{}, kLockScreenLiveActivitySize).insetBy(16, 16);
  std::vector<ui::Rect> frames(view.buttons.size());
  double x = inner.maxX() - 44;
  for (size_t i = frames.size(); i-- > 0; x -= 54) frames[i] = ui::Rect(x, inner.minY(), 44, 44);
  return frames;
}

Ref<ui::Image> drawLockScreenLiveActivity(const LockScreenLiveActivityView& view, Date now) {
  Ink ink = inkFor(view.colorScheme);
  ui::Size size = kLockScreenLiveActivitySize;
  ui::Canvas c(size, ui::Screen::mainScreen().scale());
  platter(c, size, ink.background.colorWithAlphaComponent(0.9), 24);
  ui::Rect inner = ui::Rect(ui::Point{}, size).insetBy(16, 16);
  c.drawText(view.timer.text(now), ui::Rect(inner.minX(), inner.minY(), inner.width() - 110, 44),
             ui::Font::boldSystemFontOfSize(34), ink.text);
  const std::vector<ui::Rect> frames = lockScreenLiveActivityButtonFrames(view);
  for (size_t i = 0; i < frames.size(); ++i)
    drawButton(c, view.buttons[i], ui::Point{frames[i].midX(), frames[i].midY()}, 44);
  // The type row: icon and name, a flexible space, and the start line at the row's end.
  const ui::Rect typeRow(inner.minX(), inner.minY() + 60, inner.width(), 24);
  const ui::Font fromFont = ui::Font::systemFontOfSize(13);
  const std::string from = LockScreenLiveActivityView::fromText() + view.startTime.text(now);
  const double fromWidth = std::min(std::ceil(fromFont.widthOfText(from)) + 2, typeRow.width() / 2);
  const double spacing = 8;
  drawIconAndName(c, view.icon, view.state.typeName,
                  ui::Rect(typeRow.minX(), typeRow.minY(), typeRow.width() - fromWidth - spacing,
                           typeRow.height()),
                  ink.text);
  c.drawText(from, ui::Rect(typeRow.maxX() - fromWidth, typeRow.minY(), fromWidth, typeRow.height()),
             fromFont, ink.secondary, ui::TextAlignment::Right);
  return c.makeImage();
}

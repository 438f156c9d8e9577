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

// The icon, then the name in `font` ending with "…" where the room ends; `centred` stands the
// pair in the middle of the row (the small widget's header), else it starts at the row's left.
void drawIconAndName(ui::Canvas& c, const Ref<ui::Image>& icon, const std::string& name,
                     ui::Rect row, const ui::Color& ink, const ui::Font& font, double side,
                     bool centred = false) {
  constexpr double kSpacing = 5;
  const double room = std::max(0.0, row.width() - side - kSpacing);
  const std::string shown = ui::truncatedToWidth(name, font, room);
  const double nameWidth = std::min(room, std::ceil(font.widthOfText(shown)) + 1);
  const double x = centred ? row.midX() - (side + kSpacing + nameWidth) / 2 : row.minX();
  if (icon) c.drawImage(*icon, ui::Rect(x, row.midY() - side / 2, side, side));
  c.drawText(shown, ui::Rect(x + side + kSpacing, row.minY(), centred ? nameWidth : room,
                             row.height()),
             font, ink);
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
constexpr double kPadding = 16;  // the system's default padding around a widget's content
constexpr double kStackSpacing = 2;

// The widget's stacked rows, from the top: where each text stands in the widget. The small
// family is one stack in the middle of the widget; the medium one has its header at the top and,
// in the middle of the room below it, the timers on the left and the buttons on the right.
struct EntryLayout {
  ui::Rect header, mainTimer, totalTimer, buttonRow;
  ui::Font nameFont, mainFont, totalFont;
  double iconSide = 0;
};

EntryLayout entryLayout(ui::Size size, bool medium, bool withTotal) {
  EntryLayout l;
  const ui::Rect inner = ui::Rect(ui::Point{}, size).insetBy(kPadding, kPadding);
  l.nameFont = ui::Font::boldSystemFontOfSize(medium ? 17 : 20);
  l.mainFont = ui::Font::boldSystemFontOfSize(medium ? 44 : 34);
  l.totalFont = ui::Font::systemFontOfSize(15);
  l.iconSide = medium ? 20 : 24;
  const double headerHeight = std::ceil(l.nameFont.pointSize() * 1.25);
  const double mainHeight = std::ceil(l.mainFont.pointSize() * 1.2);
  const double totalHeight = withTotal ? std::ceil(l.totalFont.pointSize() * 1.25) : 0;
  const double timers = mainHeight + (withTotal ? kStackSpacing + totalHeight : 0);
  if (!medium) {
    const double stack = headerHeight + kStackSpacing + timers;
    double y = std::round(inner.midY() - stack / 2);
    l.header = ui::Rect(inner.minX(), y, inner.width(), headerHeight);
    y += headerHeight + kStackSpacing;
    l.mainTimer = ui::Rect(inner.minX(), y, inner.width(), mainHeight);
    l.totalTimer = ui::Rect(inner.minX(), y + mainHeight + kStackSpacing, inner.width(), totalHeight);
    return l;
  }
  l.header = ui::Rect(inner.minX(), inner.minY(), inner.width(), headerHeight);
  // The bottom row stands between two equal flexible spaces under the header.
  const double below = inner.maxY() - l.header.maxY();
  const double row = std::max(timers, kButtonSize);
  const double top = std::round(l.header.maxY() + (below - row) / 2);
  l.buttonRow = ui::Rect(inner.minX(), top, inner.width(), row);
  const double timersTop = top + (row - timers) / 2;
  const double timerWidth = inner.width() - 2 * (kButtonSize + 10);
  l.mainTimer = ui::Rect(inner.minX(), timersTop, timerWidth, mainHeight);
  l.totalTimer =
      ui::Rect(inner.minX(), timersTop + mainHeight + kStackSpacing, timerWidth, totalHeight);
  return l;
}

template <class Body>
bool hasTotal(const Body& body) {
  return body.model && body.timers().size() > 1;
}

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
  const ui::Rect row = entryLayout(widgetEntrySize(view), true, hasTotal(*body)).buttonRow;
  // From the right edge leftwards, the last button outermost, in the middle of the row.
  const double y = row.midY();
  double x = row.maxX() - kButtonSize / 2;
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
        auto timers = body.timers();
        const EntryLayout l = entryLayout(size, medium, timers.size() > 1);
        drawIconAndName(c, body.model->icon, body.model->name, l.header, ink.text, l.nameFont,
                        l.iconSide, !medium);
        // The small family centres its timers under the header; the medium one starts them at
        // the left of its bottom row, the total under the running stretch's timer.
        const ui::TextAlignment align = medium ? ui::TextAlignment::Left : ui::TextAlignment::Center;
        c.drawText(timers.front().text(now), l.mainTimer, l.mainFont, ink.text, align);
        if (timers.size() > 1)
          c.drawText(timers[1].text(now), l.totalTimer, l.totalFont, ink.secondary, align);
        for (const auto& [button, frame] : widgetEntryButtons(view))
          drawButton(c, button, ui::Point{frame.midX(), frame.midY()}, frame.width());
        return c.makeImage();
      },
      view.body());
}

namespace {
// The Live Activity's rows: a thin first line, the timer row with the buttons, the type row.
constexpr double kLiveTop = 12, kLiveTimerRow = 44, kLiveTypeRow = 24, kLiveRowGap = 2;
}  // namespace

std::vector<ui::Rect> lockScreenLiveActivityButtonFrames(const LockScreenLiveActivityView& view) {
  // Right-aligned in the timer row, the last button at the right edge.
  ui::Rect inner = ui::Rect(ui::Point{}, kLockScreenLiveActivitySize).insetBy(kPadding, 0);
  std::vector<ui::Rect> frames(view.buttons.size());
  double x = inner.maxX() - 44;
  for (size_t i = frames.size(); i-- > 0; x -= 54) frames[i] = ui::Rect(x, kLiveTop, 44, 44);
  return frames;
}

Ref<ui::Image> drawLockScreenLiveActivity(const LockScreenLiveActivityView& view, Date now) {
  Ink ink = inkFor(view.colorScheme);
  ui::Size size = kLockScreenLiveActivitySize;
  ui::Canvas c(size, ui::Screen::mainScreen().scale());
  platter(c, size, ink.background.colorWithAlphaComponent(0.9), 24);
  ui::Rect inner = ui::Rect(ui::Point{}, size).insetBy(kPadding, 0);
  c.drawText(view.timer.text(now),
             ui::Rect(inner.minX(), kLiveTop, inner.width() - 110, kLiveTimerRow),
             ui::Font::boldSystemFontOfSize(34), ink.text);
  const std::vector<ui::Rect> frames = lockScreenLiveActivityButtonFrames(view);
  for (size_t i = 0; i < frames.size(); ++i)
    drawButton(c, view.buttons[i], ui::Point{frames[i].midX(), frames[i].midY()}, 44);
  // The type row: icon and name, a flexible space, and the start line at the row's end.
  const ui::Rect typeRow(inner.minX(), kLiveTop + kLiveTimerRow + kLiveRowGap, inner.width(),
                         kLiveTypeRow);
  const ui::Font fromFont = ui::Font::systemFontOfSize(13);
  const std::string from = LockScreenLiveActivityView::fromText() + view.startTime.text(now);
  const double fromWidth = std::min(std::ceil(fromFont.widthOfText(from)) + 2, typeRow.width() / 2);
  const double spacing = 8;
  drawIconAndName(c, view.icon, view.state.typeName,
                  ui::Rect(typeRow.minX(), typeRow.minY(), typeRow.width() - fromWidth - spacing,
                           typeRow.height()),
                  ink.text, ui::Font::boldSystemFontOfSize(15), 20);
  c.drawText(from, ui::Rect(typeRow.maxX() - fromWidth, typeRow.minY(), fromWidth, typeRow.height()),
             fromFont, ink.secondary, ui::TextAlignment::Right);
  return c.makeImage();
}

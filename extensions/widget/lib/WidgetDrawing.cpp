#include "extensions/widget/lib/WidgetDrawing.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <type_traits>

#include "platform/foundation/LanguageChoice.h"
#include "platform/foundation/Localization.h"
#include "platform/graphics/WrappedText.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/Screen.h"

ui::Font widgetFont(const std::string& textStyle) {
  static constexpr std::pair<const char*, double> kStyles[] = {
      {"largeTitle", 34}, {"title", 28},   {"title2", 22},  {"title3", 20},
      {"headline", 17},   {"body", 17},    {"callout", 16}, {"subheadline", 15},
      {"footnote", 13},   {"caption", 12}, {"caption2", 11}};
  std::istringstream words(textStyle);
  std::string word;
  double size = 17;
  bool bold = false;
  while (words >> word) {
    if (word == "bold" || word == "semibold" || word == "headline") bold = true;
    if (word == "system") {
      words >> size;
      continue;
    }
    for (const auto& [name, points] : kStyles)
      if (word == name) size = points;
  }
  return bold ? ui::Font::boldSystemFontOfSize(size) : ui::Font::systemFontOfSize(size);
}

ui::FittedText widgetLine(const std::string& text, const ui::Font& font, double width,
                          double minimumScale) {
  ui::TextFitRule rule;
  rule.shrinks = minimumScale < 1;
  rule.minimumScale = minimumScale;
  ui::FittedText fitted = ui::fitText(text, font, std::max(0.0, width), 0, rule);
  if (fitted.lines.empty()) fitted.lines.emplace_back();
  fitted.width = std::min(fitted.width, std::max(0.0, width));
  return fitted;
}

bool widgetsRightToLeft() { return LanguageChoice::isRightToLeft(Localization::language()); }

ui::TextAlignment WidgetFlow::align(ui::TextAlignment a) const {
  if (!rightToLeft || a == ui::TextAlignment::Center) return a;
  return a == ui::TextAlignment::Left ? ui::TextAlignment::Right : ui::TextAlignment::Left;
}

namespace {

struct Ink {
  ui::Color background, text, secondary;
};

Ink inkFor(ColorScheme scheme) {
  if (scheme == ColorScheme::Dark)
    return {ui::Color::colorWithWhite(0.11), ui::Color::whiteColor(),
            ui::Color::colorWithWhite(0.6)};
  return {ui::Color::whiteColor(), ui::Color::blackColor(), ui::Color::colorWithWhite(0.45)};
}

// The rounded platter every widget sits on.
void platter(ui::Canvas& c, ui::Size size, const ui::Color& fill, double radius) {
  c.beginPath();
  c.addRoundedRect(ui::Rect(ui::Point{}, size), radius);
  c.setFillColor(fill);
  c.fillPath();
}

// A fitted line drawn in its room.
void drawLine(ui::Canvas& c, const ui::FittedText& line, const ui::Rect& room, const ui::Color& ink,
              ui::TextAlignment alignment) {
  c.drawText(line.lines.front(), room, line.font, ink, alignment);
}

// The type's icon and name side by side from the leading edge of `row` (in the flow's
// direction), the name shrunk as its view allows; `centred` stands the pair, with the trailing
// padding the header keeps, in the middle of the row (the small widget's header).
void drawIconAndName(ui::Canvas& c, const WidgetFlow& flow, const Ref<ui::Image>& icon,
                     const std::string& name, ui::Rect row, const ui::Color& ink,
                     const ui::Font& font, double minimumScale, double side,
                     double trailingPadding = 0, bool centred = false) {
  constexpr double kSpacing = 5;
  const double room = std::max(0.0, row.width() - trailingPadding - side - kSpacing);
  const ui::FittedText shown = widgetLine(name, font, room, minimumScale);
  const double nameWidth = std::min(room, std::ceil(shown.width) + 1);
  const double x =
      centred ? row.midX() - (side + kSpacing + nameWidth + trailingPadding) / 2 : row.minX();
  if (icon) c.drawImage(*icon, flow.place(ui::Rect(x, row.midY() - side / 2, side, side)));
  drawLine(c, shown,
           flow.place(
               ui::Rect(x + side + kSpacing, row.minY(), centred ? nameWidth : room, row.height())),
           ink, flow.align(ui::TextAlignment::Left));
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
  c.setFillColor(b.symbolColor.value_or(b.operation == "pause" ? WidgetButton::systemBlue(false)
                                                               : WidgetButton::systemRed(false)));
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

Ref<ui::Image> message(ui::Size size, const std::string& text, const Ink& ink, double scale) {
  ui::Canvas c(size, scale);
  platter(c, size, ink.background, 22);
  ui::drawWrappedText(c, text, ui::Rect(ui::Point{}, size).insetBy(12, 12),
                      ui::Font::systemFontOfSize(15), ink.secondary, ui::TextAlignment::Center);
  return c.makeImage();
}

constexpr double kButtonSize = 44;
constexpr double kButtonSpacing = 10;
constexpr double kPadding = 16;  // the system's default padding around a widget's content
constexpr double kStackSpacing = 2;
constexpr double kHeaderTrailingPadding = 10;

// The widget's stacked rows, from the top, laid out left to right: where each text stands in the
// widget. The small family is one stack in the middle of the widget; the medium one has its
// header at the top and, in the middle of the room below it, the timers on the left (centred on
// one another) and the buttons on the right.
struct EntryLayout {
  ui::Rect header, mainTimer, totalTimer, buttonRow;
  ui::Font nameFont;
  ui::FittedText main, total;
  double iconSide = 0, nameMinimumScale = 0.5;
};

template <class Body>
EntryLayout entryLayout(const Body& body, ui::Size size, Date now) {
  constexpr bool medium = std::is_same_v<Body, MediumRunningActivityView>;
  const std::vector<TimerText> timers = body.timers();
  const bool withTotal = timers.size() > 1;
  EntryLayout l;
  const ui::Rect inner = ui::Rect(ui::Point{}, size).insetBy(kPadding, kPadding);
  l.nameFont = widgetFont(medium ? "body" : "title3");
  l.iconSide = medium ? 20 : 24;
  const ui::Font mainFont = widgetFont(timers.front().textStyle);
  const ui::Font totalFont = withTotal ? widgetFont(timers[1].textStyle) : ui::Font();
  const double headerHeight = std::ceil(l.nameFont.pointSize() * 1.25);
  const double mainHeight = std::ceil(mainFont.pointSize() * 1.2);
  const double totalHeight = withTotal ? std::ceil(totalFont.pointSize() * 1.25) : 0;
  const double timers_ = mainHeight + (withTotal ? kStackSpacing + totalHeight : 0);
  auto fitTimers = [&](double room) {
    l.main =
        widgetLine(timers.front().text(now), mainFont, room, timers.front().minimumScaleFactor);
    if (withTotal)
      l.total = widgetLine(timers[1].text(now), totalFont, room, timers[1].minimumScaleFactor);
  };
  if constexpr (!medium) {
    fitTimers(inner.width());
    const double stack = headerHeight + kStackSpacing + timers_;
    double y = std::round(inner.midY() - stack / 2);
    l.header = ui::Rect(inner.minX(), y, inner.width(), headerHeight);
    y += headerHeight + kStackSpacing;
    l.mainTimer = ui::Rect(inner.minX(), y, inner.width(), mainHeight);
    l.totalTimer =
        ui::Rect(inner.minX(), y + mainHeight + kStackSpacing, inner.width(), totalHeight);
    return l;
  } else {
    l.header = ui::Rect(inner.minX(), inner.minY(), inner.width(), headerHeight);
    // The bottom row stands between two equal flexible spaces under the header.
    const double below = inner.maxY() - l.header.maxY();
    const double row = std::max(timers_, kButtonSize);
    const double top = std::round(l.header.maxY() + (below - row) / 2);
    l.buttonRow = ui::Rect(inner.minX(), top, inner.width(), row);
    const auto buttons = static_cast<double>(body.buttons().size());
    const double buttonsWidth = buttons * kButtonSize + std::max(0.0, buttons - 1) * kButtonSpacing;
    fitTimers(inner.width() - buttonsWidth - (buttons > 0 ? kButtonSpacing : 0));
    // The two timers are a stack as wide as the wider one, each centred in it.
    const double stackWidth =
        std::ceil(std::max(l.main.width, withTotal ? l.total.width : 0.0)) + 1;
    const double timersTop = top + (row - timers_) / 2;
    l.mainTimer = ui::Rect(inner.minX(), timersTop, stackWidth, mainHeight);
    l.totalTimer =
        ui::Rect(inner.minX(), timersTop + mainHeight + kStackSpacing, stackWidth, totalHeight);
    return l;
  }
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
  const ui::Size size = widgetEntrySize(view);
  const ui::Rect row = entryLayout(*body, size, Date()).buttonRow;
  const WidgetFlow flow{size.width, widgetsRightToLeft()};
  // From the trailing edge back, the last button outermost, in the middle of the row.
  const double y = row.midY();
  double x = row.maxX() - kButtonSize / 2;
  const auto& buttons = body->buttons();
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    placed.emplace_back(*it, flow.place(ui::Rect(x - kButtonSize / 2, y - kButtonSize / 2,
                                                 kButtonSize, kButtonSize)));
    x -= kButtonSize + kButtonSpacing;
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
        const WidgetFlow flow{size.width, widgetsRightToLeft()};
        const EntryLayout l = entryLayout(body, size, now);
        drawIconAndName(c, flow, body.model->icon, body.model->name, l.header, ink.text, l.nameFont,
                        l.nameMinimumScale, l.iconSide, kHeaderTrailingPadding, !medium);
        drawLine(c, l.main, flow.place(l.mainTimer), ink.text, ui::TextAlignment::Center);
        if (body.timers().size() > 1)
          drawLine(c, l.total, flow.place(l.totalTimer), ink.secondary, ui::TextAlignment::Center);
        for (const auto& [button, frame] : widgetEntryButtons(view))
          drawButton(c, button, ui::Point{frame.midX(), frame.midY()}, frame.width());
        return c.makeImage();
      },
      view.body());
}

namespace {
// The Live Activity's rows, laid out left to right: a thin first line (a space in the system
// font of 10 points), the timer row with the buttons, the type row; the column keeps 16 points
// on its leading side, the card 10 on its trailing side and at the bottom.
constexpr double kLiveTop = 12, kLiveTimerRow = 44, kLiveTypeRow = 24;
constexpr double kLiveLeading = 16, kLiveTrailing = 10;
// The stack's default spacing, and the default padding the pause button keeps after it.
constexpr double kLiveSpacing = 8, kLivePausePadding = 16;
}  // namespace

std::vector<ui::Rect> lockScreenLiveActivityButtonFrames(const LockScreenLiveActivityView& view) {
  // At the trailing end of the timer row, the last button outermost.
  const WidgetFlow flow{kLockScreenLiveActivitySize.width, widgetsRightToLeft()};
  std::vector<ui::Rect> frames(view.buttons.size());
  double x = kLockScreenLiveActivitySize.width - kLiveTrailing - 44;
  for (size_t i = frames.size(); i-- > 0;) {
    frames[i] = flow.place(ui::Rect(x, kLiveTop, 44, 44));
    // The pause button keeps its padding on the side of the button after it.
    if (i > 0)
      x -= 44 + kLiveSpacing + (view.buttons[i - 1].operation == "pause" ? kLivePausePadding : 0);
  }
  return frames;
}

Ref<ui::Image> drawLockScreenLiveActivity(const LockScreenLiveActivityView& view, Date now) {
  Ink ink = inkFor(view.colorScheme);
  ui::Size size = kLockScreenLiveActivitySize;
  ui::Canvas c(size, ui::Screen::mainScreen().scale());
  platter(c, size, ink.background.colorWithAlphaComponent(0.9), 24);
  const WidgetFlow flow{size.width, widgetsRightToLeft()};
  const ui::Rect inner(kLiveLeading, 0, size.width - kLiveLeading - kLiveTrailing, size.height);
  const std::vector<ui::Rect> frames = lockScreenLiveActivityButtonFrames(view);
  double buttonsStart = inner.maxX();
  for (const ui::Rect& f : frames) buttonsStart = std::min(buttonsStart, flow.place(f).minX());
  // The timer: one line, never shrunk, up to the flexible space before the buttons. An activity
  // that was not kept says so there instead, shrunk to fit.
  const bool words = view.state.saysNotKept();
  const ui::FittedText timer =
      words ? widgetLine(view.headline(now), widgetFont("headline"),
                         buttonsStart - kLiveSpacing - inner.minX(), 0.5)
            : widgetLine(view.timer.text(now), widgetFont(view.timer.textStyle),
                         buttonsStart - kLiveSpacing - inner.minX(), 1);
  drawLine(c, timer,
           flow.place(ui::Rect(inner.minX(), kLiveTop, buttonsStart - kLiveSpacing - inner.minX(),
                               kLiveTimerRow)),
           ink.text, flow.align(ui::TextAlignment::Left));
  for (size_t i = 0; i < frames.size(); ++i)
    drawButton(c, view.buttons[i], ui::Point{frames[i].midX(), frames[i].midY()}, 44);
  // The type row: icon and name, a flexible space, and the start line at the row's end, which a
  // one-space text in the body style follows.
  const ui::Rect typeRow(inner.minX(), kLiveTop + kLiveTimerRow, inner.width(), kLiveTypeRow);
  const ui::Font fromFont = widgetFont(view.startTime.textStyle);
  const double tail = kLiveSpacing + widgetFont("body").widthOfText(" ");
  const std::string from = LockScreenLiveActivityView::fromText() + view.startTime.text(now);
  const double fromWidth =
      std::min(std::ceil(fromFont.widthOfText(from)) + 2, (typeRow.width() - tail) / 2);
  const double fromEnd = typeRow.maxX() - tail;
  drawIconAndName(c, flow, view.icon, view.state.typeName,
                  ui::Rect(typeRow.minX(), typeRow.minY(),
                           fromEnd - fromWidth - kLiveSpacing - typeRow.minX(), typeRow.height()),
                  ink.text, widgetFont("title3"), 0.5, 20);
  c.drawText(from,
             flow.place(ui::Rect(fromEnd - fromWidth, typeRow.minY(), fromWidth, typeRow.height())),
             fromFont, ink.secondary, flow.align(ui::TextAlignment::Right));
  return c.makeImage();
}

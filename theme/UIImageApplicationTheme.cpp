#include "theme/UIImageApplicationTheme.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Classes/UI/Common/UIColorExtension.h"
#include "Classes/UI/Common/UIViewImageRepresentation.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeferredImage.h"
#include "platform/uikit/ImageNamed.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {

constexpr double kPi = std::numbers::pi;

double screenScale() { return ui::Screen::mainScreen().scale(); }

// The colour's red, green and blue with another alpha (a colour without RGB gives black).
ui::Color withAlpha(const std::optional<ui::Color>& color, double alpha) {
  double r = 0, g = 0, b = 0, a = 1;
  if (color) color->getRed(&r, &g, &b, &a);
  return ui::Color::colorWithRed(r, g, b, alpha);
}

double alphaOf(const std::optional<ui::Color>& color) { return color ? color->alpha() : 0.0; }

// A path on the canvas that knows its current point, for arcs drawn towards corner points: from
// the current point, a line to where the arc of radius r touches the line to `corner`, then the
// arc to where it touches the line from `corner` to `towards`.
class PathBuilder {
 public:
  explicit PathBuilder(ui::Canvas& canvas) : c_(canvas) { c_.beginPath(); }

  void moveTo(double x, double y) {
    c_.moveTo(x, y);
    at_ = {x, y};
  }
  void lineTo(double x, double y) {
    c_.lineTo(x, y);
    at_ = {x, y};
  }
  void arcTo(ui::Point corner, ui::Point towards, double r) {
    double ax = at_.x - corner.x, ay = at_.y - corner.y;
    double bx = towards.x - corner.x, by = towards.y - corner.y;
    double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    double cross =
        (corner.x - at_.x) * (towards.y - corner.y) - (corner.y - at_.y) * (towards.x - corner.x);
    if (r <= 0 || la == 0 || lb == 0 || std::abs(cross) < 1e-12) {
      lineTo(corner.x, corner.y);
      return;
    }
    ax /= la, ay /= la, bx /= lb, by /= lb;
    double theta = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0));
    double d = r / std::tan(theta / 2);
    ui::Point t1{corner.x + ax * d, corner.y + ay * d};
    ui::Point t2{corner.x + bx * d, corner.y + by * d};
    double mx = ax + bx, my = ay + by, ml = std::hypot(mx, my);
    double h = r / std::sin(theta / 2);
    ui::Point centre{corner.x + mx / ml * h, corner.y + my / ml * h};
    double start = std::atan2(t1.y - centre.y, t1.x - centre.x);
    double end = std::atan2(t2.y - centre.y, t2.x - centre.x);
    lineTo(t1.x, t1.y);
    // With y pointing down, a right turn is clockwise on screen.
    c_.addArc(centre.x, centre.y, r, start, end, cross > 0);
    at_ = t2;
  }
  void close() { c_.closePath(); }

 private:
  ui::Canvas& c_;
  ui::Point at_;
};

// A one-point line with square caps from (x1, y1) to (x2, y2), offset by half a point onto the
// pixel grid; the cell lines are horizontal, so it covers (x1, y1) to (x2 + 1, y1 + 1).
void drawLine(ui::Canvas& canvas, double x1, double y1, double x2, double y2,
              const std::optional<ui::Color>& color) {
  if (!color) return;
  canvas.save();
  canvas.setFillColor(*color);
  if (y1 == y2) {
    canvas.fillRect(ui::Rect(std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1));
  } else if (x1 == x2) {
    canvas.fillRect(ui::Rect(x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1));
  } else {
    canvas.setStrokeColor(*color);
    canvas.setLineWidth(1);
    canvas.beginPath();
    canvas.moveTo(x1 + 0.5, y1 + 0.5);
    canvas.lineTo(x2 + 0.5, y2 + 0.5);
    canvas.strokePath();
  }
  canvas.restore();
}

// The outline of a cell at its position; false for an unknown position. Top and middle cells are
// open at the bottom and bottom and middle cells start a point above the image, so only outer
// sides carry a border and neighbours join without a double line.
bool addCellPath(ui::Canvas& canvas, const ui::Rect& rect, int position, double r) {
  const double minX = rect.minX(), midX = rect.midX(), maxX = rect.maxX();
  const double minY = rect.minY(), midY = rect.midY(), maxY = rect.maxY();
  PathBuilder path(canvas);
  switch (position) {
    case CellPositionSingle:
      path.moveTo(minX, midY);
      path.arcTo({minX, minY}, {midX, minY}, r);
      path.arcTo({maxX, minY}, {maxX, midY}, r);
      path.arcTo({maxX, maxY}, {midX, maxY}, r);
      path.arcTo({minX, maxY}, {minX, midY}, r);
      path.close();
      return true;
    case CellPositionTop:
      path.moveTo(minX, maxY);
      path.arcTo({minX, minY}, {midX, minY}, r);
      path.arcTo({maxX, minY}, {maxX, maxY}, r);
      path.lineTo(maxX, maxY);
      return true;
    case CellPositionBottom:
      path.moveTo(minX, minY - 1);
      path.arcTo({minX, maxY}, {midX, maxY}, r);
      path.arcTo({maxX, maxY}, {maxX, minY - 1}, r);
      path.lineTo(maxX, minY - 1);
      path.lineTo(minX, minY - 1);
      path.close();
      return true;
    case CellPositionMiddle:
      path.moveTo(minX, maxY);
      path.lineTo(minX, minY - 1);
      path.lineTo(maxX, minY - 1);
      path.lineTo(maxX, maxY);
      return true;
    default:
      return false;
  }
}

}  // namespace

Ref<ui::Image> imageLogBtnForCellPosition(int position) {
  double height = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad ? 66 : 49;
  return imageLogBtnForCellPosition(position, height, 6);
}

Ref<ui::Image> imageLogBtnForCellPosition(int position, double height, double cornerRadius) {
  // Log buttons were image buttons only before the flat look; every supported system has it.
  (void)position;
  (void)height;
  (void)cornerRadius;
  return nullptr;
}

Ref<ui::Image> imageGroupCountCorner() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (Ref<ui::Image> artwork = theme->activityCornerCount()) return artwork;
  if (!theme->tabTitleColor) return ui::imageNamed("ca_groupCountCorner.png");
  ui::Canvas canvas(ui::Size{22, 22}, screenScale());
  canvas.beginPath();
  canvas.moveTo(2, 0);
  canvas.lineTo(22, 0);
  canvas.addArc(22, 0, 20, kPi / 2, kPi, true);
  canvas.lineTo(22, 0);
  canvas.closePath();
  canvas.setFillColor(theme->cellLogBtnGroupCountColor.value_or(ui::Color::clearColor()));
  canvas.fillPath();
  return canvas.makeImage();
}

Ref<ui::Image> imageGroupCountCornerRight() {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  if (Ref<ui::Image> artwork = theme->activityCornerCountRight()) return artwork;
  if (!theme->tabTitleColor) return ui::imageNamed("ca_groupCountCornerRight.png");
  const double r = theme->cellCornerRadius;
  ui::Canvas canvas(ui::Size{21, 21}, screenScale());
  canvas.beginPath();
  canvas.moveTo(1, 0);
  canvas.lineTo(21 - r, 0);
  canvas.addArc(21 - r, r, r, 3 * kPi / 2, 2 * kPi, true);
  canvas.lineTo(21, 20);
  canvas.addArc(21, 0, 20, kPi / 2, kPi, true);
  canvas.closePath();
  canvas.setFillColor(theme->cellLogBtnGroupCountColor.value_or(ui::Color::clearColor()));
  canvas.fillPath();
  return canvas.makeImage();
}

Ref<ui::Image> imageSeparatorForCategoriesCell() {
  // A type's details and the type chooser ask for one while their cells are set up; drawn when
  // first shown, in the theme of when it was asked for.
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const std::optional<ui::Color> first = theme->color1ForCategoriesSeparator,
                                 second = theme->color2ForCategoriesSeparator;
  return ui::paintedLater(ui::Size{2, 62}, screenScale(), [first, second](ui::Canvas& canvas) {
    auto column = [&](double x, const std::optional<ui::Color>& color) {
      // The grey level stands for all three components of a grey colour.
      ui::Color c = color.value_or(ui::Color::clearColor());
      double r = redValue(c), g = greenValue(c), b = blueValue(c);
      canvas.save();
      canvas.clipToRect(ui::Rect(x, 0, 1, 62));
      canvas.drawLinearGradient(
          {ui::Color::colorWithRed(r, g, b, 0), ui::Color::colorWithRed(r, g, b, 1),
           ui::Color::colorWithRed(r, g, b, 0)},
          {0, 0.5, 1}, ui::Point{0.5, 0}, ui::Point{0.5, 62});
      canvas.restore();
    };
    column(0, first);
    column(1, second);
  });
}

Ref<ui::Image> imageRectangle(ui::Rect rect, const std::optional<ui::Color>& fillColor) {
  // Every grouped cell and screen asks for one while it is set up; drawn when first shown.
  return ui::paintedLater(rect.size, screenScale(), [rect, fillColor](ui::Canvas& canvas) {
    if (!fillColor) return;
    canvas.setFillColor(*fillColor);
    canvas.fillRect(ui::Rect(0, 0, rect.width(), 0.5));
  });
}

Ref<ui::Image> imageRectangle(ui::Rect rect, int strokeStyle,
                              const std::optional<ui::Color>& fillColor,
                              const std::optional<ui::Color>& strokeColor) {
  ui::Canvas canvas(rect.size, screenScale());
  if (fillColor) canvas.setFillColor(*fillColor);
  if (strokeColor) canvas.setStrokeColor(*strokeColor);
  canvas.setLineWidth(1);
  if (strokeStyle == 3) {
    if (fillColor) canvas.fillRect(rect);
    if (strokeColor) canvas.strokeRect(rect);
  } else {
    if (strokeColor) canvas.strokeRect(rect);
    ui::Rect inner = rect.offsetBy(0.5, 0.5);
    if (strokeStyle == 1) inner.size.width -= 1;
    if (strokeStyle == 2) inner.size.height -= 1;
    if (fillColor) canvas.fillRect(inner);
  }
  return canvas.makeImage();
}

Ref<ui::Image> notificationButtonImage(int style, unsigned state) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const auto& fill = state == kControlStateSelected ? theme->notificationHourFillSelectedColor
                                                    : theme->notificationHourFillNormalColor;
  Ref<ui::Image> image =
      imageRectangle(ui::Rect(0, 0, 6, 6), style, fill, theme->notificationHourStrokeColor);
  return image->stretchableImageWithLeftCapWidth(3, 3);
}

Ref<ui::Image> imageCellBkGndWithRect(ui::Rect rect, int position, bool borders,
                                      double cornerRadius, bool selected,
                                      const std::optional<ui::Color>& fromColor,
                                      const std::optional<ui::Color>& toColor) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  ui::Canvas canvas(rect.size, screenScale());
  const auto& darkLine = theme->cellDarkLineColor;
  const auto& lightLine = theme->cellLightLineColor;
  const auto& selectedColor = theme->cellSelectedBackgroundColor;

  // The selection changes the gradient's colours, never its alphas.
  const ui::Color start = withAlpha(selected ? selectedColor : fromColor, alphaOf(fromColor));
  const ui::Color end = withAlpha(selected ? selectedColor : toColor, alphaOf(toColor));
  const double minX = rect.minX(), maxX = rect.maxX(), minY = rect.minY(), maxY = rect.maxY();
  const double gradientTop =
      position == CellPositionBottom || position == CellPositionMiddle ? minY - 1 : minY;

  canvas.save();
  if (!addCellPath(canvas, rect, position, cornerRadius)) {
    canvas.restore();
    return canvas.makeImage();
  }
  canvas.clip();
  canvas.drawLinearGradient({start, end}, {0, 1}, ui::Point{minX, gradientTop},
                            ui::Point{minX, maxY});
  if (borders) {
    // Clipped to the shape, half of the two-point line shows, inside it.
    canvas.setStrokeColor(theme->cellBorderColor.value_or(ui::Color::clearColor()));
    canvas.setLineWidth(2);
    addCellPath(canvas, rect, position, cornerRadius);
    canvas.strokePath();
  }
  canvas.restore();

  if (borders) {
    const auto& topLine = selected ? selectedColor : lightLine;
    switch (position) {
      case CellPositionTop:
        drawLine(canvas, minX + 1, maxY - 1, maxX - 2, maxY - 1, darkLine);
        break;
      case CellPositionBottom:
        drawLine(canvas, minX + 1, minY, maxX - 2, minY, topLine);
        break;
      case CellPositionMiddle:
        drawLine(canvas, minX + 1, maxY - 1, maxX - 2, maxY - 1, darkLine);
        drawLine(canvas, minX + 1, minY, maxX - 2, minY, topLine);
        break;
      default:
        break;
    }
  }
  return canvas.makeImage();
}

Ref<ui::Image> imageCellBkGndWithRect(ui::Rect rect, int position, bool borders,
                                      double cornerRadius, ui::EdgeInsets insets, bool selected,
                                      const std::optional<ui::Color>& fromColor,
                                      const std::optional<ui::Color>& toColor) {
  Ref<ui::Image> background =
      imageCellBkGndWithRect(rect, position, borders, cornerRadius, selected, fromColor, toColor);
  ui::Size size{rect.width() + insets.left + insets.right,
                rect.height() + insets.top + insets.bottom};
  auto container = std::make_shared<ui::View>(ui::Rect(ui::Point{}, size));
  container->backgroundColor = ui::Color::clearColor();
  container->opaque = false;
  auto imageView = std::make_shared<ui::ImageView>(background);
  imageView->setFrame(ui::Rect(ui::Point{}, background->size()));
  imageView->setCenter(ui::Point{size.width / 2 + (insets.left - insets.right),
                                 size.height / 2 + (insets.top - insets.bottom)});
  container->addSubview(imageView);
  return imageRepresentation(*container);
}

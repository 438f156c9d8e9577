/*
 * Builds a border, a mask and a gradient from the current theme as plain values and paints them in
 * drawRect. Two sets exist: the private drawn copies, which drawRect reads, and the public ones,
 * which only roundCorners fills. Layout stretches both sets to the new bounds. The theme is read
 * when the layers are built, so a later theme change shows only after they are built again.
 */
#include "Classes/UI/Common/UIViewResizable.h"

#include "Classes/UI/Common/UIColorExtension.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/Screen.h"

namespace {
// A function-local static is constructed on first use, so a source can be installed during
// start-up whatever the order of static initialisation.
std::function<ResizableViewTheme()>& themeSource() {
  static std::function<ResizableViewTheme()> source;
  return source;
}
}  // namespace

void UIViewResizable::setThemeSource(std::function<ResizableViewTheme()> source) {
  themeSource() = std::move(source);
}

ResizableViewTheme UIViewResizable::currentTheme() {
  // An empty std::function would throw when called, hence the test before the call.
  return themeSource() ? themeSource()() : ResizableViewTheme{};
}

Ref<ui::View> UIViewResizable::headerViewWithFrame(ui::Rect frame) {
  auto view = std::make_shared<ui::View>(frame);
  ResizableViewTheme theme = currentTheme();
  view->backgroundColor =
      theme.tableBackgroundIsMonotone ? theme.tableBackgroundColor : ui::Color::clearColor();
  return view;
}

// Border and gradient are placed in the view's own coordinates, with the origin at zero. The drawn
// copies are replaced on each call; `keep` decides whether the public layers follow.
void UIViewResizable::buildLayers(bool keep) {
  ResizableViewTheme theme = currentTheme();
  ui::Rect b(ui::Point{}, frame().size);
  BorderLayer border;
  border.frame = b;
  // The near-black 0x272626 stands in when the theme names no corner colour.
  border.borderColor = theme.activityButtonsCornerColor.value_or(colorWithRGB(0x272626));
  border.shadowPath = b;
  ShapeLayer shape{frame(), ui::Rect(ui::Point{}, frame().size), 4};
  GradientLayer grad{b, theme.cellBackgroundGradientFromColor, theme.cellBackgroundGradientToColor};
  drawnBorder_ = border;
  drawnMask_ = shape;
  drawnGradient_ = grad;
  if (keep) {
    borderLayer = border;
    mask = shape;
    gradient = grad;
  }
  contentScaleFactor = ui::Screen::mainScreen().scale();
}

Ref<UIViewResizable> UIViewResizable::roundedViewWithRect(ui::Rect frame) {
  auto view = std::make_shared<UIViewResizable>(frame);
  view->backgroundColor = ui::Color::clearColor();
  view->opaque = false;
  // Passing false leaves borderLayer, mask and gradient empty on this view, though it still draws
  // all three.
  view->buildLayers(false);
  return view;
}

void UIViewResizable::roundCorners() {
  buildLayers(true);
  shouldRasterize = true;
}

// The public and the drawn layers are separate copies, so each pair is updated; changing only the
// public one would leave the painting at the old size.
void UIViewResizable::layoutSubviews() {
  ui::Rect b = bounds();
  for (auto* border : {&borderLayer, &drawnBorder_}) {
    if (*border) (*border)->frame = b;
  }
  for (auto* m : {&mask, &drawnMask_}) {
    if (*m) {
      (*m)->frame = b;
      (*m)->path = b;
    }
  }
  for (auto* g : {&gradient, &drawnGradient_}) {
    if (*g) (*g)->frame = b;
  }
}

// The gradient goes first and the border on top of it. The save and restore confine the rounded
// clip to the gradient, so that it can't cut into the border stroke.
void UIViewResizable::drawRect(ui::Canvas& canvas, ui::Rect) {
  if (drawnGradient_ && drawnMask_) {
    canvas.save();
    canvas.beginPath();
    canvas.addRoundedRect(drawnMask_->path, drawnMask_->radius);
    canvas.clip();
    const ui::Rect& g = drawnGradient_->frame;
    canvas.drawLinearGradient({drawnGradient_->fromColor, drawnGradient_->toColor}, {},
                              ui::Point{g.midX(), g.minY()}, ui::Point{g.midX(), g.maxY()});
    canvas.restore();
  }
  if (drawnBorder_) {
    const BorderLayer& b = *drawnBorder_;
    // A stroke is centred on its path. With width 1 the path moves in by 0.5 and the radius drops
    // from 4 to 3.5, which keeps the whole line inside the frame and its outer corner at radius 4.
    double h = b.borderWidth / 2;
    canvas.beginPath();
    canvas.addRoundedRect(b.frame.insetBy(h, h), b.cornerRadius - h);
    canvas.setLineWidth(b.borderWidth);
    canvas.setStrokeColor(b.borderColor);
    canvas.strokePath();
  }
}

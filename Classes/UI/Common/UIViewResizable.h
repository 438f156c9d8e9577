// Views of the grouped tables: the section header view, and a rounded view with a one-point
// border and a vertical gradient clipped to its rounded corners (radius 4). The look comes from
// the current theme through a source the theme installs; until it does, defaults apply.
// Main thread.
#pragma once
#include <functional>
#include <optional>

#include "platform/graphics/Color.h"
#include "platform/uikit/View.h"

// What these views read of the theme.
struct ResizableViewTheme {
  bool tableBackgroundIsMonotone = false;
  ui::Color tableBackgroundColor = ui::Color::whiteColor();
  std::optional<ui::Color> activityButtonsCornerColor;
  ui::Color cellBackgroundGradientFromColor = ui::Color::whiteColor();
  ui::Color cellBackgroundGradientToColor = ui::Color::colorWithWhite(0.9);
};

class UIViewResizable : public ui::View {
 public:
  // The border: a rectangle with rounded corners and a one-point border.
  struct BorderLayer {
    ui::Rect frame;
    double cornerRadius = 4;
    double borderWidth = 1;
    ui::Color borderColor;
    ui::Color backgroundColor = ui::Color::clearColor();
    ui::Rect shadowPath;
  };
  // The gradient, top to bottom.
  struct GradientLayer {
    ui::Rect frame;
    ui::Color fromColor, toColor;
  };
  // The mask: the rounded rectangle the gradient shows through.
  struct ShapeLayer {
    ui::Rect frame;
    ui::Rect path;
    double radius = 4;
  };

  using View::View;
  std::string kind() const override { return "UIViewResizable"; }

  // Installs where the theme comes from (the theme catalogue does this).
  static void setThemeSource(std::function<ResizableViewTheme()> source);
  static ResizableViewTheme currentTheme();

  // A plain view (not resizable) with the theme's table background when it is monotone, else
  // clear.
  static Ref<ui::View> headerViewWithFrame(ui::Rect frame);
  // A new rounded gradient view of the frame, clear and not opaque.
  static Ref<UIViewResizable> roundedViewWithRect(ui::Rect frame);
  // Builds the border, mask and gradient on this view and keeps them.
  void roundCorners();

  std::optional<BorderLayer> borderLayer;
  std::optional<GradientLayer> gradient;
  std::optional<ShapeLayer> mask;
  bool shouldRasterize = false;

  void layoutSubviews() override;
  void drawRect(ui::Canvas& canvas, ui::Rect rect) override;

 private:
  void buildLayers(bool keep);
  // What is drawn: the layers built by roundCorners or by roundedViewWithRect.
  std::optional<BorderLayer> drawnBorder_;
  std::optional<GradientLayer> drawnGradient_;
  std::optional<ShapeLayer> drawnMask_;
};

// Images drawn from the current theme's colours: the grouped-cell backgrounds of the older
// themes, the group-count corner badges of the type buttons, the separator between type buttons,
// plain and outlined rectangles, the reminder-hour buttons and the log-button images. Every call
// reads ApplicationTheme::currentTheme() at that moment and draws anew; nothing is cached here.
// Drawn images are transparent where nothing is drawn. Main thread only.
#pragma once
#include <optional>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

// Positions of a cell in its section: which corners are rounded and which lines are drawn.
enum CellPosition : int {
  CellPositionSingle = 0,
  CellPositionTop = 1,
  CellPositionBottom = 2,
  CellPositionMiddle = 3,
};

// Control states the hour buttons are asked for.
inline constexpr unsigned kControlStateNormal = 0;
inline constexpr unsigned kControlStateSelected = 4;

// Log-button images: no image on the supported systems (flat buttons are drawn by the cells).
Ref<ui::Image> imageLogBtnForCellPosition(int position);
Ref<ui::Image> imageLogBtnForCellPosition(int position, double height, double cornerRadius);

// The group-count badge of a type button: the theme's artwork when it has one; else the plain
// artwork when the theme shows no tab titles; else a quarter disc (22 pt, 21 pt with a corner
// rounded like the cell for the rightmost button) in the theme's count colour.
Ref<ui::Image> imageGroupCountCorner();
Ref<ui::Image> imageGroupCountCornerRight();

// A 2 x 62 pt separator: two columns fading in and out vertically in the theme's two separator
// colours (their own alpha is not used).
Ref<ui::Image> imageSeparatorForCategoriesCell();

// An image of the rectangle's size with only its top 0.5 pt filled (separator and shadow lines).
Ref<ui::Image> imageRectangle(ui::Rect rect, const std::optional<ui::Color>& fillColor);
// A filled and outlined rectangle. Style 3 fills, then outlines; any other style outlines, then
// fills the rectangle moved by half a point, one point narrower for style 1 and one point
// shorter for style 2 (so neighbouring buttons share one line).
Ref<ui::Image> imageRectangle(ui::Rect rect, int strokeStyle,
                              const std::optional<ui::Color>& fillColor,
                              const std::optional<ui::Color>& strokeColor);
// A stretchable 6 x 6 pt hour button in the theme's hour colours; the selected fill only for
// exactly the selected state.
Ref<ui::Image> notificationButtonImage(int style, unsigned state);

// The gradient background of a grouped cell of the older themes, of the rectangle's size: rounded
// outer corners, a border on the outer sides only (when `borders`), a dark line above the bottom
// of top and middle cells and a light (or, selected, the selection-coloured) line along the top
// of bottom and middle cells. Any other position gives an empty image.
Ref<ui::Image> imageCellBkGndWithRect(ui::Rect rect, int position, bool borders,
                                      double cornerRadius, bool selected,
                                      const std::optional<ui::Color>& fromColor,
                                      const std::optional<ui::Color>& toColor);
// The same background placed in a transparent image grown by the insets.
Ref<ui::Image> imageCellBkGndWithRect(ui::Rect rect, int position, bool borders,
                                      double cornerRadius, ui::EdgeInsets insets, bool selected,
                                      const std::optional<ui::Color>& fromColor,
                                      const std::optional<ui::Color>& toColor);

// One slice of a self-drawn pie: its value and share, the angles of its wedge, the activity-type
// names it carries and three text lines (the share, then up to two lines of names). A slice is a
// plain drawing record owned by its pie view, which draws it with the canvas. The fade timer runs
// only while an animation someone else started is running. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

class Timer;

namespace ui {
class Canvas;
}

class SliceLayer {
 public:
  // One line of text drawn over the slice, placed by its centre (anchor 0.5, 0.5).
  struct TextLayer {
    std::string string;
    ui::Font font = ui::Font::systemFontOfSize(36);
    ui::Size size;  // bounds
    ui::Point position;
    double opacity = 1;
    bool hidden = false;
    ui::Color foregroundColor = ui::Color::whiteColor();
    ui::Color shadowColor = ui::Color::blackColor();
    double shadowRadius = 1;
    double shadowOpacity = 0.5;
    std::optional<ui::Rect> shadowPath;
    double rasterizationScale = 1;
    double contentsScale = 1;
    // The animated value a running fade shows; the fade timer copies it into the opacities.
    double fadeOutShadow = 1;

    ui::Rect frame() const {
      return ui::Rect(position.x - size.width / 2, position.y - size.height / 2, size.width,
                      size.height);
    }
    // Size of the text in the layer's font.
    void sizeToText() { size = font.sizeOfText(string); }
  };

  SliceLayer();
  ~SliceLayer();
  SliceLayer(const SliceLayer&) = delete;
  SliceLayer& operator=(const SliceLayer&) = delete;

  // A copy for drawing in between: only the two animated angles are taken over.
  static Ref<SliceLayer> initWithLayer(const SliceLayer& other);
  // The keys whose change redraws the slice.
  static bool needsDisplayForKey(const std::string& key);

  double value = 0;
  double percentage = 0;  // 0..1
  double labelInterval = 0;
  double startFromAngle = 0, startToAngle = 0, endFromAngle = 0, endToAngle = 0;
  double startAngle = 0, endAngle = 0;  // radians, clockwise on screen from the +x axis
  bool isSelected = false;
  std::vector<std::string> categories;
  std::vector<ui::Point> originalTextPoints;
  bool isTextHidden = false;
  int index = 0;

  // Shape-layer state.
  std::optional<ui::Color> fillColor;
  std::optional<ui::Color> strokeColor;
  double opacity = 1;
  double zPosition = 0;
  ui::Point center;  // the wedge's apex
  double radius = 0;

  // The percentage line, then the two name lines.
  std::vector<TextLayer> textLayers;

  // Opacity 0 (true) or 1 (false) for every text line.
  void shouldTemporaryHideText(bool hide);
  // Shows (true) or hides (false) every text line.
  void shouldDisplayText(bool display);

  void animationDidStart(const std::string& animation);
  void animationDidStop(const std::string& animation, bool finished);
  bool fadeTimerRunning() const { return timer_ != nullptr; }
  const std::vector<std::string>& runningAnimations() const { return animations_; }

  // The wedge, then its visible text lines.
  void draw(ui::Canvas& canvas) const;

 private:
  void stopTimer();

  Ref<Timer> timer_;
  std::vector<std::string> animations_;
};

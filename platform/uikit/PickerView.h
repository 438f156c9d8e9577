// A picker of one or more wheels (components) of titled rows, asked from a data source and a
// delegate (plain callbacks). pick() is the person's choice of a row, which the delegate hears.
// Drawn as wheels: the selected row of each in the middle, its neighbours fading, all cut at the
// picker's frame. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/uikit/View.h"

namespace ui {

class PickerView : public View {
 public:
  explicit PickerView(Rect frame = Rect(0, 0, 320, 216)) : View(frame) {}
  std::string kind() const override { return "PickerView"; }

  // Data source and delegate.
  std::function<int(PickerView&)> numberOfComponents;
  std::function<int(PickerView&, int component)> numberOfRowsInComponent;
  std::function<std::string(PickerView&, int row, int component)> titleForRow;
  std::function<void(PickerView&, int row, int component)> didSelectRow;
  bool showsSelectionIndicator = true;
  std::optional<Color> textColor;  // the rows; absent: black

  int componentCount();
  int rowCount(int component);
  std::string title(int row, int component);
  void reloadAllComponents();
  void reloadComponent(int component);
  // Programmatic selection: the delegate is not told.
  void selectRow(int row, int component, bool animated = false);
  int selectedRowInComponent(int component) const;
  // The person picks a row; false for a row that does not exist.
  bool pick(int row, int component = 0);

  void drawRect(Canvas& canvas, Rect rect) override;
  // The two lines that frame the chosen row across `rect` (also the date picker's).
  static void drawSelectionBand(Canvas& canvas, Rect rect);
  // One wheel in `column` of a picker drawn in `rect`: the chosen row on the middle band and
  // `titleAt(steps)` for the rows that many below it (above when negative; an empty title is no
  // row), in `ink` fading with the distance, moved down by `offset` while a finger drags it.
  static void drawWheel(Canvas& canvas, Rect column, Rect rect,
                        const std::function<std::string(int steps)>& titleAt, const Color& ink,
                        double offset = 0);
  static constexpr double kRowHeight = 32;

 private:
  std::vector<int> selected_;
};

}  // namespace ui

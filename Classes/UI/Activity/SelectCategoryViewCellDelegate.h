// What a row of type buttons asks of the screen that shows it: how many buttons a row holds, and
// what to do when a button is tapped (the button's position in the whole grid).
#pragma once

class SelectCategoryViewCellDelegate {
 public:
  virtual ~SelectCategoryViewCellDelegate() = default;
  // Grid position: row × itemsPerRow + the button's index in its row.
  virtual void didButtonPressed(int position) = 0;
  virtual unsigned itemsPerRow() = 0;
};

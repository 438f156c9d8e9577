// What a screen with a title menu answers: the height of an item's row and the choice of an
// item. A screen takes part in the title menu by implementing this interface.
#pragma once

class MenuTableViewDelegate {
 public:
  virtual ~MenuTableViewDelegate() = default;
  virtual double heightForMenuItem(unsigned long item) = 0;
  virtual void didSelectMenuItem(unsigned long item) = 0;
};

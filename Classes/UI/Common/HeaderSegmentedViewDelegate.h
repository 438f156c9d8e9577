// What the owner of a segmented table header hears: the segment the person tapped.
#pragma once

class HeaderSegmentedViewDelegate {
 public:
  virtual ~HeaderSegmentedViewDelegate() = default;
  virtual void didSelectItemAtIndex(unsigned long index) = 0;
};

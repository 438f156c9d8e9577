// Told by a conflict row when the person picks a side (0 this device, 1 the server). Main thread.
#pragma once

class ConflictCell;

class ConflictCellDelegate {
 public:
  virtual ~ConflictCellDelegate() = default;
  virtual void didSelectSegment(int segment, ConflictCell& cell) = 0;
};

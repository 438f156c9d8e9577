// A conflict over an activity type: each half shows the type's icon in its colour and its name.
// Main thread only.
#pragma once
#include "Classes/UI/More/Sync/ConflictCell.h"

class ConflictTypeCell : public ConflictCell {
 public:
  static constexpr const char* kReuseIdentifier = "ConflictTypeCellId";
  static constexpr double kHeight = 60;

  explicit ConflictTypeCell(const std::string& reuseIdentifier = kReuseIdentifier)
      : ConflictCell(reuseIdentifier) {}
  std::string kind() const override { return "ConflictTypeCell"; }

  void setupWithConflict(const Ref<SyncMergeConflict>& conflict) override;
};

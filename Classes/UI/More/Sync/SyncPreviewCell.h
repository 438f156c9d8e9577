// One count of the first-sync comparison: the device's value in the left half, the server's in
// the right half, under the same title. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/Label.h"

class SyncPreviewCell : public AbstractGroupedCell {
 public:
  explicit SyncPreviewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "SyncPreviewCell"; }

  Ref<ui::Label> titleLocal, detailLocal, titleRemote, detailRemote;
  double leftMargin = 16;

  // Two one-entry dictionaries with the same key (e.g. "intervals").
  void setupWithLocalInfo(const Value& localInfo, const Value& remoteInfo);
  void layoutSubviews() override;

 private:
  Ref<ui::View> leftHalf_, rightHalf_, line1_, line2_;
};

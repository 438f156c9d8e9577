// The account row of the Synchronization screen: the account name, the time of the last
// synchronisation and its outcome. Main thread only.
#pragma once
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "platform/uikit/Label.h"

class SyncInfo;

class SyncInfoCell : public AbstractGroupedCell {
 public:
  explicit SyncInfoCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "SyncInfoCell"; }

  Ref<ui::Label> nameLabel, lastSyncDate, syncStatus;

  void setupWithSyncInfo(const Ref<SyncInfo>& info);
  void layoutSubviews() override;
  // The row's height for the info at a table's width: the screen's 62 points, and more where the
  // status needs its second line.
  static double heightForSyncInfo(const Ref<SyncInfo>& info, double width);
};

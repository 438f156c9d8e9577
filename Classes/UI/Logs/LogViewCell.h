// One interval row of the history lists, written for the day it is listed under: the type's icon
// and name, the time range (naming the date of a side that lies on another day), the whole
// interval's duration and its comment. The icon area is a button that reports the interval to
// the delegate. The delegate is not owned and must outlive the cell (the listing screen owns its
// table). Main thread only.
#pragma once
#include <string>

#include "Classes/Model/TimeInterval.h"
#include "Classes/UI/Common/AbstractGroupedCell.h"
#include "Classes/UI/Logs/LogViewCellDelegate.h"
#include "platform/foundation/DateComponents.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"

class LogViewCell : public AbstractGroupedCell {
 public:
  explicit LogViewCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "LogViewCell"; }

  // Fills the row for the interval listed under `day` (year, month, day).
  void setupWithTimeInterval(const Ref<TimeInterval>& interval, const DateComponents& day);
  // The time-range text of the interval under `day`.
  static std::string getStringRepresentationForInterval(const TimeInterval& interval,
                                                        const DateComponents& day);
  // The icon button's action.
  void onEditLog();

  Ref<TimeInterval> timeInterval;
  LogViewCellDelegate* delegate = nullptr;
  Ref<ui::ImageView> imgViewIcon;
  Ref<ui::Label> lblName, lblDate, lblDuration, lblComment;
  Ref<ui::ImageView> categoryImageBkgnd;  // older themes only
  Ref<ui::Button> iconButton;
};

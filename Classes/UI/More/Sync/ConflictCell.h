// The base of the conflict rows: the whole row is a two-segment control, the left half this
// device's version and the right half the server's, each with a check mark, an icon, a name and a
// "Deleted" badge. Subclasses fill icons and texts for their kind of record. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "Classes/UI/Common/PixelPerfectView.h"
#include "Classes/UI/More/Sync/ConflictCellDelegate.h"
#include "platform/foundation/Ref.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/SegmentedControl.h"
#include "platform/uikit/TableViewCell.h"

class LogCategory;
class SyncMergeConflict;
class SyncObject;

class ConflictCell : public ui::TableViewCell {
 public:
  explicit ConflictCell(const std::string& reuseIdentifier = "");
  std::string kind() const override { return "ConflictCell"; }

  ConflictCellDelegate* delegate = nullptr;  // the screen that owns the table
  double leftMargin = 60;
  double iconCenter = 40;
  double checkMarkCenter = 15;
  Ref<ui::SegmentedControl> resolutionControl;
  Ref<PixelPerfectView> checkMarkViewLeft, checkMarkViewRight, iconViewLocal, iconViewRemote;
  Ref<ui::Label> nameLocal, nameRemote, deletedLocal, deletedRemote;

  virtual void setupWithConflict(const Ref<SyncMergeConflict>& conflict);
  void segmentSelected(int segment);
  void layoutSubviews() override;

 protected:
  // The right half: its items are laid out from its own left edge, like the left half's.
  Ref<ui::View> remoteContainer_;
  // The type of a version by its type GUID (deleted and archived types included).
  static Ref<LogCategory> typeFor(const std::optional<std::string>& guid);
  // A half's icon and name from the type: for the server half, a type unknown here reads
  // "New type" with no icon.
  void showType(const Ref<LogCategory>& type, bool remote);
  static double fontSize(double phone, double large);

 private:
  void showCheckMarks(int segment);
};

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
  // The two halves, each laid out from its own left edge: this device's version on the left,
  // the server's on the right. Each is named for the text a screen reader gives the row.
  Ref<ui::View> localContainer_, remoteContainer_;
  // The type of a version by its type GUID (deleted and archived types included).
  static Ref<LogCategory> typeFor(const std::optional<std::string>& guid);
  // A half's icon and name from the type: for the server half, a type unknown here reads
  // "New type" with no icon.
  void showType(const Ref<LogCategory>& type, bool remote);
  static double fontSize(double phone, double large);
  // A kind's own texts, laid out in each half after the base items and before the badges.
  virtual void layoutTexts() {}
  // The width a half's texts from x may take: up to near the half's end, so wider screens give
  // the texts room instead of shrinking them.
  double textWidth(double x) const;
  // The height of a line of text in `font`: as high as the font draws, at least `atLeast`.
  static double lineHeight(const ui::Font& font, double atLeast);

 private:
  void showCheckMarks(int segment);
};

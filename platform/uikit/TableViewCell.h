// A table row: a content view holding the text label, the detail label (styles other than
// Default) and the image view, plus an accessory (a standard mark or a view of its own), and the
// background views. Labels and the image view are made on first use. Main thread only.
#pragma once
#include <string>

#include "platform/uikit/ImageView.h"
#include "platform/uikit/Label.h"
#include "platform/uikit/View.h"

namespace ui {

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType {
  None,
  DisclosureIndicator,
  DetailDisclosureButton,
  Checkmark,
  DetailButton
};
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

class TableViewCell : public View {
 public:
  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                         std::string reuseIdentifier = "");
  std::string kind() const override { return "TableViewCell"; }

  TableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }

  const Ref<View>& contentView() const { return contentView_; }
  Ref<Label> textLabel();
  // Empty for the Default style, as on the platform.
  Ref<Label> detailTextLabel();
  Ref<ImageView> imageView();
  // Whether the labels or image view have been made (the dump reads only those).
  bool hasTextLabel() const { return bool(textLabel_); }
  bool hasDetailTextLabel() const { return bool(detailTextLabel_); }
  bool hasImageView() const { return bool(imageView_); }

  TableViewCellAccessoryType accessoryType = TableViewCellAccessoryType::None;
  Ref<View> accessoryView;
  TableViewCellAccessoryType editingAccessoryType = TableViewCellAccessoryType::None;
  Ref<View> backgroundView;
  Ref<View> selectedBackgroundView;
  TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Default;
  int indentationLevel = 0;
  double indentationWidth = 10;
  bool showsReorderControl = false;
  bool selected = false;
  bool highlighted = false;
  bool editing = false;
  // What the row shows while its table is editing, set by the table from its data source and
  // delegate: the control at the left end (delete, insert or none) and whether the row moves
  // (the reorder control, when showsReorderControl asks for it).
  TableViewCellEditingStyle editingStyle = TableViewCellEditingStyle::None;
  bool movable = false;
  // The editing controls shown now (empty when none shows), for dumps and tests.
  const Ref<View>& editingControl() const { return editingControl_; }
  const Ref<View>& reorderControl() const { return reorderControl_; }

  virtual void setSelected(bool on, bool animated = false) {
    (void)animated;
    selected = on;
  }
  virtual void prepareForReuse() {}
  void layoutSubviews() override;

 private:
  TableViewCellStyle style_;
  std::string reuseIdentifier_;
  Ref<View> contentView_;
  Ref<Label> textLabel_, detailTextLabel_;
  Ref<ImageView> imageView_;
  // The standard mark of accessoryType when no accessoryView is given: a view of its own above
  // the background, as the platform's is, so a background view never hides it.
  Ref<View> standardAccessory_;
  Ref<View> editingControl_, reorderControl_;
};

}  // namespace ui

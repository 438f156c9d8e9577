/*
 * Builds a table row from its public fields and paints its small side controls. Labels and the
 * image view are made on first request, which also asks for layout; layoutSubviews then decides
 * which side views show, how much width they take from the content view, and where the labels go
 * inside it. Fields such as editing, accessoryType and editingStyle are plain data with no setter,
 * so a change to one shows only after the next layout pass.
 */
#include "platform/uikit/TableViewCell.h"

#include "platform/graphics/Canvas.h"

namespace ui {

namespace {

// The disclosure chevron or the check mark at the cell's right end.
class StandardAccessory : public View {
 public:
  explicit StandardAccessory(TableViewCellAccessoryType type) : type(type) {
    backgroundColor = Color::clearColor();
    userInteractionEnabled = false;
  }
  TableViewCellAccessoryType type;

  void drawRect(Canvas& canvas, Rect rect) override {
    // In the 33 wide frame that layoutSubviews gives this view, cx is 33 - 20 = 13, so the check
    // mark spans 7 to 19 and the chevron 10 to 16.
    double cx = rect.maxX() - 20, cy = rect.midY();
    canvas.setLineWidth(2);
    canvas.setStrokeColor(Color::colorWithWhite(0.7));
    canvas.beginPath();
    if (type == TableViewCellAccessoryType::Checkmark) {
      canvas.moveTo(cx - 6, cy);
      canvas.lineTo(cx - 2, cy + 4);
      canvas.lineTo(cx + 6, cy - 5);
    } else {
      canvas.moveTo(cx - 3, cy - 6);
      canvas.lineTo(cx + 3, cy);
      canvas.lineTo(cx - 3, cy + 6);
    }
    canvas.strokePath();
  }
};

// The width the platform gives each editing control, at the row's left or right end.
constexpr double kEditingControlWidth = 38;

// The round red delete control (or the green insert control) at the left of an editing row.
class EditingControl : public View {
 public:
  explicit EditingControl(TableViewCellEditingStyle style) : style(style) {
    backgroundColor = Color::clearColor();
    userInteractionEnabled = false;
  }
  std::string kind() const override {
    return style == TableViewCellEditingStyle::Insert ? "InsertControl" : "DeleteControl";
  }
  TableViewCellEditingStyle style;

  void drawRect(Canvas& canvas, Rect rect) override {
    // 19 is half of kEditingControlWidth, which centres the disc: with radius 11 it covers 8 to 30
    // of the 38. A change to that width needs a change here too.
    const Point c{rect.minX() + 19, rect.midY()};
    constexpr double kRadius = 11;
    canvas.beginPath();
    // A square whose corner radius is half its side comes out as a circle.
    canvas.addRoundedRect(Rect(c.x - kRadius, c.y - kRadius, 2 * kRadius, 2 * kRadius), kRadius);
    canvas.setFillColor(style == TableViewCellEditingStyle::Insert
                            ? Color::colorWithRed(52 / 255.0, 199 / 255.0, 89 / 255.0)
                            : Color::colorWithRed(1, 59 / 255.0, 48 / 255.0));
    canvas.fillPath();
    canvas.setFillColor(Color::whiteColor());
    // The level bar alone reads as a minus; the insert style adds an upright bar of the same size
    // to make a plus.
    canvas.fillRect(Rect(c.x - 6, c.y - 1, 12, 2));
    if (style == TableViewCellEditingStyle::Insert) canvas.fillRect(Rect(c.x - 1, c.y - 6, 2, 12));
  }
};

// The reorder control at the right of a row that moves: three grey bars a finger grips.
class ReorderControl : public View {
 public:
  ReorderControl() {
    backgroundColor = Color::clearColor();
    userInteractionEnabled = false;
  }
  std::string kind() const override { return "ReorderControl"; }

  void drawRect(Canvas& canvas, Rect rect) override {
    const double x = rect.midX() - 9, y = rect.midY();
    canvas.setFillColor(Color::colorWithWhite(0.6));
    // The offsets are the bars' tops, chosen so that the group is centred on y: the bars run from
    // -5.5 to -4, -0.75 to 0.75 and 4 to 5.5, with gaps of 3.25.
    for (double dy : {-5.5, -0.75, 4.0}) canvas.fillRect(Rect(x, y + dy, 18, 1.5));
  }
};

}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  // Made here rather than on demand, since the label getters and layoutSubviews use it without a
  // check. Its frame is only a start; each layout pass sets it again.
  contentView_ = std::make_shared<View>(bounds());
  addSubview(contentView_);
}

// Merely asking creates the label, so code that only wants to look should test hasTextLabel()
// first.
Ref<Label> TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    textLabel_->font = Font::boldSystemFontOfSize(17);
    contentView_->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

Ref<Label> TableViewCell::detailTextLabel() {
  if (style_ == TableViewCellStyle::Default) return nullptr;
  if (!detailTextLabel_) {
    detailTextLabel_ = std::make_shared<Label>();
    detailTextLabel_->font =
        Font::systemFontOfSize(style_ == TableViewCellStyle::Subtitle ? 14 : 17);
    detailTextLabel_->textColor = Color::colorWithWhite(0.5);
    contentView_->addSubview(detailTextLabel_);
    setNeedsLayout();
  }
  return detailTextLabel_;
}

Ref<ImageView> TableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<ImageView>();
    contentView_->addSubview(imageView_);
    setNeedsLayout();
  }
  return imageView_;
}

void TableViewCell::layoutSubviews() {
  Rect b = bounds();
  // While editing the platform shows the editing accessory in the accessory's place (none
  // unless asked for), the delete or insert control at the left with the content moved right
  // of it, and the reorder control at the right end.
  const bool reorder = editing && showsReorderControl && movable;
  const bool control = editing && editingStyle != TableViewCellEditingStyle::None;
  const TableViewCellAccessoryType accessory = editing ? editingAccessoryType : accessoryType;
  // The first match wins: the reorder control takes the right end from any accessory, and a custom
  // accessoryView counts only outside editing. The 10 is the margin kept at its right.
  const double accessoryWidth =
      reorder                                         ? kEditingControlWidth
      : accessoryView && !editing                     ? accessoryView->frame().width() + 10
      : accessory != TableViewCellAccessoryType::None ? 33
                                                      : 0;
  const double lead = control ? kEditingControlWidth : 0;
  // Takes both ends off the content: a 320 wide row with a delete control and a reorder control
  // leaves 320 - 38 - 38 = 244, starting at x 38.
  contentView_->setFrame(Rect(lead, 0, b.width() - accessoryWidth - lead, b.height()));
  if (control) {
    if (!editingControl_ || static_cast<EditingControl&>(*editingControl_).style != editingStyle)
      editingControl_ = std::make_shared<EditingControl>(editingStyle);
    editingControl_->setFrame(Rect(0, 0, kEditingControlWidth, b.height()));
    if (editingControl_->superview() != this) addSubview(editingControl_);
  } else if (editingControl_) {
    // Dropping the reference as well as detaching the view is what makes editingControl() report
    // that none shows.
    editingControl_->removeFromSuperview();
    editingControl_.reset();
  }
  if (reorder) {
    if (!reorderControl_) reorderControl_ = std::make_shared<ReorderControl>();
    reorderControl_->setFrame(Rect(b.width() - kEditingControlWidth, 0, kEditingControlWidth, b.height()));
    if (reorderControl_->superview() != this) addSubview(reorderControl_);
  } else if (reorderControl_) {
    reorderControl_->removeFromSuperview();
    reorderControl_.reset();
  }
  // Only the superview link goes; the field keeps the view, so it comes back on the first layout
  // after editing ends.
  if (accessoryView && editing && accessoryView->superview() == this)
    accessoryView->removeFromSuperview();
  if (accessoryView && !editing) {
    if (accessoryView->superview() != this) addSubview(accessoryView);
    // The view keeps its own size and is centred in height: 50 by 30 in a 320 by 44 row lands at x
    // 260, y 7, filling the 60 points reserved above.
    Rect a = accessoryView->frame();
    accessoryView->setFrame(
        Rect(b.width() - a.width() - 10, (b.height() - a.height()) / 2, a.width(), a.height()));
  }
  if (backgroundView) {
    // Index 0 puts it beneath the content view and the controls, which were added before it.
    if (backgroundView->superview() != this) insertSubview(backgroundView, 0);
    backgroundView->setFrame(b);
  }
  if (!reorder && (editing || !accessoryView) && accessory != TableViewCellAccessoryType::None) {
    if (!standardAccessory_) standardAccessory_ = std::make_shared<StandardAccessory>(accessory);
    // One view serves whichever type is current, so the type is written again on each pass and the
    // redraw below is needed to show it.
    static_cast<StandardAccessory&>(*standardAccessory_).type = accessory;
    standardAccessory_->setFrame(Rect(b.width() - 33, 0, 33, b.height()));
    if (standardAccessory_->superview() != this)
      addSubview(standardAccessory_);
    else
      bringSubviewToFront(standardAccessory_);
    standardAccessory_->setNeedsDisplay();
  } else if (standardAccessory_) {
    // Detached but kept for the next time a mark is due, unlike the editing controls, which are
    // dropped.
    standardAccessory_->removeFromSuperview();
  }
  Rect c = contentView_->bounds();
  // x is the running left edge. At indentation level 2 with the default width it starts at 15 + 20
  // = 35, and an image 40 wide moves the text to 35 + 40 + 15 = 90.
  double x = 15 + indentationLevel * indentationWidth;
  if (imageView_ && imageView_->image) {
    Size s = imageView_->image->size();
    imageView_->setFrame(Rect(x, (c.height() - s.height) / 2, s.width, s.height));
    x += s.width + 15;
  }
  double w = c.width() - x - 15;
  if (textLabel_) {
    if (style_ == TableViewCellStyle::Subtitle && detailTextLabel_) {
      // The two labels meet at mid-height: in a 44 high row the title takes 2 to 22 and the detail
      // 22 to 40.
      textLabel_->setFrame(Rect(x, c.height() / 2 - 20, w, 20));
      detailTextLabel_->setFrame(Rect(x, c.height() / 2, w, 18));
    } else if (detailTextLabel_) {
      // The detail gets its measured width and the title what is left, less a gap of 5. With 320
      // of content, no image or indentation and a detail 60 wide, the title runs from 15 to 240
      // and the detail from 245 to 305.
      double dw = detailTextLabel_->font.widthOfText(detailTextLabel_->text);
      textLabel_->setFrame(Rect(x, 0, w - dw - 5, c.height()));
      detailTextLabel_->setFrame(Rect(c.width() - 15 - dw, 0, dw, c.height()));
      detailTextLabel_->textAlignment = TextAlignment::Right;
    } else {
      textLabel_->setFrame(Rect(x, 0, w, c.height()));
    }
  }
}

}  // namespace ui

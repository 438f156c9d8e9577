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

}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
  contentView_ = std::make_shared<View>(bounds());
  addSubview(contentView_);
}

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
  double accessoryWidth = accessoryView ? accessoryView->frame().width() + 10
                          : accessoryType != TableViewCellAccessoryType::None ? 33
                                                                              : 0;
  contentView_->setFrame(Rect(0, 0, b.width() - accessoryWidth, b.height()));
  if (accessoryView) {
    if (accessoryView->superview() != this) addSubview(accessoryView);
    Rect a = accessoryView->frame();
    accessoryView->setFrame(
        Rect(b.width() - a.width() - 10, (b.height() - a.height()) / 2, a.width(), a.height()));
  }
  if (backgroundView) {
    if (backgroundView->superview() != this) insertSubview(backgroundView, 0);
    backgroundView->setFrame(b);
  }
  if (!accessoryView && accessoryType != TableViewCellAccessoryType::None) {
    if (!standardAccessory_)
      standardAccessory_ = std::make_shared<StandardAccessory>(accessoryType);
    static_cast<StandardAccessory&>(*standardAccessory_).type = accessoryType;
    standardAccessory_->setFrame(Rect(b.width() - 33, 0, 33, b.height()));
    if (standardAccessory_->superview() != this)
      addSubview(standardAccessory_);
    else
      bringSubviewToFront(standardAccessory_);
    standardAccessory_->setNeedsDisplay();
  } else if (standardAccessory_) {
    standardAccessory_->removeFromSuperview();
  }
  Rect c = contentView_->bounds();
  double x = 15 + indentationLevel * indentationWidth;
  if (imageView_ && imageView_->image) {
    Size s = imageView_->image->size();
    imageView_->setFrame(Rect(x, (c.height() - s.height) / 2, s.width, s.height));
    x += s.width + 15;
  }
  double w = c.width() - x - 15;
  if (textLabel_) {
    if (style_ == TableViewCellStyle::Subtitle && detailTextLabel_) {
      textLabel_->setFrame(Rect(x, c.height() / 2 - 20, w, 20));
      detailTextLabel_->setFrame(Rect(x, c.height() / 2, w, 18));
    } else if (detailTextLabel_) {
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

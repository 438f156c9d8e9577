/*
 * Gives table rows a grouped look: an inset content view, a normal and a selected background that
 * share one position, and thin separator lines with flat themes. The constructor builds these
 * parts with the position set to single. prepareForTableView then uses the row's place in its
 * section to choose the visible lines and the background position. layoutSubviews restores the
 * frames from the stored margin and separator offset. One dark-appearance flag is shared by all
 * cells and affects accessory and editing icon colours.
 */
#include "Classes/UI/Common/AbstractGroupedCell.h"

#include "Classes/UI/Common/UIImageExtension.h"
#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/TableView.h"
#include "theme/ApplicationTheme.h"

namespace {
bool& darkAppearance() {
  // The flag is allocated once and never freed, so the pointer captured by the reset handler stays
  // valid. The initialiser runs once, which also registers the handler only once.
  static bool* dark = [] {
    auto* d = new bool(false);
    SharedInstances::registerReset([d] { *d = false; });
    return d;
  }();
  return *dark;
}

Ref<ui::ImageView> separatorLine(ui::Rect frame, const Ref<ApplicationTheme>& theme) {
  auto line = std::make_shared<ui::ImageView>(frame);
  line->image = imageRectangle(frame, theme->cellSeparatorColor1);
  return line;
}

// An image view that shows the image and then `margin` points of space, image at the left.
Ref<ui::ImageView> accessoryImageView(const Ref<ui::Image>& image, double margin, bool widen) {
  auto view = std::make_shared<ui::ImageView>(image);
  // The extra width becomes blank space on the right, because the Left mode keeps the image from
  // being stretched or centred. A view 12 wide with a margin of 10 becomes 22 wide.
  if (widen) {
    ui::Rect f = view->frame();
    view->setFrame(ui::Rect(f.x(), f.y(), f.width() + margin, f.height()));
    view->contentMode = ui::ContentMode::Left;
  }
  return view;
}
}  // namespace

double AbstractGroupedCell::valueRightInset() {
  return ApplicationTheme::currentTheme()->ios7StyleTheme ? 10 : 0;
}

bool AbstractGroupedCell::systemAppearanceDark() { return darkAppearance(); }
void AbstractGroupedCell::setSystemAppearanceDark(bool dark) { darkAppearance() = dark; }

AbstractGroupedCell::AbstractGroupedCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  // Read once at creation; layout and the accessory views reuse this stored value and do not ask
  // the theme again.
  margin_ = theme->cellMargin;
  ui::Rect c = contentView()->frame();
  customContentView_ =
      std::make_shared<ui::View>(ui::Rect(margin_, c.y(), c.width() - 2 * margin_, c.height()));
  customContentView_->autoresizingMask = kAutoresizingFlexibleSize;
  contentView()->addSubview(customContentView_);

  auto background = std::make_shared<UICellBackgroundView>();
  background->setPosition(CellPositionSingle);
  backgroundView = background;
  auto selectedBackground = std::make_shared<UICellBackgroundView>();
  selectedBackground->setPosition(CellPositionSingle);
  selectedBackground->selected = true;
  selectedBackgroundView = selectedBackground;

  if (!theme->ios7StyleTheme) backgroundColor = ui::Color::clearColor();
  selectionStyle = ui::TableViewCellSelectionStyle::Gray;

  if (theme->ios7StyleTheme) {
    // A subclass that wants no lines between rows clears this in its own constructor, which runs
    // after this one.
    separateRowsInSection = true;
    ui::Rect b = bounds();
    separatorView_ = separatorLine(ui::Rect(0, b.height() - 0.5, b.width(), 0.5), theme);
    separatorView_->backgroundColor = ui::Color::clearColor();
    separatorView_->autoresizingMask = kAutoresizingFlexibleWidth | kAutoresizingFlexibleTopMargin;
    topSeparatorView_ = separatorLine(ui::Rect(0, 0, b.width(), 0.5), theme);
    topSeparatorView_->autoresizingMask = kAutoresizingFlexibleWidth;
    // The lines are added to the cell itself and not to the inset content view, so they can span
    // the full width despite the margin. Other themes leave both pointers null, hence the tests
    // elsewhere.
    addSubview(separatorView_);
    addSubview(topSeparatorView_);
  }
}

bool AbstractGroupedCell::isPhone() const {
  return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone;
}

// Gives null when the background has been replaced by another kind of view, so callers must check
// the result.
UICellBackgroundView* AbstractGroupedCell::cellBackgroundView() const {
  return dynamic_cast<UICellBackgroundView*>(backgroundView.get());
}
UICellBackgroundView* AbstractGroupedCell::cellSelectedBackgroundView() const {
  return dynamic_cast<UICellBackgroundView*>(selectedBackgroundView.get());
}

CellPosition AbstractGroupedCell::positionForTableView(ui::TableView& tableView,
                                                       ui::IndexPath indexPath) {
  int rows = tableView.dataSource
                 ? tableView.dataSource->numberOfRowsInSection(tableView, indexPath.section)
                 : 0;
  // The single-row test has to come first, or a lone row would count as Top. In a section of 3,
  // rows 0, 1 and 2 give Top, Middle and Bottom. Without a data source the count is 0, so row 0 is
  // Top and the others are Middle.
  if (rows == 1) return CellPositionSingle;
  if (indexPath.row == 0) return CellPositionTop;
  if (indexPath.row == rows - 1) return CellPositionBottom;
  return CellPositionMiddle;
}

void AbstractGroupedCell::prepareForTableView(ui::TableView& tableView, ui::IndexPath indexPath) {
  int rows = tableView.dataSource
                 ? tableView.dataSource->numberOfRowsInSection(tableView, indexPath.section)
                 : 0;
  // Only the first row shows a top line; the other rows rely on the bottom line of the row above.
  if (topSeparatorView_) topSeparatorView_->hidden = indexPath.row != 0;
  if (separatorView_) {
    // The section's last row closes with a full-width line even when lines between rows are off.
    // Both branches that keep a line reset the offset to 0, so a custom inset has to be set after
    // this call.
    if (indexPath.row == rows - 1) {
      separatorView_->hidden = false;
      setSeparatorOffset(0);
    } else if (separateRowsInSection) {
      setSeparatorOffset(0);
    } else {
      separatorView_->hidden = true;
    }
  }
  // Has to follow the choices above, because it overrides them and hides both lines for this
  // theme.
  if (ApplicationTheme::currentTheme()->isBlackNew()) {
    if (topSeparatorView_) topSeparatorView_->hidden = true;
    if (separatorView_) separatorView_->hidden = true;
  }
  setPosition(positionForTableView(tableView, indexPath));
}

CellPosition AbstractGroupedCell::position() const {
  UICellBackgroundView* bg = cellBackgroundView();
  return bg ? bg->position() : CellPositionSingle;
}

void AbstractGroupedCell::setPosition(CellPosition position) {
  if (UICellBackgroundView* bg = cellBackgroundView()) bg->setPosition(position);
  if (UICellBackgroundView* bg = cellSelectedBackgroundView()) bg->setPosition(position);
}

void AbstractGroupedCell::setSeparatorOffset(double offset) {
  separatorOffset_ = offset;
  if (!separatorView_) return;
  ui::Rect f = separatorView_->frame();
  separatorView_->setFrame(ui::Rect(offset, f.y(), bounds().width() - offset, f.height()));
}

void AbstractGroupedCell::setAccessoryType(ui::TableViewCellAccessoryType type) {
  using T = ui::TableViewCellAccessoryType;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  bool older = !theme->ios7StyleTheme;
  if (type == T::Checkmark) {
    accessoryView = accessoryImageView(theme->accessoryCheckmarkFull(), margin_, older);
  } else if (type == T::DisclosureIndicator && !older) {
    accessoryType = type;
    // A light theme under a dark system appearance gets a light gray chevron of its own in place
    // of the standard indicator.
    if (systemAppearanceDark() && theme->light) {
      accessoryView = std::make_shared<ui::ImageView>(
          changeColor(imageNamedX("chevron"), ui::Color::lightGrayColor()));
    } else {
      accessoryView = nullptr;  // the standard indicator shows
    }
  } else if (type == T::DisclosureIndicator) {
    accessoryView = accessoryImageView(theme->disclosureIndicator(), margin_, true);
  } else {
    // Every other type gets a clear 1 x 20 view. It also replaces a checkmark or arrow left from
    // the cell's earlier use, and being non-null it takes the place of a standard indicator.
    auto spacer = std::make_shared<ui::View>(ui::Rect(0, 0, 1, 20));
    spacer->backgroundColor = ui::Color::clearColor();
    accessoryView = spacer;
  }
  setNeedsLayout();
}

void AbstractGroupedCell::setSelected(bool on, bool animated) {
  (void)animated;
  // The cell's own selected flag stays as it is: only the background shows the selection.
  if (selectionStyle == ui::TableViewCellSelectionStyle::None) return;
  if (UICellBackgroundView* bg = cellBackgroundView()) {
    // The normal background shows the state, not selectedBackgroundView. Layout is forced at once
    // so that the change does not wait for the next pass.
    bg->selected = on;
    bg->setNeedsLayout();
    bg->layoutIfNeeded();
  }
}

void AbstractGroupedCell::setEditing(bool on, bool animated) {
  (void)animated;
  editing = on;  // passed on animated whatever the caller asked
  // Recolouring is needed only when editing starts with a light theme under a dark system
  // appearance; leaving editing changes no icons.
  if (!on || !systemAppearanceDark() || !ApplicationTheme::currentTheme()->light) return;
  // Looks exactly two levels down, at the children of the cell's direct subviews, and picks icons
  // by image name. Image views without an image are skipped before the name is read.
  for (const Ref<ui::View>& sub : subviews()) {
    for (const Ref<ui::View>& inner : sub->subviews()) {
      auto* image = dynamic_cast<ui::ImageView*>(inner.get());
      if (!image || !image->image) continue;
      const std::string& name = image->image->nameX();
      if (name.find("chevron.right") != std::string::npos ||
          name.find("line.horizontal") != std::string::npos) {
        image->image = changeColor(image->image, ui::Color::lightGrayColor());
      }
    }
  }
}

void AbstractGroupedCell::layoutSubviews() {
  // The base layout goes first, since the content view's bounds are read right after it. With a
  // content width of 320 and a margin of 10 the inset view starts at 10 and is 300 wide.
  ui::TableViewCell::layoutSubviews();
  ui::Rect c = contentView()->bounds();
  customContentView_->setFrame(ui::Rect(margin_, 0, c.width() - 2 * margin_, c.height()));
  ui::Rect b = bounds();
  if (separatorView_) {
    separatorView_->setFrame(
        ui::Rect(separatorOffset_, b.height() - 0.5, b.width() - separatorOffset_, 0.5));
  }
  if (topSeparatorView_) topSeparatorView_->setFrame(ui::Rect(0, 0, b.width(), 0.5));
  if (selectedBackgroundView) selectedBackgroundView->setFrame(b);
}

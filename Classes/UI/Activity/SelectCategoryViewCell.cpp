/*
 * Fills a reusable table row with type buttons and turns a tap into a position in the whole grid.
 * Setup takes the button count from the delegate, adds or removes buttons to match, clears them
 * all and fills them from the items. Layout then shares the row's width equally among them. A tap
 * combines the button's index with the row number stored at setup. The delegate therefore has to
 * be set before setup; without it the count falls back to the number of items, and layout and taps
 * do nothing.
 */
#include "Classes/UI/Activity/SelectCategoryViewCell.h"

#include <algorithm>

#include "Classes/Model/CategoryGroup.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/UI/Activity/RectIntegral.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"
#include "theme/UIImageApplicationTheme.h"

namespace {
bool isPad() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad; }
}  // namespace

SelectCategoryViewCell::SelectCategoryViewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  // The base constructor turns this on for flat themes, so it is switched off here, after it.
  // Lines between grid rows then stay hidden, and the style None below makes the base's
  // setSelected return early.
  separateRowsInSection = false;
  selectionStyle = ui::TableViewCellSelectionStyle::None;
}

double SelectCategoryViewCell::buttonHeight() { return isPad() ? 80 : 65; }

double SelectCategoryViewCell::buttonWidthWithItemsPerRow(unsigned itemsPerRow) const {
  // These widths only place new buttons; layoutSubviews replaces them with an equal share of the
  // row once a delegate is set.
  if (!isPad()) return 75;
  if (itemsPerRow == 7) return 128;
  if (itemsPerRow == 6) return 121;
  return 130;
}

Ref<SelectCategoryButton> SelectCategoryViewCell::getButtonWithWidth(double width, double height,
                                                                     int index) {
  auto button = std::make_shared<SelectCategoryButton>(ui::Rect(index * width, 2, width, height));
  SelectCategoryButton* raw = button.get();
  // The handler holds raw pointers because a Ref to the button stored inside that same button
  // would be a cycle and keep it alive for good.
  button->addTarget(ui::kTouchUpInside, [this, raw](ui::Control&) { buttonPressed(*raw); });
  return button;
}

void SelectCategoryViewCell::updateButtonsWithItemsPerRow(unsigned n) {
  const double width = buttonWidthWithItemsPerRow(n), height = buttonHeight();
  if (buttons.empty()) {
    for (unsigned i = 0; i < n; ++i) {
      buttons.push_back(getButtonWithWidth(width, height, int(i)));
      customContentView()->addSubview(buttons.back());
    }
    return;
  }
  // Trimming from the back keeps the remaining indexes valid. The content view holds the buttons
  // too, so each must leave it as well as the vector, or it would stay on screen.
  while (buttons.size() > n) {
    buttons.back()->removeFromSuperview();
    buttons.pop_back();
  }
  for (size_t i = buttons.size(); i < n; ++i) {
    buttons.push_back(getButtonWithWidth(width, height, int(i)));
    customContentView()->addSubview(buttons.back());
  }
}

void SelectCategoryViewCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  if (!delegate || buttons.empty()) return;
  // A delegate that answers 0 would otherwise cause a division by zero.
  const unsigned perRow = std::max(1u, delegate->itemsPerRow());
  const double m = ApplicationTheme::currentTheme()->ios7StyleTheme ? 3 : 0;
  // With a flat theme, a content width of 320 and 4 buttons a row, each gets (320 - 6) / 4 = 78.5
  // points, starting 3 points in. Only x and width change; y and height stay as created.
  const double width = (customContentView()->bounds().width() - 2 * m) / perRow;
  for (size_t i = 0; i < buttons.size(); ++i) {
    ui::Rect f = buttons[i]->frame();
    buttons[i]->setFrame(ui::Rect(m + double(i) * width, f.y(), width, f.height()));
  }
}

void SelectCategoryViewCell::setupWithCategories(const std::vector<Ref<LogCategory>>& items,
                                                 ui::IndexPath path) {
  const unsigned n =
      delegate ? delegate->itemsPerRow() : unsigned(std::max<size_t>(1, items.size()));
  updateButtonsWithItemsPerRow(n);
  indexPath = path;
  // A reused row still carries its previous contents, so everything is wiped before the fill;
  // buttons without an item stay disabled.
  for (auto& button : buttons) button->clear();

  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  for (size_t j = 0; j < items.size() && j < buttons.size(); ++j) {
    SelectCategoryButton& button = *buttons[j];
    const Ref<LogCategory>& item = items[j];
    button.enabled = true;
    const bool back = !item;
    if (back) {
      button.categoryImageView->image = theme->activityIconBack();
      if (button.separatorImageView)
        button.separatorImageView->image = imageSeparatorForCategoriesCell();
      button.categoryLabel->backgroundColor = ui::Color::clearColor();
    } else {
      const bool group = item->kind() == ModelKind::CategoryGroup;
      if (group) {
        const auto& children = static_cast<const CategoryGroup&>(*item).children;
        // Empty and archived members are skipped: a group of 5 with 1 archived shows 4.
        size_t live =
            size_t(std::count_if(children.begin(), children.end(),
                                 [](const Ref<LogCategory>& c) { return c && !c->archived; }));
        button.countCornerImageView->image = imageGroupCountCorner();
        button.countLabel->text = std::to_string(live);
      }
      button.categoryImageView->image = ImageManager::sharedInstance().imageForCategory(item);
      // The last column has no separator and its badge moves right. In the grid's first row that
      // corner also gets its own image, which replaces the one set above.
      if (j != n - 1) {
        if (button.separatorImageView)
          button.separatorImageView->image = imageSeparatorForCategoriesCell();
        button.countCornerImageView->setFrame(button.frameForCornerImgDefault);
        button.countLabel->setFrame(button.frameForCountLblDefault);
      } else {
        if (group) {
          if (path.row == 0) {
            button.countCornerImageView->image = imageGroupCountCornerRight();
            button.countCornerImageView->setFrame(button.frameForCornerImgRightTop);
          } else {
            button.countCornerImageView->setFrame(button.frameForCornerImgRightMiddle);
          }
          button.countLabel->setFrame(button.frameForCountLblRightTop);
        }
      }
      button.categoryLabel->text = item->name.value_or("");
      button.accessibilityLabel = item->name.value_or("");
    }
    // The icon sits centred; the back arrow lower than the type icons.
    if (const Ref<ui::Image>& image = button.categoryImageView->image) {
      ui::Size size = image->size();
      // Vertical centre of the icon: (65 - 18) / 2 = 23.5 on phones, 31 on tablets. A 30 x 30 icon
      // in a 75-wide phone button starts at 22.5, 8.5 and snaps to a 31 x 31 frame at 22, 8.
      const double y = back ? 40 : (buttonHeight() - 18) / 2;
      ui::Rect f(button.frame().width() / 2 - size.width / 2, y - size.height / 2, size.width,
                 size.height);
      button.categoryImageView->setFrame(rectIntegral(f));
    }
  }
}

void SelectCategoryViewCell::buttonPressed(SelectCategoryButton& sender) {
  if (!delegate) return;
  // The delegate may rebuild the table and drop this row while it handles the tap.
  auto keep = shared_from_this();
  // The index is looked up by identity at tap time, so a button no longer in the list is ignored.
  auto it = std::find_if(buttons.begin(), buttons.end(),
                         [&](const Ref<SelectCategoryButton>& b) { return b.get() == &sender; });
  if (it == buttons.end()) return;
  const int index = int(it - buttons.begin());
  // For example, the button at index 1 in row 2 with 4 per row reports 1 + 2 * 4 = 9.
  delegate->didButtonPressed(index + indexPath.row * int(delegate->itemsPerRow()));
}

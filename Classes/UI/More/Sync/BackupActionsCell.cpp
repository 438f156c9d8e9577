/*
 * Creates two buttons that share the cell's content area and splits its width between them. The
 * buttons exist from construction on, so the texts, images and actions can be set before the first
 * layout.
 */
#include "Classes/UI/More/Sync/BackupActionsCell.h"

#include "platform/uikit/ImageNamed.h"
#include "theme/ApplicationTheme.h"

BackupActionsCell::BackupActionsCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  // Read once here, so an existing cell keeps its colour after a theme change.
  const ui::Color color =
      ApplicationTheme::currentTheme()->logsCellLabelColor.value_or(ui::Color::blackColor());
  // Iterates over pointers to the members, so that the assignment fills the members themselves and
  // not copies.
  for (Ref<ui::Button>* button : {&firstButton, &secondButton}) {
    *button = std::make_shared<ui::Button>();
    (*button)->setTitleColor(color);
    customContentView()->addSubview(*button);
  }
}

void BackupActionsCell::setupWithFirstImage(const std::string& firstImage,
                                            const std::string& firstTitle,
                                            const std::string& secondImage,
                                            const std::string& secondTitle) {
  firstButton->setImage(ui::imageNamed(firstImage));
  firstButton->setTitle(firstTitle);
  secondButton->setImage(ui::imageNamed(secondImage));
  secondButton->setTitle(secondTitle);
}

void BackupActionsCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  const ui::Rect area = customContentView()->bounds();
  const double half = area.width() / 2;
  firstButton->setFrame(ui::Rect(0, 0, half, area.height()));
  // Takes the width that is left, so the two buttons together end at the area's edge: 320 wide
  // gives 0 to 160 and 160 to 320.
  secondButton->setFrame(ui::Rect(half, 0, area.width() - half, area.height()));
}

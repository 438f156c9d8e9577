/*
 * Builds a message row from two optional texts. The constructor makes two empty, styled labels;
 * the factory then measures each text at a fixed width for the device, places the labels one under
 * the other and works out the row height as it goes. The measured heights hold only for the
 * label's font and width, so a change to either has to come before the measuring.
 */
#include "Classes/UI/Common/EmptyDataSetCell.h"

#include <algorithm>

#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

namespace {
bool pad() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad; }

// The flexible width set here is provisional: the factory swaps it for flexible margins once the
// frames are final. Zero lines means no limit, so long text wraps.
Ref<ui::Label> wrappedLabel(ui::Rect frame, const ui::Font& font, const ApplicationTheme& theme) {
  auto label = std::make_shared<ui::Label>(frame);
  label->autoresizingMask = kAutoresizingFlexibleWidth;
  label->backgroundColor = ui::Color::clearColor();
  label->numberOfLines = 0;
  label->textColor = theme.colorEmptyCellLabel.value_or(ui::Color::grayColor());
  label->font = font;
  label->textAlignment = ui::TextAlignment::Center;
  if (!theme.ios7StyleTheme) {
    label->shadowColor = theme.colorEmptyCellLabelShadow;
    label->shadowOffset = ui::Size{0, 0.5};
  }
  return label;
}

// Measures with the label's own font, so the result fits what it will draw; a very long text is
// capped at 1000 points.
double measuredHeight(const ui::Label& label, const std::string& text, double width) {
  return std::min(1000.0, label.font.sizeOfText(text, width).height);
}
}  // namespace

EmptyDataSetCell::EmptyDataSetCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "") {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  headerLabel = wrappedLabel(ui::Rect(40, 5, 260, 0),
                             ui::Font::boldSystemFontOfSize(pad() ? 24 : 20), *theme);
  descriptionLabel =
      wrappedLabel(ui::Rect(10, 0, 280, 0), ui::Font::systemFontOfSize(pad() ? 18 : 16), *theme);
  contentView()->addSubview(headerLabel);
  contentView()->addSubview(descriptionLabel);
  backgroundView = std::make_shared<ui::View>();
  backgroundColor = ui::Color::clearColor();
  selectionStyle = ui::TableViewCellSelectionStyle::None;
}

Ref<EmptyDataSetCell> EmptyDataSetCell::emptyDataCellWithTitle(const std::string& title,
                                                               const std::string& description) {
  auto cell = std::make_shared<EmptyDataSetCell>();
  const double titleWidth = pad() ? 580 : 260;
  const double descriptionWidth = pad() ? 600 : 280;
  const double midX = cell->contentView()->bounds().midX();
  double offset = 0;
  if (!title.empty()) {
    double h = measuredHeight(*cell->headerLabel, title, titleWidth);
    cell->headerLabel->text = title;
    cell->headerLabel->setFrame(ui::Rect(midX - titleWidth / 2, 5, titleWidth, h));
    // With a title 24 high, the offset is 29 and the height 34. A description 40 high then starts
    // at 34, and the row becomes 29 + 40 + 10 = 79, leaving 5 points below. Without a title the
    // offset stays 0 and the description starts at 5.
    offset = h + 5;
    cell->height = h + 10;
  }
  if (!description.empty()) {
    double d = measuredHeight(*cell->descriptionLabel, description, descriptionWidth);
    cell->descriptionLabel->text = description;
    cell->descriptionLabel->setFrame(
        ui::Rect(midX - descriptionWidth / 2, offset + 5, descriptionWidth, d));
    cell->height = offset + d + 10;
  }
  // The heights were measured at these widths, so the texts keep them and stay centred as the
  // row takes the table's width: a label that grew with the row would draw its wrapped text on
  // one line, wider than a tablet's screen.
  for (const Ref<ui::Label>& label : {cell->headerLabel, cell->descriptionLabel})
    label->autoresizingMask = kAutoresizingFlexibleLeftMargin | kAutoresizingFlexibleRightMargin;
  return cell;
}

/*
 * Builds a two-line cell, name above duration, styled once from the theme current at construction;
 * setupWithGoal then changes only the texts.
 */
#include "statistics/GoalInfoCell.h"

#include "Classes/UI/Common/ViewAutoresizing.h"
#include "platform/uikit/Screen.h"
#include "theme/ApplicationTheme.h"

GoalInfoCell::GoalInfoCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const bool pad = ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Pad;
  nameLabel = std::make_shared<ui::Label>(ui::Rect(10, 4, 256, 24));
  // Black stands in when the theme leaves this colour unset.
  nameLabel->textColor = theme->logsCellLabelDurationColor.value_or(ui::Color::blackColor());
  nameLabel->font = theme->cellTextFieldLabelFont.fontWithSize(pad ? 22 : 20);
  nameLabel->adjustsFontSizeToFitWidth = true;
  // The factor is relative to the font, so the floor stays at 12 points: 12 / 20 = 0.6 normally
  // and 12 / 22, about 0.55, on a tablet.
  nameLabel->minimumScaleFactor = 12.0 / nameLabel->font.pointSize();
  durationLabel = std::make_shared<ui::Label>(ui::Rect(10, 30, 160, 18));
  durationLabel->textColor = theme->logsCellLabelColor.value_or(ui::Color::blackColor());
  durationLabel->font = ui::Font::systemFontOfSize(pad ? 16 : 13);
  durationLabel->adjustsFontSizeToFitWidth = true;
  for (const auto& label : {nameLabel, durationLabel}) {
    label->shadowColor = theme->logsCellLabelShadowColor;
    label->shadowOffset = ui::Size{0, 1};
    label->backgroundColor = ui::Color::clearColor();
    label->autoresizingMask = kAutoresizingFlexibleWidth;
    customContentView()->addSubview(label);
  }
}

// A null goal leaves the texts already shown; a goal without a name gets an empty name line.
void GoalInfoCell::setupWithGoal(const Ref<Goal>& goal) {
  if (!goal) return;
  nameLabel->text = goal->name.value_or("");
  durationLabel->text = goal->durationString();
}

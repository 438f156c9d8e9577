/*
 * Shows a goal conflict as two halves of text without icons. The base constructor builds the
 * halves, and the constructor here restyles the names, hides the icons and adds its own labels.
 * setupWithConflict lets the base set the choice and the badges, then fills the texts from both
 * versions. The base's layoutSubviews later calls layoutTexts and afterwards puts each badge on
 * the name's line, wherever layoutTexts has moved it.
 */
#include "Classes/UI/More/Sync/ConflictGoalCell.h"

#include <algorithm>

#include "Classes/Model/Goal.h"
#include "Classes/Model/LogCategory.h"
#include "Classes/Service/Sync/SyncMergeConflict.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

namespace {
Ref<ui::Label> label(double size, const std::optional<ui::Color>& color) {
  auto l = std::make_shared<ui::Label>();
  l->font = ui::Font::systemFontOfSize(size);
  // A theme may leave the colour unset; the text is then grey.
  l->textColor = color.value_or(ui::Color::grayColor());
  l->backgroundColor = ui::Color::clearColor();
  return l;
}
}  // namespace

double ConflictGoalCell::height() { return syncscreens::largeIdiom() ? 82 : 60; }

ConflictGoalCell::ConflictGoalCell(const std::string& reuseIdentifier)
    : ConflictCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const double size = fontSize(10, 12);
  nameLocal->font = ui::Font::boldSystemFontOfSize(fontSize(13, 15));
  nameRemote->font = nameLocal->font;
  // The base still gives the icon views a place at each layout, so they are hidden rather than
  // taken out.
  iconViewLocal->hidden = true;
  iconViewRemote->hidden = true;
  for (Ref<ui::Label>* l :
       {&typesLocal, &typesRemote, &durationLocal, &durationRemote, &alertLocal, &alertRemote})
    *l = label(size, theme->logsCellCategoryNameColor);
  for (Ref<ui::Label>* l : {&alertTitleLocal, &alertTitleRemote}) {
    *l = label(size, theme->commentColor);
    (*l)->text = L("Alert") + ": ";
  }
  for (const auto& l : {typesLocal, durationLocal, alertTitleLocal, alertLocal})
    localContainer_->addSubview(l);
  for (const auto& l : {typesRemote, durationRemote, alertTitleRemote, alertRemote})
    remoteContainer_->addSubview(l);
}

void ConflictGoalCell::layoutTexts() {
  // With no icon to clear, the texts start at half the base's margin: 30 on phones, 40 on large
  // devices.
  const double x = leftMargin / 2;
  const double centreY = syncscreens::largeIdiom() ? 12 : 10;
  struct Half {
    Ref<ui::Label> name, types, duration, alertTitle, alert;
  };
  for (const Half& h :
       {Half{nameLocal, typesLocal, durationLocal, alertTitleLocal, alertLocal},
        Half{nameRemote, typesRemote, durationRemote, alertTitleRemote, alertRemote}}) {
    const double nameHeight = lineHeight(h.name->font, 18);
    h.name->setFrame(ui::Rect(x, centreY - nameHeight / 2, 120, nameHeight));
    const double lh = lineHeight(h.types->font, 13), width = textWidth(x);
    h.types->setFrame(ui::Rect(x, centreY + 10, width, lh));
    h.duration->setFrame(ui::Rect(x, centreY + 10 + lh, width, lh));
    const double titleWidth = h.alertTitle->font.widthOfText(h.alertTitle->text);
    h.alertTitle->setFrame(ui::Rect(x, centreY + 10 + 2 * lh, titleWidth, lh));
    h.alert->setFrame(ui::Rect(x + titleWidth, centreY + 10 + 2 * lh, std::max(0.0, width - titleWidth), lh));
  }
}

void ConflictGoalCell::setupWithConflict(const Ref<SyncMergeConflict>& conflict) {
  ConflictCell::setupWithConflict(conflict);
  auto fill = [this](const Ref<SyncObject>& version, bool remote) {
    // A null version, or one that is not a goal, leaves its half's texts as they were.
    auto goal = std::dynamic_pointer_cast<Goal>(version);
    if (!goal) return;
    (remote ? nameRemote : nameLocal)->text = goal->name.value_or("") + ":";
    std::string types;
    for (const std::string& guid : goal->categories.value_or(std::vector<std::string>{})) {
      Ref<LogCategory> type = typeFor(guid);
      if (!types.empty()) types += ", ";
      // A type unknown here reads "New type" in either half: "Run" followed by an unknown type
      // gives "Run, New type".
      types += type ? type->name.value_or("") : L("New type");
    }
    (remote ? typesRemote : typesLocal)->text = types;
    (remote ? durationRemote : durationLocal)->text = goal->durationString();
    (remote ? alertRemote : alertLocal)->text = goal->alertString();
  };
  fill(conflict->clientObject, false);
  fill(conflict->serverObject, true);
}

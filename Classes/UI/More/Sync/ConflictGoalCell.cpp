#include "Classes/UI/More/Sync/ConflictGoalCell.h"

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
    contentView()->addSubview(l);
  for (const auto& l : {typesRemote, durationRemote, alertTitleRemote, alertRemote})
    remoteContainer_->addSubview(l);
}

void ConflictGoalCell::layoutSubviews() {
  ConflictCell::layoutSubviews();
  const double x = leftMargin / 2;
  const double centreY = syncscreens::largeIdiom() ? 12 : 10;
  struct Half {
    Ref<ui::Label> name, types, duration, alertTitle, alert;
  };
  for (const Half& h :
       {Half{nameLocal, typesLocal, durationLocal, alertTitleLocal, alertLocal},
        Half{nameRemote, typesRemote, durationRemote, alertTitleRemote, alertRemote}}) {
    h.name->setFrame(ui::Rect(x, centreY - 9, 120, 18));
    h.types->setFrame(ui::Rect(x, centreY + 10, 120, 13));
    h.duration->setFrame(ui::Rect(x, centreY + 23, 120, 13));
    const double titleWidth = h.alertTitle->font.widthOfText(h.alertTitle->text);
    h.alertTitle->setFrame(ui::Rect(x, centreY + 36, titleWidth, 13));
    h.alert->setFrame(ui::Rect(x + titleWidth, centreY + 36, 120 - titleWidth, 13));
  }
}

void ConflictGoalCell::setupWithConflict(const Ref<SyncMergeConflict>& conflict) {
  ConflictCell::setupWithConflict(conflict);
  auto fill = [this](const Ref<SyncObject>& version, bool remote) {
    auto goal = std::dynamic_pointer_cast<Goal>(version);
    if (!goal) return;
    (remote ? nameRemote : nameLocal)->text = goal->name.value_or("") + ":";
    std::string types;
    for (const std::string& guid : goal->categories.value_or(std::vector<std::string>{})) {
      Ref<LogCategory> type = typeFor(guid);
      if (!types.empty()) types += ", ";
      types += type ? type->name.value_or("") : L("New type");
    }
    (remote ? typesRemote : typesLocal)->text = types;
    (remote ? durationRemote : durationLocal)->text = goal->durationString();
    (remote ? alertRemote : alertLocal)->text = goal->alertString();
  };
  fill(conflict->clientObject, false);
  fill(conflict->serverObject, true);
}

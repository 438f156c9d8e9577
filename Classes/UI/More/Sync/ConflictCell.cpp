#include "Classes/UI/More/Sync/ConflictCell.h"

#include "Classes/Model/LogCategory.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/Service/Sync/SyncMergeConflict.h"
#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

namespace {
Ref<ui::Label> badge() {
  auto label = std::make_shared<ui::Label>();
  label->text = L("Deleted");
  label->font = ui::Font::boldSystemFontOfSize(12);
  label->textColor = ui::Color::whiteColor();
  label->backgroundColor = ui::Color::colorWithRed(1, 0, 0);
  label->textAlignment = ui::TextAlignment::Center;
  label->hidden = true;
  return label;
}
}  // namespace

double ConflictCell::fontSize(double phone, double large) {
  return syncscreens::largeIdiom() ? large : phone;
}

ConflictCell::ConflictCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  if (syncscreens::largeIdiom()) {
    leftMargin = 80;
    iconCenter = 55;
    checkMarkCenter = 20;
  }
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  resolutionControl = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"", ""});
  resolutionControl->addTarget(ui::kValueChanged, [this](ui::Control&) {
    segmentSelected(resolutionControl->selectedSegmentIndex);
  });
  contentView()->addSubview(resolutionControl);

  remoteContainer_ = std::make_shared<ui::View>();
  remoteContainer_->userInteractionEnabled = false;

  const ui::Color nameColor = theme->logsCellLabelColor.value_or(ui::Color::blackColor());
  auto makeHalf = [&](ui::View& into, Ref<PixelPerfectView>& check, Ref<PixelPerfectView>& icon,
                      Ref<ui::Label>& name, Ref<ui::Label>& deleted) {
    check = std::make_shared<PixelPerfectView>();
    check->setImage(theme->accessoryCheckmarkFull());
    check->hidden = true;
    icon = std::make_shared<PixelPerfectView>();
    name = std::make_shared<ui::Label>();
    name->font = ui::Font::boldSystemFontOfSize(fontSize(14, 16));
    name->textColor = nameColor;
    name->backgroundColor = ui::Color::clearColor();
    deleted = badge();
    for (const Ref<ui::View>& v :
         {Ref<ui::View>(check), Ref<ui::View>(icon), Ref<ui::View>(name), Ref<ui::View>(deleted)})
      into.addSubview(v);
  };
  makeHalf(*contentView(), checkMarkViewLeft, iconViewLocal, nameLocal, deletedLocal);
  // The server's half goes after the local one, so the row reads left to right as it shows.
  contentView()->addSubview(remoteContainer_);
  makeHalf(*remoteContainer_, checkMarkViewRight, iconViewRemote, nameRemote, deletedRemote);
}

void ConflictCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect area = contentView()->bounds();
  const double mid = area.width() / 2;
  resolutionControl->setFrame(area);
  remoteContainer_->setFrame(ui::Rect(mid, 0, area.width() - mid, area.height()));
  auto place = [&](double width, PixelPerfectView& check, PixelPerfectView& icon, ui::Label& name,
                   ui::Label& deleted, double badgeEnd) {
    check.setCenter(ui::Point{checkMarkCenter, 22});
    icon.setCenter(ui::Point{iconCenter, 22});
    name.setFrame(ui::Rect(leftMargin, 13, width, 18));
    const double w = deleted.font.widthOfText(deleted.text) + 8;
    deleted.setFrame(ui::Rect(badgeEnd - w, area.height() - 20, w, 18));
  };
  place(95, *checkMarkViewLeft, *iconViewLocal, *nameLocal, *deletedLocal, mid);
  place(100, *checkMarkViewRight, *iconViewRemote, *nameRemote, *deletedRemote, area.width() - mid);
}

Ref<LogCategory> ConflictCell::typeFor(const std::optional<std::string>& guid) {
  if (!guid) return nullptr;
  return CategoryService::sharedInstance().anyCategoryByGUID(*guid);
}

void ConflictCell::showType(const Ref<LogCategory>& type, bool remote) {
  PixelPerfectView& icon = remote ? *iconViewRemote : *iconViewLocal;
  ui::Label& name = remote ? *nameRemote : *nameLocal;
  if (!type) {
    icon.setImage(nullptr);
    name.text = remote ? L("New type") : "";
    return;
  }
  icon.setImage(ImageManager::sharedInstance().imageForCategory(type));
  name.text = type->name.value_or("");
}

void ConflictCell::setupWithConflict(const Ref<SyncMergeConflict>& conflict) {
  int segment = ui::SegmentedControl::kNoSegment;
  if (conflict->resolvedSyncObject && conflict->resolvedSyncObject == conflict->clientObject)
    segment = 0;
  else if (conflict->resolvedSyncObject && conflict->resolvedSyncObject == conflict->serverObject)
    segment = 1;
  resolutionControl->selectedSegmentIndex = segment;
  showCheckMarks(segment);
  deletedLocal->hidden = !(conflict->clientObject && conflict->clientObject->deleted);
  deletedRemote->hidden = !(conflict->serverObject && conflict->serverObject->deleted);
}

void ConflictCell::showCheckMarks(int segment) {
  checkMarkViewLeft->hidden = segment != 0;
  checkMarkViewRight->hidden = segment != 1;
}

void ConflictCell::segmentSelected(int segment) {
  showCheckMarks(segment);
  if (delegate) delegate->didSelectSegment(segment, *this);
}

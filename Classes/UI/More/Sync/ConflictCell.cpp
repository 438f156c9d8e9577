#include "Classes/UI/More/Sync/ConflictCell.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "Classes/Model/LogCategory.h"
#include "Classes/Service/CategoryService.h"
#include "Classes/Service/ImageManager.h"
#include "Classes/Service/Sync/SyncMergeConflict.h"
#include "Classes/UI/Common/UIImageExtension.h"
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
  // The row's halves read as the sides the control at the top names.
  const std::string sides[] = {L("Local"), L("Remote")};
  resolutionControl->setAccessibilityLabel(sides[0], 0);
  resolutionControl->setAccessibilityLabel(sides[1], 1);
  // The chosen half is shaded faintly in the colour of the row's names (as faint as the light
  // cell artwork's chosen shade), so every theme's grey small texts still read on it; the
  // platform's bright tint would hide them.
  resolutionControl->tintColor =
      theme->logsCellLabelColor.value_or(ui::Color::blackColor()).colorWithAlphaComponent(0.06);
  contentView()->addSubview(resolutionControl);

  localContainer_ = std::make_shared<ui::View>();
  remoteContainer_ = std::make_shared<ui::View>();
  localContainer_->accessibilityLabel = sides[0];
  remoteContainer_->accessibilityLabel = sides[1];
  for (const Ref<ui::View>& half : {localContainer_, remoteContainer_}) {
    half->userInteractionEnabled = false;
    half->shouldGroupAccessibilityChildren = true;
    contentView()->addSubview(half);
  }

  const ui::Color nameColor = theme->logsCellLabelColor.value_or(ui::Color::blackColor());
  // The tick in the names' colour: the rows lie on the table's own colour, dark in the dark
  // themes, where the plain black tick would vanish. It keeps the tick's name, which says what
  // it is.
  const Ref<ui::Image> plainTick = theme->accessoryCheckmarkFull();
  const Ref<ui::Image> tick = changeColor(plainTick, nameColor);
  if (tick && tick != plainTick) setNameX(*tick, nameX(*plainTick));
  auto makeHalf = [&](ui::View& into, Ref<PixelPerfectView>& check, Ref<PixelPerfectView>& icon,
                      Ref<ui::Label>& name, Ref<ui::Label>& deleted) {
    check = std::make_shared<PixelPerfectView>();
    check->setImage(tick);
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
  makeHalf(*localContainer_, checkMarkViewLeft, iconViewLocal, nameLocal, deletedLocal);
  makeHalf(*remoteContainer_, checkMarkViewRight, iconViewRemote, nameRemote, deletedRemote);
}

void ConflictCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect area = contentView()->bounds();
  const double mid = area.width() / 2;
  resolutionControl->setFrame(area);
  localContainer_->setFrame(ui::Rect(0, 0, mid, area.height()));
  remoteContainer_->setFrame(ui::Rect(mid, 0, area.width() - mid, area.height()));
  auto place = [&](double width, PixelPerfectView& check, PixelPerfectView& icon, ui::Label& name) {
    check.setCenter(ui::Point{checkMarkCenter, 22});
    icon.setCenter(ui::Point{iconCenter, 22});
    const double h = lineHeight(name.font, 18);
    name.setFrame(ui::Rect(leftMargin, 22 - h / 2, width, h));
  };
  place(95, *checkMarkViewLeft, *iconViewLocal, *nameLocal);
  place(100, *checkMarkViewRight, *iconViewRemote, *nameRemote);
  layoutTexts();
  // The badge closes its half on the name's line, where the rows keep room for it at every
  // width (the lines below are full of times, dates and comments on a narrow phone); a long
  // name gives way to it and ends in "…".
  for (const auto& [name, deleted, end] : {std::tuple{nameLocal, deletedLocal, mid},
                                           std::tuple{nameRemote, deletedRemote, area.width() - mid}}) {
    const double w = deleted->font.widthOfText(deleted->text) + 8;
    const ui::Rect n = name->frame();
    deleted->setFrame(ui::Rect(end - w, n.midY() - 9, w, 18));
    if (!deleted->hidden && n.maxX() > end - w - 4)
      name->setFrame(ui::Rect(n.x(), n.y(), std::max(0.0, end - w - 4 - n.x()), n.height()));
  }
}

double ConflictCell::textWidth(double x) const {
  return std::max(0.0, contentView()->bounds().width() / 2 - 5 - x);
}

double ConflictCell::lineHeight(const ui::Font& font, double atLeast) {
  // A hair below the exact height so 10 pt's 12.000…01 stays 12.
  return std::max(atLeast, std::ceil(font.lineHeight() - 1e-6));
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
  setNeedsLayout();  // a shown badge narrows the name beside it
}

void ConflictCell::showCheckMarks(int segment) {
  checkMarkViewLeft->hidden = segment != 0;
  checkMarkViewRight->hidden = segment != 1;
}

void ConflictCell::segmentSelected(int segment) {
  showCheckMarks(segment);
  if (delegate) delegate->didSelectSegment(segment, *this);
}

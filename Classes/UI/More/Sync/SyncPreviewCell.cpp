/*
 * Draws one count in two columns, the device's on the left and the server's on the right. The
 * constructor builds two half-width containers, each with a title and a right-aligned number, and
 * layoutSubviews sizes them from the content view. setupWithLocalInfo fills in the text from two
 * dictionaries that share a key.
 */
#include "Classes/UI/More/Sync/SyncPreviewCell.h"

#include <cctype>

#include "Classes/UI/More/Sync/SyncScreens.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

namespace {
Ref<ui::Label> previewLabel(ui::Font font, double minimumSize, ui::TextAlignment alignment) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  auto label = std::make_shared<ui::Label>();
  label->font = font;
  label->adjustsFontSizeToFitWidth = true;
  // The scale factor is a ratio, so the smallest allowed point size is divided by the font's size:
  // a 16-point title that may shrink to 12 gets 0.75, a 20-point one 0.6.
  label->minimumScaleFactor = minimumSize / font.pointSize();
  label->textAlignment = alignment;
  label->textColor = theme->logsCellCategoryNameColor.value_or(ui::Color::blackColor());
  label->shadowColor = theme->logsCellLabelShadowColor;
  label->backgroundColor = ui::Color::clearColor();
  return label;
}
}  // namespace

SyncPreviewCell::SyncPreviewCell(const std::string& reuseIdentifier)
    : AbstractGroupedCell(reuseIdentifier) {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  const bool large = syncscreens::largeIdiom();
  const ui::Font title = ui::Font::boldSystemFontOfSize(large ? 20 : 16);
  const ui::Font value = ui::Font::boldSystemFontOfSize(large ? 24 : 18);
  leftHalf_ = std::make_shared<ui::View>();
  rightHalf_ = std::make_shared<ui::View>();
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  line1_ = std::make_shared<ui::View>();
  line1_->backgroundColor = theme->cellSeparatorColor1;
  line2_ = std::make_shared<ui::View>();
  line2_->backgroundColor = theme->cellSeparatorColor2;
  titleLocal = previewLabel(title, 12, ui::TextAlignment::Left);
  titleRemote = previewLabel(title, 12, ui::TextAlignment::Left);
  detailLocal = previewLabel(value, 16, ui::TextAlignment::Right);
  detailRemote = previewLabel(value, 16, ui::TextAlignment::Right);
  for (const auto& half : {leftHalf_, rightHalf_}) {
    // The halves only group the labels and take no touches themselves.
    half->userInteractionEnabled = false;
    customContentView()->addSubview(half);
  }
  leftHalf_->addSubview(titleLocal);
  leftHalf_->addSubview(detailLocal);
  // Both lines belong to the right half, where layoutSubviews puts them side by side at x 0 and 1.
  // Together they form a two-tone divider in the middle of the row.
  rightHalf_->addSubview(line1_);
  rightHalf_->addSubview(line2_);
  rightHalf_->addSubview(titleRemote);
  rightHalf_->addSubview(detailRemote);
}

void SyncPreviewCell::layoutSubviews() {
  AbstractGroupedCell::layoutSubviews();
  const ui::Rect area = customContentView()->bounds();
  const double half = area.width() / 2;
  leftHalf_->setFrame(ui::Rect(0, 0, half, area.height()));
  // Takes what the left half leaves over, so the two always fill the row: a width of 320 gives 160
  // and 160.
  rightHalf_->setFrame(ui::Rect(half, 0, area.width() - half, area.height()));
  line1_->setFrame(ui::Rect(0, 0, 1, area.height()));
  line2_->setFrame(ui::Rect(1, 0, 1, area.height()));
  for (const auto& [title, value] :
       {std::pair{titleLocal, detailLocal}, {titleRemote, detailRemote}}) {
    // The frames are relative to each half, so one set of numbers serves both columns. With a half
    // of 160 and a leftMargin of 10, the title would span 10 to 90 and the number 110 to 160.
    title->setFrame(ui::Rect(leftMargin, 9, 80, 26));
    value->setFrame(ui::Rect(half - 40 - leftMargin, 9, 50, 26));
  }
}

// Uses only the first entry of the local dictionary and looks up the remote count under the same
// key. Anything but a non-empty dictionary on the local side leaves the labels as they were.
void SyncPreviewCell::setupWithLocalInfo(const Value& localInfo, const Value& remoteInfo) {
  if (!localInfo.isDictionary() || localInfo.asDictionary().empty()) return;
  const auto& [key, local] = *localInfo.asDictionary().begin();
  std::string title = key;
  // The capitalised key is the localization key, so "types" is looked up as "Types". The cast is
  // needed because toupper is undefined for negative char values.
  if (!title.empty()) title[0] = char(std::toupper(static_cast<unsigned char>(title[0])));
  titleLocal->text = L(title);
  titleRemote->text = L(title);
  detailLocal->text = std::to_string(local.asInteger());
  detailRemote->text = std::to_string(remoteInfo[key].asInteger());
}

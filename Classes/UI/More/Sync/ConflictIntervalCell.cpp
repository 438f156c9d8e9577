/*
 * Shows an interval conflict as two halves, each with a type, a line of times and a line of dates.
 * setupWithConflict fills the labels and layoutTexts places them when the base lays out the row.
 * The place of the end date depends on the finished times text: widthToSubstring measures that
 * text up to the end time, at the size it is drawn, so the texts must be in place before the
 * layout runs.
 */
#include "Classes/UI/More/Sync/ConflictIntervalCell.h"

#include <algorithm>

#include "Classes/Model/TimeInterval.h"
#include "Classes/Service/FormatterService.h"
#include "Classes/Service/Sync/SyncMergeConflict.h"
#include "theme/ApplicationTheme.h"

namespace {
// stringForInterval writes this dash and layoutTexts searches for it; if the two differed, the end
// date would no longer move under the end time.
constexpr const char* kDash = "—";

Ref<ui::Label> label(double size, bool bold, const std::optional<ui::Color>& color) {
  auto l = std::make_shared<ui::Label>();
  l->font = bold ? ui::Font::boldSystemFontOfSize(size) : ui::Font::systemFontOfSize(size);
  l->textColor = color.value_or(ui::Color::grayColor());
  l->backgroundColor = ui::Color::clearColor();
  return l;
}
}  // namespace

ConflictIntervalCell::ConflictIntervalCell(const std::string& reuseIdentifier)
    : ConflictCell(reuseIdentifier) {
  Ref<ApplicationTheme> theme = ApplicationTheme::currentTheme();
  const double size = fontSize(10, 12);
  nameLocal->textColor = theme->logsCellCategoryNameColor.value_or(nameLocal->textColor);
  nameRemote->textColor = nameLocal->textColor;
  // The scale factor sets a floor of 8 points at both sizes: 0.8 of 10 on phones, two thirds of 12
  // on large devices.
  for (Ref<ui::Label>* times : {&timesLocal, &timesRemote}) {
    *times = label(size, true, theme->logsCellLabelColor);
    (*times)->adjustsFontSizeToFitWidth = true;
    (*times)->minimumScaleFactor = 8 / size;
  }
  for (Ref<ui::Label>* date : {&startDateLocal, &startDateRemote, &endDateLocal, &endDateRemote})
    *date = label(size, false, theme->commentColor);
  for (const auto& l : {timesLocal, startDateLocal, endDateLocal}) localContainer_->addSubview(l);
  for (const auto& l : {timesRemote, startDateRemote, endDateRemote})
    remoteContainer_->addSubview(l);
}

std::string ConflictIntervalCell::stringForInterval(const TimeInterval& interval) {
  FormatterService& f = FormatterService::sharedInstance();
  // A missing start or end stays empty, but the dash is still written, so an interval with no end
  // reads like "9:00 — ".
  std::string from, to;
  if (interval.range && interval.range->fromDate())
    from = f.formatTime(*interval.range->fromDate());
  if (interval.range && interval.range->toDate()) to = f.formatTime(*interval.range->toDate());
  return from + " " + kDash + " " + to;
}

double ConflictIntervalCell::widthToSubstring(const std::string& substring,
                                              const ui::Label& label) {
  // Positions count bytes, not characters. In "9:00 — 10:30" the dash is at byte 5 and takes 3
  // bytes in UTF-8, so the head is the first 9 bytes: "9:00 — ".
  const size_t at = label.text.rfind(substring);
  if (at == std::string::npos) return 0;
  // Two characters after the dash: the dash itself and the space after it.
  const std::string head = label.text.substr(0, at + substring.size() + 1);
  // Works out the shrunk size from the label's frame, which must therefore be set already. A 10
  // point text 125 wide in a frame of 100 is measured at 8 points; a longer one stays at 8, the
  // label's minimum.
  double size = label.font.pointSize();
  const double full = label.font.widthOfText(label.text);
  if (label.adjustsFontSizeToFitWidth && full > label.frame().width() && full > 0) {
    size = std::max(size * label.minimumScaleFactor, size * label.frame().width() / full);
  }
  return label.font.fontWithSize(size).widthOfText(head);
}

void ConflictIntervalCell::layoutTexts() {
  struct Half {
    Ref<ui::Label> times, start, end;
  };
  for (const Half& h : {Half{timesLocal, startDateLocal, endDateLocal},
                        Half{timesRemote, startDateRemote, endDateRemote}}) {
    // One line of times, and under it each date under its time: the start date under the start,
    // the end date moved right under the end. Two lines leave the row's foot free and fit the
    // tablet's larger type in the row's height.
    const double width = textWidth(leftMargin);
    const double timesHeight = lineHeight(h.times->font, 12);
    const double datesHeight = lineHeight(h.end->font, 12);
    h.times->setFrame(ui::Rect(leftMargin, 32, width, timesHeight));
    h.start->setFrame(ui::Rect(leftMargin, 32 + timesHeight, width, datesHeight));
    // Both dates start from the same frame on each pass, so the shift below does not add up over
    // repeated layouts.
    h.end->setFrame(h.start->frame());
    const double offset = widthToSubstring(kDash, *h.times);
    if (offset > 0 && h.end->frame().x() < leftMargin + offset) {
      // With a margin of 60, a width of 95 and an offset of 40, the end date goes to x 100 with
      // width 55, and the start date keeps 36, which leaves a gap of 4 between them.
      ui::Rect r = h.end->frame();
      h.end->setFrame(ui::Rect(r.x() + offset, r.y(), std::max(0.0, r.width() - offset), r.height()));
      // The start date keeps to the column under the start time.
      h.start->setFrame(ui::Rect(r.x(), r.y(), std::max(0.0, offset - 4), r.height()));
    }
  }
}

void ConflictIntervalCell::setupWithConflict(const Ref<SyncMergeConflict>& conflict) {
  ConflictCell::setupWithConflict(conflict);
  FormatterService& f = FormatterService::sharedInstance();
  auto fill = [&](const Ref<SyncObject>& version, bool remote) {
    // A null version, or one of another kind, leaves its half's type, times and dates untouched.
    auto interval = std::dynamic_pointer_cast<TimeInterval>(version);
    if (!interval) return;
    showType(typeFor(interval->categoryGuid), remote);
    (remote ? timesRemote : timesLocal)->text = stringForInterval(*interval);
    if (interval->range && interval->range->fromDate())
      (remote ? startDateRemote : startDateLocal)->text =
          f.formatDate(*interval->range->fromDate());
    if (interval->range && interval->range->toDate())
      (remote ? endDateRemote : endDateLocal)->text = f.formatDate(*interval->range->toDate());
  };
  fill(conflict->clientObject, false);
  fill(conflict->serverObject, true);
}

/*
 * Extends the two-sided conflict cell with a state line and a comment line for each version of an
 * activity. The client's version fills the local side and the server's the remote side. The labels
 * are created once in the constructor, placed by layoutTexts() and filled by setupWithConflict().
 */
#include "Classes/UI/More/Sync/ConflictActivityCell.h"

#include "Classes/Model/ActivityState.h"
#include "Classes/Model/TimeLog.h"
#include "Classes/Service/Sync/SyncMergeConflict.h"
#include "platform/foundation/Localization.h"
#include "theme/ApplicationTheme.h"

namespace {
Ref<ui::Label> smallLabel(double size) {
  auto label = std::make_shared<ui::Label>();
  label->font = ui::Font::systemFontOfSize(size);
  label->textColor =
      ApplicationTheme::currentTheme()->commentColor.value_or(ui::Color::grayColor());
  label->backgroundColor = ui::Color::clearColor();
  return label;
}

// Every value other than running and paused reads as stopped, including one this code does not
// know.
std::string stateText(int32_t state) {
  if (state == ActivityState::kRunning) return L("Running");
  if (state == ActivityState::kPaused) return L("Paused");
  return L("Stopped");
}
}  // namespace

ConflictActivityCell::ConflictActivityCell(const std::string& reuseIdentifier)
    : ConflictCell(reuseIdentifier) {
  const double size = fontSize(10, 12);
  stateLocal = smallLabel(size);
  commentLocal = smallLabel(size);
  stateRemote = smallLabel(size);
  commentRemote = smallLabel(size);
  localContainer_->addSubview(stateLocal);
  localContainer_->addSubview(commentLocal);
  remoteContainer_->addSubview(stateRemote);
  remoteContainer_->addSubview(commentRemote);
}

void ConflictActivityCell::layoutTexts() {
  for (const auto& [state, comment] :
       {std::pair{stateLocal, commentLocal}, std::pair{stateRemote, commentRemote}}) {
    const double h = lineHeight(state->font, 12);
    // The state starts at 32 and the comment directly below it: with a line height of 14 they sit
    // at 32 and 46.
    state->setFrame(ui::Rect(leftMargin, 32, textWidth(leftMargin), h));
    comment->setFrame(ui::Rect(leftMargin, 32 + h, textWidth(leftMargin), h));
  }
}

void ConflictActivityCell::setupWithConflict(const Ref<SyncMergeConflict>& conflict) {
  ConflictCell::setupWithConflict(conflict);
  auto fill = [this](const Ref<SyncObject>& version, bool remote) {
    auto log = std::dynamic_pointer_cast<TimeLog>(version);
    // A version that is missing or is not a TimeLog leaves the labels of its side as they were.
    if (!log) return;
    showType(typeFor(log->categoryGuid()), remote);
    (remote ? stateRemote : stateLocal)->text = stateText(log->state);
    // A missing comment and an empty one look the same to the person.
    const bool noComment = !log->comment || log->comment->empty();
    (remote ? commentRemote : commentLocal)->text = noComment ? L("No comment") : *log->comment;
  };
  fill(conflict->clientObject, false);
  fill(conflict->serverObject, true);
}

/*
 * One process-wide sheet moves between closed, open and open with the draft question. present()
 * opens it, cancel() only raises the question, keepWriting() withdraws it, and finish() closes the
 * sheet and reports the result. All of this state sits behind one mutex, and the message history
 * outlives the sheet.
 */
#include "platform/services/MailComposer.h"

#include <memory>
#include <mutex>

#include "platform/foundation/SharedInstances.h"

namespace {

struct State {
  std::mutex mutex;
  bool canSend = true;
  // Shared and const, so presented() can hand out a message without copying it, and the holder
  // keeps it even after a reset clears the history.
  std::vector<std::shared_ptr<const MailMessage>> history;
  MailComposer::Completion pending;
  bool presenting = false;
  bool askingAboutDraft = false;
};

State& state() {
  static State* s = [] {
    auto* made = new State();
    SharedInstances::registerReset([made] {
      std::lock_guard lock(made->mutex);
      made->canSend = true;
      made->history.clear();
      made->pending = nullptr;
      made->presenting = false;
      made->askingAboutDraft = false;
    });
    return made;
  }();
  return *s;
}

}  // namespace

bool MailComposer::canSendMail() {
  std::lock_guard lock(state().mutex);
  return state().canSend;
}

void MailComposer::setCanSendMail(bool can) {
  std::lock_guard lock(state().mutex);
  state().canSend = can;
}

void MailComposer::present(const MailMessage& message, Completion completion) {
  std::lock_guard lock(state().mutex);
  state().history.push_back(std::make_shared<const MailMessage>(message));
  state().pending = std::move(completion);
  state().presenting = true;
  // A question left from an earlier sheet must not show over the new one.
  state().askingAboutDraft = false;
}

bool MailComposer::isPresenting() {
  std::lock_guard lock(state().mutex);
  return state().presenting;
}

bool MailComposer::finish(MailComposeResult result, std::optional<Error> error) {
  Completion completion;
  {
    std::lock_guard lock(state().mutex);
    // A second finish() for the same sheet stops here, so its completion runs at most once.
    if (!state().presenting) return false;
    state().presenting = false;
    state().askingAboutDraft = false;
    // Taken out under the lock but called after its release: the completion may present another
    // sheet at once, and that would deadlock on this mutex. The explicit null is needed because a
    // moved-from std::function has an unspecified value.
    completion = std::move(state().pending);
    state().pending = nullptr;
  }
  if (completion) completion(result, error);
  return true;
}

bool MailComposer::cancel() {
  std::lock_guard lock(state().mutex);
  if (!state().presenting) return false;
  // The sheet stays open with its completion still pending until finish() is called.
  state().askingAboutDraft = true;
  return true;
}

bool MailComposer::draftQuestionOnShow() {
  std::lock_guard lock(state().mutex);
  return state().presenting && state().askingAboutDraft;
}

bool MailComposer::keepWriting() {
  std::lock_guard lock(state().mutex);
  if (!state().askingAboutDraft) return false;
  state().askingAboutDraft = false;
  return true;
}

std::vector<MailMessage> MailComposer::history() {
  std::lock_guard lock(state().mutex);
  std::vector<MailMessage> out;
  for (const auto& m : state().history) out.push_back(*m);
  return out;
}

std::shared_ptr<const MailMessage> MailComposer::presented() {
  std::lock_guard lock(state().mutex);
  // Closing the sheet does not clear this; isPresenting() tells whether the message is still on
  // show.
  return state().history.empty() ? nullptr : state().history.back();
}

/*
 * Keeps one overlay's state in a shared record that present() overwrites for each kind of show. No
 * timer runs: a brief mark ends when isVisible() is next asked and finds its hide time reached.
 * The other getters, history() apart, therefore ask isVisible() first, and report nothing once the
 * overlay is gone.
 */
#include "platform/uikit/ProgressOverlay.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/SharedInstances.h"

namespace ui {

namespace {
struct State {
  bool shown = false;
  ProgressOverlay::Kind kind = ProgressOverlay::Kind::Spinner;
  std::string status;
  double progress = 0;
  std::optional<Date> hideAt;
  std::vector<ProgressOverlay::Record> history;
};

State& state() {
  static State* s = [] {
    auto* st = new State();
    // Resets by assigning in place, so the pointer held by the static stays good.
    SharedInstances::registerReset([st] { *st = State(); });
    return st;
  }();
  return *s;
}
}  // namespace

void ProgressOverlay::present(Kind kind, const std::string& status, double progress) {
  State& s = state();
  s.shown = true;
  s.kind = kind;
  s.status = status;
  s.progress = progress;
  // A spinner shown after a success mark would otherwise vanish at the mark's hide time.
  s.hideAt.reset();
  if (kind == Kind::Success || kind == Kind::Error || kind == Kind::Info) {
    s.hideAt = Clock::now().dateByAddingTimeInterval(kFlashSeconds);
  }
  s.history.push_back(Record{kind, status});
}

void ProgressOverlay::show() { present(Kind::Spinner, "", 0); }
void ProgressOverlay::showWithStatus(const std::string& status) {
  present(Kind::Spinner, status, 0);
}
void ProgressOverlay::showProgress(double p, const std::string& status) {
  present(Kind::Progress, status, p);
}
void ProgressOverlay::showSuccessWithStatus(const std::string& status) {
  present(Kind::Success, status, 0);
}
void ProgressOverlay::showErrorWithStatus(const std::string& status) {
  present(Kind::Error, status, 0);
}
void ProgressOverlay::showInfoWithStatus(const std::string& status) {
  present(Kind::Info, status, 0);
}
void ProgressOverlay::dismiss() { state().shown = false; }

bool ProgressOverlay::isVisible() {
  State& s = state();
  // A mark shown at 10.0 has hideAt 11.5, and a question at exactly 11.5 already hides it.
  if (s.shown && s.hideAt && Clock::now() >= *s.hideAt) s.shown = false;
  return s.shown;
}

bool ProgressOverlay::isBusy() {
  return isVisible() && (state().kind == Kind::Spinner || state().kind == Kind::Progress);
}

std::optional<ProgressOverlay::Kind> ProgressOverlay::kind() {
  if (!isVisible()) return std::nullopt;
  return state().kind;
}

std::string ProgressOverlay::status() { return isVisible() ? state().status : std::string(); }
double ProgressOverlay::progress() { return isVisible() ? state().progress : 0; }
std::vector<ProgressOverlay::Record> ProgressOverlay::history() { return state().history; }

}  // namespace ui

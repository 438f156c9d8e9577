/*
 * Builds the medium widget's content from an optional activity. The constructor settles the
 * buttons, reading the pause setting once, while message, timers and render work from the stored
 * model at each call. An empty model runs through all of them: no buttons, no timers, and only the
 * message in the rendered text.
 */
#include "extensions/widget/lib/MediumRunningActivityView.h"

#include "bridge/WidgetManager.h"
#include "extensions/widget/lib/RunningWidget.h"
#include "extensions/widget/lib/SystemVersion.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/UserDefaults.h"

namespace {

bool pauseAllowed() {
  auto group = UserDefaults::initWithSuiteName(Home::kAppGroup);
  // The missing key is tested by itself because boolForKey gives false for it, which would turn
  // pauses off where nothing was ever set. A group that cannot be opened also counts as allowed.
  if (!group || group->objectForKey("pauseEnabled").isNull()) return true;
  return group->boolForKey("pauseEnabled");
}

WidgetButton button(const WidgetContent& model, const std::string& operation, ColorScheme scheme) {
  WidgetButton b;
  b.operation = operation;
  b.activityId = model.guid;
  // Any operation other than "pause" gets the stop symbol and the red colour.
  const bool pause = operation == "pause";
  b.image = pause ? "pause.fill" : "stop.fill";
  const bool dark = scheme == ColorScheme::Dark;
  b.symbolColor = pause ? WidgetButton::systemBlue(dark) : WidgetButton::systemRed(dark);
  b.size = 18;
  b.backgroundWhite = scheme == ColorScheme::Light ? 0.95 : 0.2;
  if (SystemVersion::atLeast(17))
    b.intent = WidgetButton::Intent::StopActivity;
  else
    b.link = WidgetButton::deepLink("running", operation, model.guid);
  return b;
}

}  // namespace

MediumRunningActivityView::MediumRunningActivityView(std::optional<WidgetContent> model,
                                                     ColorScheme colorScheme)
    : colorScheme(colorScheme), model(std::move(model)) {
  // The parameter of the same name was moved from in the initialiser list, so the body must read
  // the member through this->.
  if (!this->model) return;
  if (pauseAllowed()) buttons_.push_back(button(*this->model, "pause", colorScheme));
  buttons_.push_back(button(*this->model, "stop", colorScheme));
}

std::optional<std::string> MediumRunningActivityView::message() const {
  if (model) return std::nullopt;
  return RunningWidget::noRunningText();
}

std::vector<TimerText> MediumRunningActivityView::timers() const {
  if (!model) return {};
  std::vector<TimerText> out{
      TimerText(model->start, TimerText::countingStyle(), "system 44 semibold", 0.6)};
  // The total is the closed stretches' duration until the running one's start.
  if (model->duration != 0)
    out.emplace_back(model->start.dateByAddingTimeInterval(-static_cast<double>(model->duration)),
                     TimerText::countingStyle(), "subheadline", 0.5);
  // Only the total is held, never the main timer. With a start of 10:00:00 and a duration of 600,
  // the total counts from 09:50:00: at 10:00:05 the main timer is 5 seconds in and the total 605.
  if (out.size() > 1) out.back().heldUntil = model->start;
  return out;
}

std::string MediumRunningActivityView::render(Date now) const {
  if (!model) return *message() + "\n";
  std::string out = "[icon] " + model->name + "\n";
  // With a model there is a main timer at least, so front() is valid; the second exists only for a
  // duration other than 0.
  const auto shown = timers();
  out += shown.front().text(now);
  for (const auto& b : buttons_) out += "  [" + b.operation + "]";
  out += "\n";
  if (shown.size() > 1) out += shown[1].text(now) + "\n";
  return out;
}

/*
 * Gives the small widget's content as timers or a message, depending on whether a model is
 * present; render puts whichever applies into lines of text.
 */
#include "extensions/widget/lib/SmallRunningActivityView.h"

#include "extensions/widget/lib/RunningWidget.h"

SmallRunningActivityView::SmallRunningActivityView(std::optional<WidgetContent> model)
    : model(std::move(model)) {}

std::optional<std::string> SmallRunningActivityView::message() const {
  if (model) return std::nullopt;
  return RunningWidget::noRunningText();
}

std::vector<TimerText> SmallRunningActivityView::timers() const {
  if (!model) return {};
  std::vector<TimerText> out{
      TimerText(model->start, TimerText::countingStyle(), "largeTitle", 0.5)};
  // The total is the closed stretches' duration until the running one's start.
  if (model->duration != 0)
    out.emplace_back(model->start.dateByAddingTimeInterval(-static_cast<double>(model->duration)),
                     TimerText::countingStyle(), "subheadline", 0.5);
  // A total was added if there are two timers. For a start of 10:00:00 and a duration of 90 it
  // counts from 09:58:30, so it stands at 90 seconds when the main timer stands at 0.
  if (out.size() > 1) out.back().heldUntil = model->start;
  return out;
}

std::string SmallRunningActivityView::render(Date now) const {
  if (!model) return *message() + "\n";
  std::string out = "[icon] " + model->name + "\n";
  for (const auto& timer : timers()) out += timer.text(now) + "\n";
  return out;
}

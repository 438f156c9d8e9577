/*
 * Runs the widgets from a command line: the first word picks the verb and the rest are its
 * arguments. The verbs drive the same classes as the widgets do, with RunningWidget and its
 * Provider for the home screen, LiveActivityWidget for Live Activities and StopActivityIntent for
 * a button press, and print their text or save a picture. The result is the exit status: 0 when
 * done, 1 when a change or a file could not be made, 2 for wrong usage.
 */
#include "extensions/widget/lib/TickwellCommand.h"

#include <ostream>

#include "bridge/ActivityAttribute.h"
#include "bridge/ClosedActivityAnswer.h"
#include "extensions/widget/lib/LiveActivityWidget.h"
#include "extensions/widget/lib/RunningWidget.h"
#include "extensions/widget/lib/StopActivityIntent.h"
#include "extensions/widget/lib/WidgetDrawing.h"
#include "extensions/widget/lib/WidgetsCollection.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Localization.h"
#include "platform/graphics/Canvas.h"
#include "platform/uikit/LayoutCheck.h"
#include "platform/widgets/LiveActivityCenter.h"

namespace {

int usage(std::ostream& err) {
  err << "usage: tickwell --window [small|medium] [light|dark] | widgets | timeline [small|medium] [light|dark] | placeholder "
         "[small|medium] | intent stop|pause <activityId> | live ['<state JSON>'] [light|dark] | "
         "screenshot <file.png> [small|medium] [light|dark] | "
         "screenshot <file.png> live '<state JSON>' [light|dark]\n";
  return 2;
}

// Reads the optional family and scheme words; false for an unknown word.
bool environment(const std::vector<std::string>& words, WidgetEnvironment* env) {
  // Order is free and a later word wins: "small medium" ends as medium. What no word sets keeps
  // the default of WidgetEnvironment. On false, words before the unknown one have already been
  // applied, so callers give up instead of using env.
  for (const auto& w : words) {
    if (w == "small")
      env->family = WidgetFamily::SystemSmall;
    else if (w == "medium")
      env->family = WidgetFamily::SystemMedium;
    else if (w == "light")
      env->colorScheme = ColorScheme::Light;
    else if (w == "dark")
      env->colorScheme = ColorScheme::Dark;
    else
      return false;
  }
  return true;
}

// Prints the raw entry before its view, so the values remain visible even when an empty name makes
// the view show no activity. The start is cut to whole seconds.
void printEntry(std::ostream& out, const WidgetContent& entry, WidgetEnvironment env) {
  out << "entry guid=" << entry.guid << " name=" << entry.name
      << " start=" << static_cast<int64_t>(entry.start.timeIntervalSince1970())
      << " duration=" << entry.duration << "\n";
  out << RunningWidget().entryView(entry, env).render(Clock::now());
}

}  // namespace

int TickwellCommand::run(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
  // Needed before args[0] and begin() + 1, which require at least one word.
  if (args.empty()) return usage(err);
  const std::string& verb = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  WidgetEnvironment env;
  if (verb == "widgets" && rest.empty()) {
    for (const auto& name : WidgetsCollection::body()) out << name << "\n";
    return 0;
  }
  if (verb == "timeline" || verb == "placeholder") {
    if (!environment(rest, &env)) return usage(err);
    Provider provider = RunningWidget().makeProvider();
    if (verb == "placeholder") {
      printEntry(out, provider.placeholder(), env);
    } else {
      // The lambda may capture by reference because getTimeline calls it before returning.
      provider.getTimeline([&](const WidgetTimeline& timeline) {
        for (const auto& entry : timeline.entries) printEntry(out, entry, env);
      });
    }
    return 0;
  }
  if (verb == "intent" && rest.size() == 2 && (rest[0] == "stop" || rest[0] == "pause")) {
    // The command line names the operation first, the constructor takes the activity's id first,
    // hence the swapped order.
    StopActivityIntent intent(rest[1], rest[0]);
    const StopActivityIntent::Outcome outcome = intent.perform();
    switch (outcome) {
      // The condition on the verb lets only "stop" and "pause" through, so perform does not give
      // this outcome here; the case keeps the switch complete.
      case StopActivityIntent::Outcome::UnknownOperation:
        return usage(err);
      case StopActivityIntent::Outcome::Stored:
        out << closedActivityAnswer(rest[0] == "stop", intent.removedAsTooShort(), "") << "\n";
        return 0;
      case StopActivityIntent::Outcome::Busy:
        out << L("Zentrel's data is busy right now; the activity is unchanged. Try again in a "
                 "moment.");
        break;
      case StopActivityIntent::Outcome::Unreadable:
        out << LFormat("Zentrel's data cannot be read: %@", intent.failureReason());
        break;
      case StopActivityIntent::Outcome::PausesOff:
        out << L("Pauses are turned off. Turn them on in Zentrel.");
        break;
      case StopActivityIntent::Outcome::NoOpenActivity:
        out << L("No open activity has that id; nothing changed.");
        break;
      case StopActivityIntent::Outcome::NotStored:
        out << L("The change could not be stored; the activity is unchanged.");
        break;
    }
    // Reached by the outcomes that break, those that changed nothing: they share the line end and
    // status 1. Their words go to out, not err, as they are the answer to the command.
    out << "\n";
    return 1;
  }
  if (verb == "screenshot" && !rest.empty()) {
    // The first entry of the timeline (what the home screen shows now), or a Live Activity.
    const std::string& path = rest[0];
    Ref<ui::Image> image;
    ui::CanvasTextLog drawn;  // the texts the picture shows, for the layout check
    // A "live" without a state fails this test and goes to the other branch, where environment
    // does not know the word and the usage is printed.
    if (rest.size() >= 3 && rest[1] == "live") {
      auto state = ActivityAttribute::ContentState::decode(rest[2]);
      if (!state || !environment({rest.begin() + 3, rest.end()}, &env)) return usage(err);
      image = drawLockScreenLiveActivity(LiveActivityWidget().lockScreen(*state, env.colorScheme),
                                         Clock::now());
    } else {
      if (!environment({rest.begin() + 1, rest.end()}, &env)) return usage(err);
      // The image is set by the time getTimeline returns; with no entries it stays null and is
      // reported below as a file that cannot be written.
      RunningWidget().makeProvider().getTimeline([&](const WidgetTimeline& timeline) {
        if (timeline.entries.empty()) return;
        image = drawWidgetEntry(RunningWidget().entryView(timeline.entries.front(), env),
                                env.colorScheme, Clock::now());
      });
    }
    if (!image || !image->writePNG(path)) {
      err << "cannot write " << path << "\n";
      return 1;
    }
    if (ui::LayoutCheck::recording())
      ui::LayoutCheck::record(path, ui::LayoutCheck::checkTexts(drawn.texts(), *image));
    out << "saved " << path << "\n";
    return 0;
  }
  if (verb == "live") {
    // With a state: that state. Without: the Live Activities the application has running.
    const bool given = !rest.empty() && !rest[0].empty() && rest[0][0] == '{';
    // Only a first word starting with '{' counts as a state. "live dark" therefore passes "dark"
    // to environment, while a given state is skipped and the words after it are read.
    if (!environment({rest.begin() + (given ? 1 : 0), rest.end()}, &env)) return usage(err);
    std::vector<ActivityAttribute::ContentState> states;
    if (given) {
      auto state = ActivityAttribute::ContentState::decode(rest[0]);
      // A state typed by the caller must decode, or the usage is printed; a running activity whose
      // state does not decode is just left out below.
      if (!state) return usage(err);
      states.push_back(*state);
    } else {
      for (const auto& activity : LiveActivityCenter::shared().activities(ActivityAttribute::kTypeName))
        if (auto state = ActivityAttribute::ContentState::decode(activity.contentState))
          states.push_back(*state);
      if (states.empty()) out << "No Live Activity is running.\n";
    }
    // One widget, and so one manager, serves all the states printed.
    LiveActivityWidget widget;
    for (const auto& state : states) {
      out << widget.lockScreen(state, env.colorScheme).render(Clock::now());
      out << widget.dynamicIsland(state).render(Clock::now());
    }
    return 0;
  }
  // Also reached by a known verb with unfitting arguments, such as "widgets" followed by another
  // word or "intent" without an id.
  return usage(err);
}

/*
 * Turns the option words into a widget environment, then gives a desktop window a draw and a click
 * callback. Both callbacks build the entry view afresh through one helper, so a change in the
 * shared data shows at the next drawing. The window's size is taken once, before it runs.
 */
#include "extensions/widget/lib/TickwellWindow.h"

#include <istream>
#include <optional>
#include <ostream>

#include "extensions/widget/lib/RunningWidget.h"
#include "extensions/widget/lib/WidgetDrawing.h"
#include "platform/desktop/WidgetWindow.h"
#include "platform/foundation/Clock.h"

int TickwellWindow::run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                        std::ostream& err) {
  WidgetEnvironment env;
  env.family = WidgetFamily::SystemMedium;
  // A later word overrides an earlier one: "small medium" gives the medium family.
  for (const auto& word : args) {
    if (word == "small")
      env.family = WidgetFamily::SystemSmall;
    else if (word == "medium")
      env.family = WidgetFamily::SystemMedium;
    else if (word == "light")
      env.colorScheme = ColorScheme::Light;
    else if (word == "dark")
      env.colorScheme = ColorScheme::Dark;
    else {
      err << "usage: tickwell --window [small|medium] [light|dark]\n";
      return 2;
    }
  }
  // What the home screen shows now.
  auto current = [env] {
    // The callback fills this local by reference, so getTimeline has to call it before returning.
    std::optional<ActivitiesWidgetEntryView> view;
    RunningWidget().makeProvider().getTimeline([&](const WidgetTimeline& timeline) {
      if (!timeline.entries.empty())
        view.emplace(RunningWidget().entryView(timeline.entries.front(), env));
    });
    if (!view) view.emplace(std::nullopt, env);
    return *view;
  };
  ui::WidgetWindow window;
  window.name = "tickwell";
  window.title = "Tickwell \xE2\x80\x94 " + RunningWidget::displayName();
  window.size = widgetEntrySize(current());
  window.draw = [&](double scale) {
    return drawWidgetEntry(current(), env.colorScheme, Clock::now(), scale);
  };
  window.click = [&](ui::Point at) {
    // The frames come from the drawing's own layout; a click outside them does nothing.
    for (const auto& [button, frame] : widgetEntryButtons(current())) {
      if (!frame.contains(at)) continue;
      // An empty link means the intent ran here; otherwise the link is only printed.
      const std::string link = button.tap();
      out << (link.empty() ? "(" + button.operation + ")\n" : "(opens " + link + ")\n");
      out.flush();
      return;
    }
  };
  return window.run(in);
}

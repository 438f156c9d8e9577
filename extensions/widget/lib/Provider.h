// The home-screen widget's timeline provider: one entry per timeline, for the running activity
// that started earliest and whose type is still listed, or the no-activity entry. Every timeline
// request opens the shared database afresh (a widget set up before the application first ran
// sees the data once it exists). The gallery gets the sample entry. Each call completes before
// it returns, on the caller's thread.
#pragma once
#include <functional>
#include <vector>

#include "bridge/WidgetManager.h"
#include "extensions/widget/lib/WidgetContent.h"

struct WidgetTimeline {
  enum class ReloadPolicy { AtEnd };
  std::vector<WidgetContent> entries;
  ReloadPolicy policy = ReloadPolicy::AtEnd;
};

class Provider {
 public:
  Provider();

  WidgetContent placeholder() const { return WidgetContent::sample(); }
  void getSnapshot(const std::function<void(const WidgetContent&)>& completion) const;
  void getTimeline(const std::function<void(const WidgetTimeline&)>& completion);

  // The entry a timeline request makes now.
  WidgetContent currentEntry();

  // The manager of the latest request.
  Ref<WidgetManager> activityManager;
};

#include "extensions/widget/lib/WidgetButton.h"

#include "bridge/StopActivityLiveIntent.h"
#include "extensions/widget/lib/StopActivityIntent.h"

std::string WidgetButton::deepLink(const std::string& widgetType, const std::string& operation,
                                   const std::string& activityId) {
  // GUIDs are hexadecimal digits and hyphens, so the text needs no escaping.
  return "zentrel:///widget?type=" + widgetType + "&action=" + operation +
         "&activity=" + activityId;
}

std::string WidgetButton::tap() const {
  switch (intent) {
    case Intent::StopActivity:
      StopActivityIntent(activityId, operation).perform();
      return "";
    case Intent::StopActivityLive:
      StopActivityLiveIntent(activityId, operation).perform();
      return "";
    case Intent::None:
      break;
  }
  return link;
}

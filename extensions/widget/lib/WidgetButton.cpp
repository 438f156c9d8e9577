#include "extensions/widget/lib/WidgetButton.h"

#include "bridge/StopActivityLiveIntent.h"
#include "extensions/widget/lib/StopActivityIntent.h"
#include "platform/intents/AppIntentCall.h"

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
    case Intent::StopActivityLive: {
      // The system performs it in the application's process as an asynchronous call: a wait for
      // data another program holds never holds the lock screen.
      StopActivityLiveIntent intent(activityId, operation);
      AppIntentCall::start([intent]() mutable { intent.perform(); });
      return "";
    }
    case Intent::None:
      break;
  }
  return link;
}

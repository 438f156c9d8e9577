/*
 * Builds the sample text in two steps: the formatted current time goes into the time pattern, and
 * the result becomes one of the four named values that fill the template.
 */
#include "Classes/UI/More/About/TwitterTemplatePreview.h"

#include "Classes/Service/FormatterService.h"
#include "Classes/Service/Utils.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Localization.h"

std::string TwitterTemplatePreview::fill(const std::string& templ, const std::string& timePattern) {
  std::string time = timePattern;
  const std::string formatted = FormatterService::sharedInstance().formatTime(Clock::now());
  // Only the first %@ is replaced; a pattern without one is used as it stands.
  if (auto at = time.find("%@"); at != std::string::npos) time.replace(at, 2, formatted);
  return Utils::stringFromTemplate(templ, {{"time", time},
                                           {"activity", LocalizedString("Read")},
                                           {"duration", FormatterService::formatDuration(5400, 1)},
                                           {"comment", LocalizedString("War And Peace")}});
}

/*
 * Builds two fixed entries, each reading the clock once so that its date and start are the same
 * instant.
 */
#include "extensions/widget/lib/WidgetContent.h"

#include "platform/foundation/Clock.h"
#include "platform/uikit/ImageNamed.h"

WidgetContent WidgetContent::sample() {
  const Date now = Clock::now();
  return WidgetContent{"a", now, "Sleep", ui::imageNamed("cat_111@2x.png"), now, 0};
}

WidgetContent WidgetContent::noActivity() {
  const Date now = Clock::now();
  return WidgetContent{"", now, "", ui::imageNamed("cat_1.png"), now, 0};
}

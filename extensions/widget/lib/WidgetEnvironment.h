// What the widget host tells a widget view about where it is drawn. Value type.
#pragma once

enum class WidgetFamily { SystemSmall, SystemMedium };
enum class ColorScheme { Light, Dark };

struct WidgetEnvironment {
  WidgetFamily family = WidgetFamily::SystemSmall;
  ColorScheme colorScheme = ColorScheme::Light;
};

// What the Today widget's host offers the widget: opening a URL in the containing application
// and the largest display mode the widget asks for. Each opened URL is recorded in order (the
// command-line host prints them, tests read them). Main thread only.
#pragma once
#include <string>
#include <vector>

enum class WidgetDisplayMode { Compact, Expanded };

class WidgetExtensionContext {
 public:
  void openURL(const std::string& url) { openedURLs_.push_back(url); }
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }

  WidgetDisplayMode widgetLargestAvailableDisplayMode = WidgetDisplayMode::Compact;

 private:
  std::vector<std::string> openedURLs_;
};

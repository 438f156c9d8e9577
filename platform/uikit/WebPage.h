// What the person sees after the application opens an outside address: a browser (or, for
// telephone links, the system's own app; mail links open the mail sheet) in front of the
// application, with the address. No
// page ships with the application and there is no network, so the address is all there is to
// read. The person closes it to come back. Main thread only.
#pragma once
#include <optional>
#include <string>

namespace ui {

class WebPage {
 public:
  static void show(const std::string& url);
  static std::optional<std::string> onShow();
  static bool close();
};

}  // namespace ui

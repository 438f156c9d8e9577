// The system's options menu for a file ("open in", share, copy) as a local recorder: a screen
// makes one for a file path and presents its options menu; each presentation is kept with the
// path for the tests and the shell. Nothing leaves the process. Forgotten on a SharedInstances
// reset. Main thread.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"

class DocumentInteractionController
    : public std::enable_shared_from_this<DocumentInteractionController> {
 public:
  static Ref<DocumentInteractionController> interactionControllerWithPath(const std::string& path);

  const std::string& path() const { return path_; }
  bool isMenuVisible() const { return menuVisible_; }
  // Shows the options menu; answers YES as the platform does when it has options for the file.
  bool presentOptionsMenu(bool animated);
  void dismissMenu();
  // The controller whose menu is on show, if any (the shell shows it and closes it).
  static Ref<DocumentInteractionController> menuOnShow();

  // Paths whose options menu was presented, oldest first.
  static std::vector<std::string> presentedPaths();

  explicit DocumentInteractionController(std::string path) : path_(std::move(path)) {}

 private:
  std::string path_;
  bool menuVisible_ = false;
};

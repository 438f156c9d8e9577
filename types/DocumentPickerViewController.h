// The system's document picker as the icon import uses it: the document types it offers, the
// mode, and the person's choice of one file (pick), which closes the picker and hands the file's
// path to the delegate; cancel closes it without a file. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/uikit/ViewController.h"

class DocumentPickerViewController : public ui::ViewController {
 public:
  enum class Mode { Import, Open };

  DocumentPickerViewController(std::vector<std::string> documentTypes, Mode mode)
      : documentTypes(std::move(documentTypes)), mode(mode) {}
  std::string kind() const override { return "DocumentPickerViewController"; }

  std::vector<std::string> documentTypes;
  Mode mode;
  std::function<void(const std::string& path)> didPickDocumentAtURL;

  // The person chooses a file.
  void pick(const std::string& path) {
    auto handler = didPickDocumentAtURL;
    dismissViewControllerAnimated(true);
    if (handler) handler(path);
  }
  void cancel() { dismissViewControllerAnimated(true); }
};

// The system's document picker: a screen listing one folder's files of the offered document
// types ("public.png", "public.image", ...) and its sub-folders, with Cancel. The person opens a
// folder, goes up, or chooses a file by tapping its row (pick), which closes the picker and hands
// the file's path to the delegate; Cancel (or a drag down, as a sheet) closes it without a file.
// It draws its title between its bar's buttons and the folder on show at the list's head. It
// starts in the home's Documents folder; showFolder() is the person browsing elsewhere. In the
// export mode it saves a file instead: it lists the folders and, faded, the files there, and its
// Save puts a copy of the file into the folder on show (under a name no file there has yet),
// closes the picker and hands the copy's path to the delegate; a copy that fails leaves the
// picker open under an alert saying why. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/uikit/TableView.h"
#include "platform/uikit/TableViewDataSource.h"
#include "platform/uikit/TableViewDelegate.h"
#include "platform/uikit/ViewController.h"

namespace ui {

class DocumentPickerViewController : public ViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate {
 public:
  enum class Mode { Import, Open, Export };

  DocumentPickerViewController(std::vector<std::string> documentTypes, Mode mode);
  // The picker that saves a copy of the file at `path` (the export mode).
  explicit DocumentPickerViewController(std::string exportedPath);
  ~DocumentPickerViewController() override;
  std::string kind() const override { return "DocumentPickerViewController"; }

  std::vector<std::string> documentTypes;
  Mode mode;
  std::function<void(const std::string& path)> didPickDocumentAtURL;
  std::function<void()> wasCancelled;

  // The folder on show (absolute).
  const std::string& folder() const { return folder_; }
  // Browses to a folder: absolute, "~/..." from the user's home, or relative to the folder on
  // show; false (nothing changes) when it is not a readable folder.
  bool showFolder(const std::string& path);
  // Whether a file of this name is offered by the types.
  bool offers(const std::string& fileName) const;

  // The person chooses a file.
  void pick(const std::string& path);
  void cancel();
  // Export mode: the person saves the file into the folder on show; false (the picker stays,
  // saying why in an alert) when it cannot be written there.
  bool save();
  // Export mode: the file saved.
  const std::string& exportedPath() const { return exported_; }

  void viewDidLoad() override;
  void dismissByDrag() override;
  int numberOfRowsInSection(TableView&, int) override;
  Ref<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) override;
  std::optional<std::string> titleForHeaderInSection(TableView&, int) override;
  Ref<View> viewForHeaderInSection(TableView&, int) override;
  void didSelectRowAtIndexPath(TableView&, IndexPath) override;

 private:
  struct Entry {
    std::string name;
    bool folder = false;
  };
  void reload();
  std::string folder_;
  std::string exported_;
  std::vector<Entry> entries_;
  Ref<TableView> table_;
};

}  // namespace ui

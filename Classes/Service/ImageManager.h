// The icons of activity types and the cached backgrounds of grouped cells.
//
// Icon names (a type's `imageGuid`): "cat_<n>" names one of the application's icons, a GUID
// followed by ".png" names the user's own icon (two files in the app group's "custom_images":
// "<GUID>.png" and "<GUID>@2x.png", shared with the extensions), and any other plain file name
// one listed by an icon pack (files in a folder below Documents/"icon_packs"). Names come from
// outside too (sync, backups, the watch), so a name that is none of these (a path, a "..", a
// backslash) is never joined to a folder: it shows the question-mark icon and is never deleted.
//
// Icons are tinted with the theme's icon colour and cached by name, and tinted again with a
// type's colour and cached by type until the type changes ("CategoryUpdatedNotification") or a
// custom icon is deleted.
//
// Threads: the main thread, except watchImageForType, which the watch session calls on its own
// queue; it reads resources and custom files only and shares nothing with the main thread but the
// custom icon folder, which is worked out once under a lock.
#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Model/LogCategory.h"
#include "Classes/Service/IconPack.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Ref.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

// The kind of an icon name.
enum class IconsType : int { Application = 0, Custom = 1, Pack = 2 };

class ImageManager {
 public:
  static constexpr const char* kCustomImagesFolder = "custom_images";
  static constexpr const char* kIconPacksFolder = "icon_packs";
  static constexpr const char* kIconPacksResource = "IconPacks.plist";
  static constexpr long kErrorCode = 501;
  // Names up to this length are looked up among the application's resources first.
  static constexpr std::size_t kResourceNameLength = 20;

  static ImageManager& sharedInstance();
  ~ImageManager();
  ImageManager(const ImageManager&) = delete;
  ImageManager& operator=(const ImageManager&) = delete;

  // Whether an icon name may be used at all: "cat_<n>", a GUID with or without ".png", or a plain
  // file name (no "/", no "\", no "..").
  static bool isValidIconName(const std::string& name);
  // Whether a name (with every ".png" removed) is a GUID: the only names of custom icon files.
  static bool isCustomIconGuid(const std::string& name);

  // "cat_1" ... "cat_228".
  const std::vector<std::string>& applicationIcons() const { return applicationIcons_; }
  // The custom icon file names, newest first (retina files left out); empty when unreadable.
  std::vector<std::string> customIcons();
  // The icon packs of the resources, sorted by name; read once until clearCache.
  const std::vector<IconPack>& iconPacks();
  std::optional<IconPack> iconPackById(const std::string& appleId);
  // The folders below Documents/"icon_packs" (not those named like "macos"); read once until
  // clearCache.
  const std::vector<std::string>& pathsForPacks();
  // The custom icon folder in the app group; worked out once, taking over the legacy folder in
  // Documents when the new one does not exist yet. Any thread.
  std::string customImagesPath();
  // The folder joined with the name; "" for a name that is not a valid icon name. Any thread.
  std::string pathForCustomImageGuid(const std::string& name);

  // Writes a new custom icon (both files, or neither). The new name is not returned: it is the
  // first entry of customIcons().
  bool saveImage(const Ref<ui::Image>& image, const Ref<ui::Image>& retina, Error* error);
  // Removes both files of a custom icon (name with or without ".png"); tries both and reports
  // the first failure. Names that are not GUIDs are refused and nothing is removed. The icon's
  // cached pictures go too, and "CategoryUpdatedNotification" (no userInfo) has every screen
  // draw its types again: a type using the icon shows the question mark.
  bool deleteImageByGuid(const std::string& name, Error* error);

  // The icon tinted with the theme's icon colour; empty when not found (logged).
  Ref<ui::Image> imageForGuid(const std::optional<std::string>& name);
  Ref<ui::Image> imageForGuid(const std::optional<std::string>& name, const ui::Color& color);
  // The type's icon tinted with its colour; never empty for a type (the question mark when
  // its icon is missing or its name is refused).
  Ref<ui::Image> imageForCategory(const Ref<LogCategory>& type);
  // The type's icon for the watch (at most 60 points wide). Any thread.
  Ref<ui::Image> watchImageForType(const Ref<LogCategory>& type);
  static Ref<ui::Image> imageWithImage(const Ref<ui::Image>& image, float width);
  IconsType iconTypeForGuid(const std::optional<std::string>& name);

  // A stretchable background, drawn once per distinct set of parameters.
  Ref<ui::Image> cellBackgroundImageWithFrame(const ui::Rect& frame, int position, bool borders,
                                              double cornerRadius, const ui::EdgeInsets& insets,
                                              bool selected, const ui::Color& fromColor,
                                              const ui::Color& toColor);
  Ref<ui::Image> cellBackgroundImageWithFrame(const ui::Rect& frame, int position, bool borders,
                                              double cornerRadius, bool selected,
                                              const ui::Color& fromColor, const ui::Color& toColor);
  std::size_t cellBackgroundCacheCount() const { return cellBkgndImageCache_.size(); }

  // Drops the type icons and forgets the icon packs and their folders.
  void clearCache();
  // Drops the icons cached by name.
  void clearCommonCache();

 private:
  ImageManager();
  void reset();
  void observeCategoryUpdates();
  std::optional<ui::Color> iconColor() const;
  Ref<ui::Image> questionMark(uint64_t rgb);
  Ref<ui::Image> cachedCellBackground(const std::string& key, const ui::Rect& frame, int position,
                                      bool borders, double cornerRadius,
                                      const std::optional<ui::EdgeInsets>& insets, bool selected,
                                      const ui::Color& fromColor, const ui::Color& toColor);

  std::vector<std::string> applicationIcons_;
  // A type's tinted icon with the icon name and colour it was drawn for.
  struct TypeIcon {
    std::optional<std::string> name;
    uint64_t color = 0;
    Ref<ui::Image> image;
  };
  std::map<std::string, TypeIcon> categoryImageCache_;
  std::map<std::string, Ref<ui::Image>> cellBkgndImageCache_;
  std::map<std::string, Ref<ui::Image>> commonImageCache_;
  std::optional<std::vector<IconPack>> iconPacks_;
  std::optional<std::vector<std::string>> iconPacksPaths_;

  std::mutex pathMutex_;
  std::optional<std::string> customImagesPath_;

  bool observing_ = false;
};

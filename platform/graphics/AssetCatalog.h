// The application's image resources. Names come from the manifests "assets.txt" (sizes, styles
// and colours) and "glyphs.txt" (glyphs of the icon font) in the resource folder's "Images"
// directory; each is drawn when first shown (or read from a PNG file of that name in the same
// folder, which takes precedence); a style the manifest gives no colours is drawn as a
// placeholder shape. An unknown name gives nothing. Images are kept per name and scale for the
// process. With ZENTREL_IMAGE_REQUESTS naming a file, every name asked for is appended to it once
// with its artwork() answer.
// The resource folder is Home::resources() unless a caller points the catalog elsewhere.
// Thread-safe.
#pragma once
#include <string>
#include <vector>

#include "platform/foundation/Ref.h"
#include "platform/graphics/Image.h"

namespace ui {

class AssetCatalog {
 public:
  static AssetCatalog& sharedInstance();

  // Overrides where resources are found ("" returns to the default search).
  void setResourceDirectory(const std::string& path);
  std::string resourceDirectory();

  // The image for a name ("x", "x.png", "x@2x" or "x@2x.png"); a name with "@2x" is scale 2,
  // otherwise `scale`. Empty for a name the catalogue does not know.
  Ref<Image> imageNamed(const std::string& name, double scale);
  bool contains(const std::string& name);
  // What a name is drawn as: "png", "glyph" (of the icon font), "drawn" (from the manifest's
  // colours), "placeholder" or "missing".
  std::string artwork(const std::string& name);
  // The name a catalogue image was handed out under ("x", without scale or type); empty for an
  // image made any other way (a tinted or drawn copy). Lets a screen reader or the shell name a
  // picture.
  std::string nameOf(const Image& image);
  std::vector<std::string> names();

  // A file path holding the resource "name.type" (for callers that read resource files):
  // a checked-in file, or the placeholder written once to a folder under the temporary
  // directory. "" when the name is unknown or the type is not "png".
  std::string pathForResource(const std::string& name, const std::string& type);

  // Expands the brace patterns of the manifest: "a{1..3}" and "b{x,y,}".
  static std::vector<std::string> expandPattern(const std::string& pattern);

 private:
  AssetCatalog() = default;
  struct State;
  State& state();
};

}  // namespace ui

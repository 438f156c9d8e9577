#include "tests/support/IconPicture.h"

#include <filesystem>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

bool writeIconPicture(const std::string& folder, const std::string& name) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  ui::Canvas canvas(ui::Size{200, 100}, 1);
  canvas.setFillColor(ui::Color::colorWithRed(1, 0, 0));
  canvas.fillRect(ui::Rect(0, 0, 100, 100));
  return canvas.makeImage()->writePNG(folder + "/" + name);
}

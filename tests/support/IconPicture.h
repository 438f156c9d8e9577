// A picture to import as a user's icon: 200 x 100 pixels, its left half red and its right half
// clear, as an icon needs transparency.
#pragma once
#include <string>

// Writes it as the PNG file `<folder>/<name>`, making the folder; false when it cannot be written.
bool writeIconPicture(const std::string& folder, const std::string& name = "a.png");

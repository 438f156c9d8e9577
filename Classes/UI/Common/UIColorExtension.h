// Colours as the integers every stored colour uses (0xRRGGBB, and 0xRRGGBBAA), their hexadecimal
// names, components and brightness variants. No state; any thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/Color.h"

// An opaque colour from 0xRRGGBB. Bits above the 24 colour bits are ignored: values come from the
// database, backups, sync and the watch, and a stray high bit must not spill into red.
ui::Color colorWithRGB(uint64_t rgb);
// A colour from 0xRRGGBBAA.
ui::Color colorWithRGBA(uint32_t rgba);
// 0xRRGGBB as one pixel of the colour reads in an 8-bit bitmap with premultiplied alpha, so a
// translucent colour gives darker components.
uint32_t getRGB(const ui::Color& color);
// 0xRRGGBBAA read the same way.
uint32_t getRGBA(const ui::Color& color);
// Red, green and blue of that pixel in 0..1.
void getRGBComponents(const ui::Color& color, double out[3]);
// "RRGGBB" from the colour's own components (a grey's level for all three), clamped to 0..1 and
// truncated.
std::string hexString(const ui::Color& color);
double redValue(const ui::Color& color);
double greenValue(const ui::Color& color);
double blueValue(const ui::Color& color);
// Each component blended as self x alpha + other x (1 - alpha); opaque. Nothing for a colour
// without an RGB form.
std::optional<ui::Color> colorIntersectingWithColor(const ui::Color& self, const ui::Color& other);
// A colour that stands out on this one: brightness 0.9 below 0.4, 0.3 above 0.9, else 0.3 x the
// brightness. Nothing for a colour without an HSB form.
std::optional<ui::Color> lighterOrDarkerColor(const ui::Color& color);
// Brightness x 0.9. Nothing for a colour without an HSB form.
std::optional<ui::Color> lessSaturated(const ui::Color& color);

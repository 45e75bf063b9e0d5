#pragma once

#include <string>

#include "model/world.h"

namespace zeph {

// Clears the field and runs the full redraw outside a run onto an image of the field, then
// writes it as PNG at `path`, pixel for pixel, replacing the file whole as a level save does (a
// failed write leaves the old file as it was). Needs a QGuiApplication. False when the file
// cannot be written.
bool RenderLevelPng(const World& world, const std::string& path);

}  // namespace zeph

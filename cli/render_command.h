#pragma once

#include <ostream>
#include <span>
#include <string>

#include "course/run_command.h"
#include "model/world.h"
#include "render/field_views.h"

namespace zeph {

// Clears the field and runs the full redraw outside a run onto an image of the field, then
// writes it as PNG at `path`, pixel for pixel, replacing the file whole as a level save does (a
// failed write leaves the old file as it was), with `views` drawn over it in their order. Needs a
// QGuiApplication. False when the file cannot be written.
bool RenderLevelPng(const World& world, const std::string& path,
                    std::span<const FieldView> views = {});

// Plays the run of `options` as the window does (PlayRun onto an image of the field) and writes
// the picture right before the first end box as PNG at `path` in the same way (the field as it
// stands after max_ticks when the run has no outcome). Writes the end messages as `run` does,
// then "end X Y": the live position at the end, in shortest round-trip form. `views` are drawn
// over the picture in their order. Needs a QGuiApplication. False when the file cannot be written.
bool RenderRunPng(World& world, const RunOptions& options, const std::string& path,
                  std::ostream& out, std::span<const FieldView> views = {});

}  // namespace zeph

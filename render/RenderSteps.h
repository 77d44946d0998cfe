#pragma once
// The steps of a run that the picture, the worksheet and the check share: the list and the settings
// read, a failure placed, the picture drawn and written.

#include "check/ComparisonDrawing.h"
#include "plot/CoordinateList.h"
#include "plot/GridSettings.h"
#include "render/BatchRender.h"
#include "render/RenderOptions.h"
#include "store/FileSystem.h"
#include "text/Failure.h"

#include <string>
#include <vector>

namespace skribel {

// The list at path ("-": the standard input), decoded and parsed as the window's start decodes and
// parses koord.txt, but a file that is missing fails.
CoordinateList readList(const std::string& path, const FileSystem& disk);
// The same list as the box's bytes (plot/ListBytes.h), before the parse.
std::string readListBytes(const std::string& path, const FileSystem& disk);

// The settings file at path as the window restores it; its failures are recorded, the defaults stand in.
GridSettings readSettings(const std::string& path, const FileSystem& disk, std::vector<RenderFailure>& failures);

// A failure of a line of the list (of the list at listPath, when given) is that line's; any other is
// `otherwise`.
RenderFailure renderFailureOf(const Failure& failure, RenderFailure::Origin otherwise, std::string listPath = {});

// The picture of the list in outputFormat(options), with the comparison over it when one is given; a
// failure of the drawing is recorded and the picture as far as it got returned.
std::string pictureOf(const GridSettings& grid, const CoordinateList& list, const RenderOptions& options,
                      std::vector<RenderFailure>& failures, const ComparisonAt& comparison = nullptr);

// The picture's bytes into path ("-": the standard output), replacing the file only once they are all
// written; throws a Failure that names the file.
void writePicture(const std::string& path, const std::string& bytes, const FileSystem& disk);

} // namespace skribel

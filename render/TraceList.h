#pragma once
// skribel-render --trace: a picture file in, the coordinate list that draws its dark shapes out.

#include "render/BatchRender.h"
#include "render/RenderOptions.h"
#include "store/FileSystem.h"

namespace skribel {

// Reads the picture at options.listPath, traces it as options.traceFit, figure and threshold ask,
// and writes the list with decimalSeparator to options.outputPath as the window writes koord.txt
// (windows-1251, CR LF), or to the standard output for "-". A picture that is missing, cannot be read
// or decoded, has no figure pixel, a figure taller than GridFit::kTallest units at the width, or only
// shapes smaller than a square of the nodes is a failure, and nothing is written; a failure to write
// leaves the output as it was.
RenderOutcome traceIntoList(const RenderOptions& options, char16_t decimalSeparator,
                            const FileSystem& disk = FileSystem::real());

} // namespace skribel

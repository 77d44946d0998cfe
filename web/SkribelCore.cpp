// The page's entry points into the core, called by its worker (web/src/worker.js) and by nothing
// else. The module keeps what the window keeps: the parsed list, the grid's texts, the list's scaled
// values for the redraws and the plane of the last drawing. Texts cross as UTF-16 units in the
// module's memory; a result stays valid until the next call that makes one of its kind.

#include "plot/GridSettings.h"
#include "plot/ListScale.h"
#include "plot/NumberText.h"
#include "plot/Picture.h"
#include "plot/PlanePoint.h"
#include "plot/RasterCanvas.h"
#include "plot/SvgPicture.h"
#include "store/CoordinateListFile.h"
#include "store/StoredGridSettings.h"
#include "text/Failure.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace skribel;

// Where the worker puts settings.ini's bytes from the browser's storage, and takes them back.
constexpr char kSettingsPath[] = "/settings.ini";

// The failure of a drawing as the page shows it: its box's text, and the list line it belongs to.
struct DrawnFailure {
    std::u16string text;
    std::int32_t line = -1; // -1: a grid setting's
};

struct PageCore {
    CoordinateList list;
    ListScale scale;
    GridSettings grid;
    std::optional<PlaneValues> plane;  // of the last drawing; nothing when its grid failed
    std::vector<std::uint32_t> pixels; // the last picture, as a canvas's RGBA bytes
    std::int32_t pictureWidth = 0, pictureHeight = 0;
    std::optional<DrawnFailure> failure;      // of the last drawing
    std::optional<KeptGridSettings> settings; // from skribel_restore_settings on
    std::u16string text;                      // the last text handed out
    std::string bytes;                        // the last bytes handed out
};

PageCore& core() {
    static PageCore kept;
    return kept;
}

std::u16string_view unitsAt(const char16_t* units, std::size_t length) { return {units, length}; }

const char16_t* handOut(std::u16string text) {
    core().text = std::move(text);
    return core().text.data();
}

const std::uint8_t* handOutBytes(std::string bytes) {
    core().bytes = std::move(bytes);
    return reinterpret_cast<const std::uint8_t*>(core().bytes.data());
}

// The worker's copy of a list line, which the list asks for when an edit uncovers a failing line
// that the edit did not add. Module.listLine(index) gives the line; it comes back in malloc'd memory
// whose first four bytes hold its length.
EM_JS(char16_t*, fetchListLine, (double index), {
    const line = Module.listLine(index);
    const at = _malloc(4 + 2 * line.length);
    HEAPU32[at >> 2] = line.length;
    for (let i = 0; i < line.length; ++i) HEAPU16[(at + 4 >> 1) + i] = line.charCodeAt(i);
    return at + 4;
});

std::u16string listLine(std::size_t index) {
    char16_t* units = fetchListLine(static_cast<double>(index));
    const std::uint32_t length = *reinterpret_cast<const std::uint32_t*>(reinterpret_cast<char*>(units) - 4);
    std::u16string line(units, length);
    std::free(reinterpret_cast<char*>(units) - 4);
    return line;
}

} // namespace

extern "C" {

// The decimal separator of the user's language; the list set after it is parsed with it.
EMSCRIPTEN_KEEPALIVE void skribel_set_separator(char16_t separator) { DecimalSeparator = separator; }

// The whole list box's text, lines separated by '\n'.
EMSCRIPTEN_KEEPALIVE void skribel_set_list(const char16_t* units, std::size_t length) {
    core().list = CoordinateList(unitsAt(units, length));
}

// An edit of the list box: its lines [first, first + removed) have become the addedCount lines of
// `added`, each ended by '\n'.
EMSCRIPTEN_KEEPALIVE void skribel_replace_lines(std::size_t first, std::size_t removed, const char16_t* added,
                                                std::size_t length, std::size_t addedCount) {
    std::vector<std::u16string> lines;
    lines.reserve(addedCount);
    std::u16string_view rest = unitsAt(added, length);
    while (!rest.empty()) {
        const std::size_t end = rest.find(u'\n');
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
    }
    core().list.replaceLines(first, removed, lines, listLine);
}

EMSCRIPTEN_KEEPALIVE std::size_t skribel_line_count() { return core().list.lineCount(); }

// leCX, leCY, leP1 (field 0, 1, 2) and CheckBoxCnt as they are now.
EMSCRIPTEN_KEEPALIVE void skribel_set_field(int field, const char16_t* units, std::size_t length) {
    GridSettings& grid = core().grid;
    (field == 0 ? grid.centreX : field == 1 ? grid.centreY : grid.scale) = std::u16string(unitsAt(units, length));
}
EMSCRIPTEN_KEEPALIVE void skribel_set_auto_centre(int checked) { core().grid.autoCentre = checked != 0; }

// Draws Draw's picture for a drawing area of width x height pixels at the device ratio, as RGBA bytes
// of deviceLength(width) x deviceLength(height) pixels. A failure leaves what was drawn before it;
// skribel_failure_text then gives its box's text.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* skribel_draw(std::int32_t width, std::int32_t height, double ratio) {
    PageCore& page = core();
    page.pictureWidth = static_cast<std::int32_t>(deviceLength(width, ratio));
    page.pictureHeight = static_cast<std::int32_t>(deviceLength(height, ratio));
    page.pixels.assign(static_cast<std::size_t>(page.pictureWidth) * static_cast<std::size_t>(page.pictureHeight),
                       pixelValue(white));
    RasterCanvas canvas(page.pixels.data(), page.pictureWidth, page.pictureHeight, page.pictureWidth, ratio);
    page.failure.reset();
    try {
        drawPicture(planeSettingsForArea(page.grid, width, height), page.list, canvas, &page.plane, &page.scale);
    } catch (const Failure& failure) {
        const std::optional<std::size_t> line = failure.listLine();
        page.failure = DrawnFailure{withFullStop(failure.message()), line ? static_cast<std::int32_t>(*line) : -1};
    }
    // 0xFFRRGGBB as the bytes R, G, B, A of a canvas's image data.
    for (std::uint32_t& pixel : page.pixels)
        pixel = 0xFF000000u | (pixel & 0xFFu) << 16 | (pixel & 0xFF00u) | (pixel >> 16 & 0xFFu);
    return reinterpret_cast<const std::uint8_t*>(page.pixels.data());
}
EMSCRIPTEN_KEEPALIVE std::int32_t skribel_picture_width() { return core().pictureWidth; }
EMSCRIPTEN_KEEPALIVE std::int32_t skribel_picture_height() { return core().pictureHeight; }

// Whether the last drawing failed; then its text and its line (-1 for a grid setting).
EMSCRIPTEN_KEEPALIVE int skribel_failed() { return core().failure ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char16_t* skribel_failure_text() {
    return handOut(core().failure ? core().failure->text : u"");
}
EMSCRIPTEN_KEEPALIVE std::int32_t skribel_failure_line() { return core().failure ? core().failure->line : -1; }

// The point under device pixel (x, y) of the last drawing, made at `ratio`: as the status bar shows it
// (asLine 0) or as a line of the list (asLine 1); null when there is none (no plane, a scale of 0).
EMSCRIPTEN_KEEPALIVE const char16_t* skribel_point_at(std::int32_t x, std::int32_t y, double ratio, int asLine) {
    if (!core().plane) return nullptr;
    const std::optional<PlanePoint> point =
        planePointAt(*core().plane, static_cast<std::int32_t>(pixelOfDevice(x, ratio)),
                     static_cast<std::int32_t>(pixelOfDevice(y, ratio)));
    if (!point) return nullptr;
    return handOut(asLine ? listLineOf(*point, DecimalSeparator) : pointerText(*point, DecimalSeparator));
}

// The picture as SVG, UTF-8; skribel_bytes_length gives its length.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* skribel_svg(std::int32_t width, std::int32_t height, double ratio) {
    PageCore& page = core();
    const auto draw = [&](Canvas& canvas) {
        try {
            drawPicture(planeSettingsForArea(page.grid, width, height), page.list, canvas);
        } catch (const Failure&) {
            // As in a PNG, the picture as far as it got.
        }
    };
    return handOutBytes(svgDocumentOf(width, height, draw, ratio));
}

// A koord.txt file's bytes as the list box's text, read as the window reads it.
EMSCRIPTEN_KEEPALIVE const char16_t* skribel_decode_list_file(const char* bytes, std::size_t length) {
    return handOut(decodeCoordinateList(std::string_view(bytes, length)));
}
// The list box's text as the bytes the window writes into koord.txt.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* skribel_encode_list_file(const char16_t* units, std::size_t length) {
    return handOutBytes(encodeCoordinateList(unitsAt(units, length)));
}

// Restores the grid from /settings.ini (put there by the worker) as the window's show restores it;
// the restored fields come out as one text, leCX, leCY, leP1 and "1" or "0" for the box, each ended by
// '\n', then the message of a failure the window would show.
EMSCRIPTEN_KEEPALIVE const char16_t* skribel_restore_settings() {
    PageCore& page = core();
    page.settings.emplace(kSettingsPath);
    const RestoredGridSettings restored = page.settings->restore();
    page.grid = restored.settings;
    return handOut(page.grid.centreX + u'\n' + page.grid.centreY + u'\n' + page.grid.scale + u'\n' +
                   (page.grid.autoCentre ? u"1\n" : u"0\n") +
                   (restored.failure ? withFullStop(*restored.failure) : u""));
}
// Saves the grid into /settings.ini as the window's close saves it; the message of a failure, or "".
EMSCRIPTEN_KEEPALIVE const char16_t* skribel_save_settings() {
    PageCore& page = core();
    if (!page.settings) return handOut(u"");
    const std::optional<std::u16string> failure = page.settings->save(page.grid);
    return handOut(failure ? withFullStop(*failure) : u"");
}

// The length of the last text or bytes handed out.
EMSCRIPTEN_KEEPALIVE std::size_t skribel_text_length() { return core().text.size(); }
EMSCRIPTEN_KEEPALIVE std::size_t skribel_bytes_length() { return core().bytes.size(); }

} // extern "C"

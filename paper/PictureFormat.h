#pragma once
// The kinds of picture file, and the kind that a file's name asks for.

#include <optional>
#include <string_view>

namespace skribel {

enum class PictureFormat { Png, Svg, Pdf };

// The format that the name's extension gives (".png", ".svg", ".pdf" in any letter case); none for
// any other name.
constexpr std::optional<PictureFormat> pictureFormatOfName(std::string_view name) {
    const auto endsWith = [name](std::string_view suffix) {
        if (name.size() < suffix.size()) return false;
        for (std::size_t i = 0; i < suffix.size(); ++i) {
            char c = name[name.size() - suffix.size() + i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != suffix[i]) return false;
        }
        return true;
    };
    if (endsWith(".png")) return PictureFormat::Png;
    if (endsWith(".svg")) return PictureFormat::Svg;
    if (endsWith(".pdf")) return PictureFormat::Pdf;
    return std::nullopt;
}

} // namespace skribel

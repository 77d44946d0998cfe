#include "plot/ListBytes.h"

#include "text/Utf8.h"
#include "text/Windows1251.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

namespace skribel {

namespace {

// Decodes one sequence (or one stray byte) at the start of bytes onto out; returns the bytes used.
std::size_t appendOne(std::string_view bytes, std::u16string& out) {
    char32_t c;
    const std::size_t length = utf8SequenceLength(bytes, c, true);
    if (length == 0) {
        out += windows1251ToUnicode(static_cast<unsigned char>(bytes[0]));
        return 1;
    }
    appendUtf16(out, c);
    return length;
}

// Every unit in generalised UTF-8; '\n' as CR LF when lineFeedAsCrLf, else as it stands.
std::string boxBytesOfUnits(std::u16string_view text, bool lineFeedAsCrLf) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == u'\n' && lineFeedAsCrLf) {
            out += "\r\n";
            continue;
        }
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        appendUtf8(out, c); // a lone surrogate as the 3-byte form of its code
    }
    return out;
}

} // namespace

std::string listBytesOf(std::u16string_view listText) {
    assert(listText.find(u'\r') == std::u16string_view::npos);
    return boxBytesOfUnits(listText, true);
}

std::string generalisedUtf8Of(std::u16string_view units) { return boxBytesOfUnits(units, false); }

void appendListLineText(std::string_view lineBytes, std::u16string& out, std::size_t limit) {
    const std::size_t end = out.size() + limit;
    std::size_t i = 0;
    while (i < lineBytes.size() && out.size() < end) {
        // A run of ASCII bytes, a unit each, is widened at once.
        const std::size_t runEnd = std::min(lineBytes.size(), i + (end - out.size()));
        std::size_t run = i;
        while (run < runEnd && static_cast<unsigned char>(lineBytes[run]) < 0x80) ++run;
        if (run > i) {
            out.append(lineBytes.begin() + static_cast<std::ptrdiff_t>(i),
                       lineBytes.begin() + static_cast<std::ptrdiff_t>(run));
            i = run;
        } else {
            i += appendOne(lineBytes.substr(i), out);
        }
    }
}

std::function<std::u16string(std::size_t line)> listLineTextOf(std::string_view listBytes, std::size_t limit) {
    auto starts = std::make_shared<std::vector<std::size_t>>();
    return [listBytes, limit, starts](std::size_t line) {
        if (starts->empty()) {
            starts->push_back(0);
            for (std::size_t i = 0; i < listBytes.size(); ++i) {
                const bool crlf = listBytes[i] == '\r' && i + 1 < listBytes.size() && listBytes[i + 1] == '\n';
                if (listBytes[i] != '\r' && listBytes[i] != '\n') continue;
                i += crlf ? 1 : 0;
                starts->push_back(i + 1);
            }
        }
        if (line >= starts->size()) return std::u16string();
        const std::size_t from = (*starts)[line];
        std::size_t to = from;
        while (to < listBytes.size() && listBytes[to] != '\r' && listBytes[to] != '\n') ++to;
        std::u16string text;
        appendListLineText(listBytes.substr(from, to - from), text, limit);
        if (text.size() > limit) text.resize(limit);
        return text;
    };
}

std::u16string listTextOf(std::string_view listBytes) {
    std::u16string out;
    out.reserve(listBytes.size());
    for (std::size_t i = 0; i < listBytes.size();) {
        const auto b = static_cast<unsigned char>(listBytes[i]);
        if (b == '\r') {
            out += u'\n';
            i += i + 1 < listBytes.size() && listBytes[i + 1] == '\n' ? 2 : 1;
        } else if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
        } else {
            i += appendOne(listBytes.substr(i), out);
        }
    }
    return out;
}

bool holdsListText(std::string_view listBytes, std::u16string_view listText) {
    bool same = true;
    std::size_t at = 0; // where listText's next line starts; past its end once its last line is met
    forEachListLine(listBytes, std::u16string_view::npos, [&](auto line) {
        if (!same) return;
        if (at > listText.size()) {
            same = false; // the bytes have more lines
            return;
        }
        const std::size_t end = std::min(listText.find(u'\n', at), listText.size());
        const std::u16string_view expected = listText.substr(at, end - at);
        same = std::equal(line.begin(), line.end(), expected.begin(), expected.end(),
                          [](auto unit, char16_t want) { return static_cast<char16_t>(unit) == want; });
        at = end + 1;
    });
    return same && at == listText.size() + 1;
}

std::size_t listTextLength(std::string_view listBytes) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < listBytes.size(); ++length) {
        const auto b = static_cast<unsigned char>(listBytes[i]);
        if (b < 0x80) {
            i += b == '\r' && i + 1 < listBytes.size() && listBytes[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        char32_t c;
        const std::size_t sequence = utf8SequenceLength(listBytes.substr(i), c, true);
        if (sequence == 4) ++length; // a pair of surrogates
        i += sequence == 0 ? 1 : sequence;
    }
    return length;
}

namespace {

// Whether the box's bytes are read alike before `position` and from it on, whatever stands around:
// at the start, and after an ASCII byte other than CR (which could join the LF after it).
bool readsApartAt(std::string_view listBytes, std::size_t position) {
    if (position == 0) return true;
    const auto b = static_cast<unsigned char>(listBytes[position - 1]);
    return b < 0x80 && b != '\r';
}

} // namespace

std::ptrdiff_t listTextLengthChange(std::string_view listBytes, std::size_t position, std::size_t removed,
                                    std::string_view inserted) {
    assert(position + removed <= listBytes.size());
    // Only the bytes between the nearest such places around the edit can be read differently.
    std::size_t start = position;
    while (!readsApartAt(listBytes, start)) --start;
    std::size_t end = position + removed;
    while (end < listBytes.size() && (end == position + removed || !readsApartAt(listBytes, end))) ++end;
    std::string after(listBytes.substr(start, position - start));
    after += inserted;
    after += listBytes.substr(position + removed, end - position - removed);
    return static_cast<std::ptrdiff_t>(listTextLength(after)) -
           static_cast<std::ptrdiff_t>(listTextLength(listBytes.substr(start, end - start)));
}

} // namespace skribel

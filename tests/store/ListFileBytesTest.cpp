// A list file's bytes turned straight into the list box's bytes read as the list file's decoding
// reads them.

#include "store/CoordinateListFile.h"

#include "plot/ListBytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace skribel {
namespace {

TEST(ListFileBytes, AListFileBecomesBoxBytesThatReadAsItsDecodedText) {
    std::mt19937 random(26);
    std::vector<std::string> files = {
        "",
        "1;1\r\n3;2",
        "1;1\n\r3;2\r\r\n",
        "\xA0\x98\xFF\xFE",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF"
        "1;1\r\n",
        "\xEF\xBB\xBF\xD0\xAF\xED\xA0\x80\xC3(\xF0\x9F\x98\x80",
        "\xFF\xFE\x00\xD8\r\0\n\0"
        "1\0x",
        "\xFE\xFF\xD8\x3D\xDE\x00\0\r",
    };
    for (const char* mark : {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        for (int i = 0; i < 50; ++i) {
            std::string bytes = mark;
            const std::size_t length = random() % 40;
            for (std::size_t k = 0; k < length; ++k)
                bytes += static_cast<char>(random() % 4 == 0 ? "\r\n;1"[random() % 4] : random());
            files.push_back(bytes);
        }
    }
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::u16string text = decodeCoordinateList(file);
        const std::string memo = listBytesOfFile(file);
        EXPECT_EQ(listTextOf(memo), text);
        EXPECT_EQ(listTextLength(memo), text.size());
        EXPECT_LE(text.size(), memo.size()); // which the capacity check relies on
    }
    // An ASCII file is its own box bytes.
    EXPECT_EQ(listBytesOfFile("1;1\n3;2\r"), "1;1\n3;2\r");
}

} // namespace
} // namespace skribel

// The pixels kuvhost makes itself, checked against their formulas rather than against the
// host library: the blend of a border mask with the border colour, the selection mask that
// fades out to the right, and the texts it shows.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>

#include "host/picture_io.h"
#include "tests/host/kuvhost_run.h"
#include "tests/support/plugin_fixture.h"

namespace fs = std::filesystem;
using kuvtest::Kuvhost;

namespace {

const uint8_t* pixelAt(const kuvhost::Picture& picture, int32_t column, int32_t row) {
    return &picture.rgb[(static_cast<size_t>(row) * picture.width + column) * 3];
}

}  // namespace

TEST_F(Kuvhost, BorderMaskBlendsSourceAndBorderColourRoundingToTheNearest) {
    // Zuckerguss grades its mask, so most of its border lies between 0 and 255.
    const int32_t width = 96, height = 72;
    const kuvhost::Picture written =
        renderPicture("zuckerguss", "--size 96x72 --border-color 204080");
    ASSERT_EQ(written.width, width);
    ASSERT_EQ(written.height, height);

    kuvhost::PluginHandle plugin = kuvtest::loadBuiltPlugin("zuckerguss");
    ASSERT_TRUE(plugin);
    kuvhost::RenderOptions options;
    options.width = width;
    options.height = height;
    const std::vector<uint8_t> mask = kuvhost::render(*plugin, options).painted;
    const kuvhost::Picture source = kuvhost::testPicture(width, height);
    const int border[3] = {0x20, 0x40, 0x80};

    int graded = 0, roundedUp = 0;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            const int m = mask[row * width + column];
            graded += m != 0 && m != 255;
            for (int c = 0; c < 3; ++c) {
                const int sum = pixelAt(source, column, row)[c] * m + border[c] * (255 - m);
                roundedUp += sum % 255 >= 128;
                ASSERT_EQ(pixelAt(written, column, row)[c], (sum + 127) / 255)
                    << "column " << column << ", row " << row << ", byte " << c << ", mask " << m;
            }
        }
    }
    // The cases that tell rounding from truncation are there.
    EXPECT_GT(graded, 100);
    EXPECT_GT(roundedUp, 100);
}

TEST_F(Kuvhost, SelectionMaskFadesFromFullOnTheLeftToNothingInTheLastColumn) {
    // Schwarzweissfoto blends its result with the unchanged source by the mask byte m:
    // (result × m + source × (255 - m)) / 255, so both renders give m back.
    const int32_t width = 50, height = 12;
    const std::string options = "--size 50x12 --sliders 255,0,255,128,128,128,128";
    const kuvhost::Picture unmasked = renderPicture("schwarzweissfoto", options);
    const kuvhost::Picture masked =
        renderPicture("schwarzweissfoto", options + " --mask-enabled");
    const kuvhost::Picture source = kuvhost::testPicture(width, height);
    ASSERT_EQ(masked.width, width);
    ASSERT_EQ(unmasked.width, width);

    // The effect and the source differ, so the blend shows m.
    EXPECT_GT(std::inner_product(unmasked.rgb.begin(), unmasked.rgb.end(), source.rgb.begin(), 0,
                                 std::plus<>(), std::not_equal_to<>()),
              width * height);
    for (int32_t column = 0; column < width; ++column) {
        const int m = 255 - column * 255 / (width - 1);
        for (int32_t row = 0; row < height; ++row) {
            for (int c = 0; c < 3; ++c) {
                const int result = pixelAt(unmasked, column, row)[c];
                const int base = pixelAt(source, column, row)[c];
                ASSERT_EQ(pixelAt(masked, column, row)[c], (result * m + base * (255 - m)) / 255)
                    << "column " << column << ", row " << row << ", byte " << c;
            }
        }
    }
    // The last column shows the source alone, the first the effect alone.
    EXPECT_EQ(std::vector<uint8_t>(pixelAt(masked, width - 1, 3), pixelAt(masked, width - 1, 3) + 3),
              std::vector<uint8_t>(pixelAt(source, width - 1, 3), pixelAt(source, width - 1, 3) + 3));
    EXPECT_EQ(std::vector<uint8_t>(pixelAt(masked, 0, 3), pixelAt(masked, 0, 3) + 3),
              std::vector<uint8_t>(pixelAt(unmasked, 0, 3), pixelAt(unmasked, 0, 3) + 3));
}

TEST(HostTexts, Windows1252BecomesUtf8) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"Gr\xfcn", "Gr\xc3\xbcn"},                          // ü
        {"Zuckergu\xdf", "Zuckergu\xc3\x9f"},                // ß
        {"a\xa0" "b", "a\xc2\xa0" "b"},                      // no-break space
        {"\xc4\xd6\xdc\xe4\xf6\xfc", "\xc3\x84\xc3\x96\xc3\x9c\xc3\xa4\xc3\xb6\xc3\xbc"},
        {"\xff", "\xc3\xbf"},
        {"\x80 \x96 \x9f", "\xe2\x82\xac \xe2\x80\x93 \xc5\xb8"},   // euro sign, en dash, Ÿ
        {"\x81", "\xef\xbf\xbd"},                            // unassigned
        {"FEHLER", "FEHLER"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kuvhost::windows1252ToUtf8(c.stored), c.shown) << c.stored;
}

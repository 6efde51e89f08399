#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "frame/kernel-standin/testing.h"
#include "tests/support/colour_fixture.h"

using namespace kuvtest;

namespace {

// Dark samples fall below the default limit of 128 and are cut 255, bright ones 0.
constexpr Pixel kDark{40, 40, 40, 77};
constexpr Pixel kBright{200, 200, 200, 77};
constexpr std::array<uint8_t, 3> kBorder{255, 17, 34};
// kBorder at S5 = 75: 255 × 180/255 is 180 exactly, but the double product truncates to 179.
constexpr std::array<uint8_t, 3> kShadow{179, 11, 23};

struct Cut {
    // S3 = 0: no blur; S5 = 75; S6 = 0: a shadow offset of 1.
    std::array<uint8_t, 7> sliders{128, 50, 30, 0, 128, 75, 0};
    int32_t keepValue = 255;
    std::array<uint8_t, 3> borderColor = kBorder;
    bool maskEnabled = false;
};

struct CutResult {
    int32_t returned;
    int16_t status;
    std::array<uint8_t, 7> sliders;   // as the host reads them after the call
};

CutResult runCut(const kuvhost::Plugin& plugin, kuvhost::SampleGrid& grid, const Cut& cut = {}) {
    kuvhost::HostRecords records;
    records.setPicture(0, 0, 1000, 1000);
    records.setSliders(cut.sliders);
    records.settings().keepValue = cut.keepValue;
    std::copy(cut.borderColor.begin(), cut.borderColor.end(), records.state().borderColor);
    records.state().maskEnabled = cut.maskEnabled ? 1 : 0;
    records.context().status = 0;
    CutResult result{kuvhost::callFilter(plugin, records, grid), records.context().status, {}};
    std::copy(records.sliders(), records.sliders() + 7, result.sliders.begin());
    return result;
}

// A grid drawn in characters, '#' dark and '.' bright, at x = 0, 1, 2 … and the given rows.
kuvhost::SampleGrid drawnGrid(const std::vector<std::string>& picture, int32_t pixelBytes = 4,
                              std::vector<int32_t> yCoords = {}) {
    const auto columns = static_cast<int32_t>(picture.front().size());
    const auto rows = static_cast<int32_t>(picture.size());
    if (yCoords.empty()) yCoords = kuvhost::coordinateRun(0, rows, 1);
    kuvhost::SampleGrid grid = kuvhost::makeGrid(kuvhost::coordinateRun(0, columns, 1),
                                                 std::move(yCoords), pixelBytes, pixelBytes);
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            setSourcePixel(grid, row, column, picture[row][column] == '#' ? kDark : kBright);
    return grid;
}

// What each produced sample became: 'B' border colour, 'S' shadow colour, 'K' kept (the
// source, embossed; its channels stay equal, so it is neither of the two colours).
std::vector<std::string> sides(kuvhost::SampleGrid& grid) {
    std::vector<std::string> rows;
    const PixelGeometry& g = grid.geometry;
    for (int32_t row = g.firstRow; row < g.endRow; ++row) {
        std::string line;
        for (int32_t column = g.firstColumn; column < g.endColumn; ++column) {
            const Pixel p = destPixelOf(grid, row, column);
            const std::array<uint8_t, 3> rgb{p[0], p[1], p[2]};
            line += rgb == kBorder ? 'B' : rgb == kShadow ? 'S' : 'K';
        }
        rows.push_back(line);
    }
    return rows;
}

// A drawn picture cut with the default sliders but S6, and the sides it must come out as.
struct SidesCase {
    const char* what;
    int32_t keepValue;
    uint8_t s6;
    std::vector<int32_t> yCoords;   // 0, 1, 2 … when empty
    std::vector<std::string> picture, expected;
};

void expectSides(const kuvhost::Plugin& plugin, const SidesCase& c) {
    SCOPED_TRACE(c.what);
    kuvhost::SampleGrid grid = drawnGrid(c.picture, 4, c.yCoords);
    Cut cut;
    cut.keepValue = c.keepValue;
    cut.sliders[6] = c.s6;
    const CutResult result = runCut(plugin, grid, cut);
    EXPECT_EQ(result.returned, 0);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.sliders, cut.sliders);   // nothing is forced
    EXPECT_EQ(sides(grid), c.expected);
    // Kept and shadow samples carry byte 3; the border sets it to 0.
    std::string flat;
    for (const std::string& row : c.expected) flat += row;
    for (size_t k = 0; k < flat.size(); ++k)
        EXPECT_EQ(grid.dest[k * 4 + 3], flat[k] == 'B' ? 0 : 77) << "sample " << k;
}

struct Helligkeitscutter : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("helligkeitscutter");
    void TearDown() override { kuvFailGlobalAllocs(0, 0); }
};

}  // namespace

TEST_F(Helligkeitscutter, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Border: Helligkeitscutter", 1408, 30, 0,
                                 {{{"Helligkeitsgrenze", 1, 128},
                                   {"FARBZAHL", 0, 50},
                                   {"STAERKE", 0, 30},
                                   {"Weichzeichner", 1, 255},
                                   {"ROT AUSGLEICH", 0, 128},
                                   {"Schattenst\xe4rke", 1, 128},
                                   {"Schattentiefe", 1, 255}}}});
    kuvhost::HostRecords records;
    HostContext* context = &records.context();
    EXPECT_EQ(plugin->call.partSize(context), 0);
    EXPECT_EQ(plugin->call.startSrcRect(context), 0);
    EXPECT_EQ(plugin->call.nextSrcRect(context), 0);
    EXPECT_EQ(plugin->call.startDstRect(context), 0);
    EXPECT_EQ(plugin->call.nextDstRect(context), 0);
    // The cut paints; it computes no mask and leaves the host's untouched.
    kuvhost::SampleGrid grid = uniformGrid(2, 2, kDark);
    std::vector<uint8_t> mask(4, 0x77);
    EXPECT_EQ(plugin->call.computeBorder(context, &grid.geometry, mask.data()), 0);
    EXPECT_EQ(mask, std::vector<uint8_t>(4, 0x77));
}

TEST_F(Helligkeitscutter, SortsSamplesIntoKeptShadowAndBorder) {
    ASSERT_TRUE(plugin);
    const SidesCase cases[] = {
        {"the dark side kept; the shadow one sample down and right, row 0 reading row 0",
         255, 0, {},
         {"##....", "##....", "......", "......"},
         {"KKSBBB", "KKSBBB", "SSSBBB", "BBBBBB"}},
        {"the bright side kept: only dark samples with bright up-left neighbours are shadow",
         0, 0, {},
         {"......", ".##...", ".##...", "......"},
         {"KKKKKK", "KSSKKK", "KSBKKK", "KKKKKK"}},
        {"a keep value that is no cut byte: all border", 7, 0, {},
         {"##....", "......"},
         {"BBBBBB", "BBBBBB"}},
    };
    for (const SidesCase& c : cases) expectSides(*plugin, c);
}

TEST_F(Helligkeitscutter, LimitIsTheBlurredBrightness) {
    ASSERT_TRUE(plugin);
    // With S5 = 0 a kept sample shows its source and a cut-off one the border colour, here as
    // the shadow of its dark, kept neighbours (byte 3 carried).
    struct Case {
        const char* what;
        Pixel centre;
        uint8_t limit, blur;
        bool kept;
    };
    const Case cases[] = {
        {"mean (100 + 100 + 101) / 3 truncates to the limit", {100, 100, 101, 9}, 100, 0, true},
        {"mean 101 is above it", {101, 101, 101, 9}, 100, 0, false},
        // Radius 9 on 5 × 5: n = 1 + 5 + 5, the centre three times: 765 / 11 = 69.
        {"a lone white sample blurs to 69", {255, 255, 255, 9}, 69, 255, true},
        {"which is above 68", {255, 255, 255, 9}, 68, 255, false},
        {"radius 0 below 26 keeps it white", {255, 255, 255, 9}, 254, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kuvhost::SampleGrid grid = uniformGrid(5, 5, {0, 0, 0, 9});
        setSourcePixel(grid, 2, 2, c.centre);
        Cut cut;
        cut.sliders = {c.limit, 0, 0, c.blur, 0, 0, 0};
        ASSERT_EQ(runCut(*plugin, grid, cut).returned, 0);
        const Pixel expected = c.kept ? c.centre : Pixel{255, 17, 34, 9};
        EXPECT_EQ(destPixelOf(grid, 2, 2), expected);
    }
}

TEST_F(Helligkeitscutter, ReliefTruncatesEachWeightedSum) {
    ASSERT_TRUE(plugin);
    // Dark columns 0 … 3 (100), bright 4 … 7 (150); S5 = 128. Row 4 away from the top.
    kuvhost::SampleGrid grid = uniformGrid(8, 8, {150, 150, 150, 77});
    for (int32_t row = 0; row < 8; ++row)
        for (int32_t column = 0; column < 4; ++column)
            setSourcePixel(grid, row, column, {100, 100, 100, 77});
    Cut cut;
    cut.sliders = {128, 0, 0, 0, 0, 128, 0};
    struct Case {
        int32_t keepValue;
        std::array<uint8_t, 4> row4;   // bytes 0 of the kept columns
        int32_t firstKept;
    };
    const Case cases[] = {
        // Q = 1785 gives 152 for columns 0 … 3; P = 1530, 1530, 1020, 0 gives 130, 130, 87, 0
        // (row 8 is cut to row 7, which is bright from column 4 on). 100 + 130 − 152 = 78,
        // where one quotient of (P − Q) would give 79.
        {255, {78, 78, 35, 0}, 0},
        // Kept at 0 the sign turns: Q = 1785, 765, 255, 255 give 152, 65, 21, 21, added.
        {0, {255, 215, 171, 171}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keepValue " + std::to_string(c.keepValue));
        cut.keepValue = c.keepValue;
        ASSERT_EQ(runCut(*plugin, grid, cut).returned, 0);
        for (int32_t k = 0; k < 4; ++k) {
            const uint8_t v = c.row4[k];
            EXPECT_EQ(destPixelOf(grid, 4, c.firstKept + k), (Pixel{v, v, v, 77})) << "column " << k;
        }
    }
}

TEST_F(Helligkeitscutter, ReliefAtTheLastRowAndColumnReadsThemForItsFarNeighbours) {
    ASSERT_TRUE(plugin);
    // A staircase with a gap in the last row and one in the last column, so that the
    // neighbours clamped into them are not all alike. Dark 100 cuts 255, bright 160 cuts 0;
    // S5 = 75 makes each weighted sum count a twentieth, and no relief reaches the clamp.
    // The kernel stand-in fills the cut map's block with a byte that is neither 0 nor 255
    // before the call, so a cut byte read before or without being written shows here.
    const std::vector<std::string> picture{
        ".......#",
        "......##",
        ".....###",
        "....###.",
        "...#####",
        "..###.##",
    };
    constexpr Pixel kMid{100, 100, 100, 77};
    constexpr Pixel kLight{160, 160, 160, 77};
    struct Case {
        int32_t keepValue;
        std::vector<std::string> sides;
        std::vector<std::vector<uint8_t>> kept;   // byte 0 of each kept sample, row by row
    };
    const Case cases[] = {
        // (5, 7): P = 7 × 255 from the corner itself gives 89, Q = 6 × 255 gives 76: 113.
        // (5, 4): P = 4 × 0 + 2 × 255 + 255 along the last row gives 38, Q = 1020 gives 51: 87.
        // (2, 7): P = 4 × 0 + 2 × 255 + 255 down the last column gives 38, Q 51: 87.
        // (3, 6): P reads (4, 7), then (5, 7) twice: 89, Q 51: 138.
        {255,
         {"BBBBBBBK", "BBBBBBKK", "BBBBBKKK", "BBBBKKKS", "BBBKKKKK", "BBKKKSKK"},
         {{189}, {163, 163}, {189, 138, 87}, {189, 189, 138}, {163, 138, 138, 138, 113},
          {189, 163, 87, 113, 113}}},
        // Kept at 0 the relief is subtracted. (3, 7): P = 1785 gives 89, Q = 1020 gives 51:
        // 160 − 38 = 122. (5, 5): P = 4 × 255 + 2 × 255 + 255 from (5, 6) and (5, 7) gives
        // 89, Q = 1020 gives 51: 122. (5, 1): P = 1020 + 510 + 0 gives 76, Q 0: 84.
        {0,
         {"KKKKKKKS", "KKKKKKSS", "KKKKKSSB", "KKKKSSBK", "KKKSSBBB", "KKSSBKBB"},
         {{148, 148, 148, 122, 122, 71, 71}, {148, 160, 122, 122, 71, 97}, {148, 135, 122, 71, 71},
          {122, 135, 71, 97, 122}, {122, 84, 71}, {122, 84, 122}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keepValue " + std::to_string(c.keepValue));
        kuvhost::SampleGrid grid = drawnGrid(picture);
        for (int32_t row = 0; row < 6; ++row)
            for (int32_t column = 0; column < 8; ++column)
                setSourcePixel(grid, row, column, picture[row][column] == '#' ? kMid : kLight);
        Cut cut;
        cut.keepValue = c.keepValue;
        ASSERT_EQ(runCut(*plugin, grid, cut).returned, 0);
        EXPECT_EQ(sides(grid), c.sides);
        for (int32_t row = 0; row < 6; ++row) {
            std::vector<uint8_t> kept;
            for (int32_t column = 0; column < 8; ++column) {
                if (c.sides[row][column] != 'K') continue;
                const Pixel p = destPixelOf(grid, row, column);
                EXPECT_TRUE(p[0] == p[1] && p[1] == p[2] && p[3] == 77) << row << ", " << column;
                kept.push_back(p[0]);
            }
            EXPECT_EQ(kept, c.kept[row]) << "row " << row;
        }
    }
}

TEST_F(Helligkeitscutter, ShadowColourDarkensTheBorderColourInDoubles) {
    ASSERT_TRUE(plugin);
    struct Case {
        uint8_t s5;
        std::array<uint8_t, 3> border, shadow;
    };
    const Case cases[] = {
        {0, {255, 17, 34}, {255, 17, 34}},
        {75, {255, 17, 34}, {179, 11, 23}},
        {11, {255, 255, 1}, {243, 243, 0}},   // 255 × 244/255 truncates to 243
        {255, {255, 255, 255}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("S5 " + std::to_string(c.s5));
        kuvhost::SampleGrid grid = drawnGrid({"#...", "...."});
        Cut cut;
        cut.sliders[5] = c.s5;
        cut.borderColor = c.border;
        ASSERT_EQ(runCut(*plugin, grid, cut).returned, 0);
        EXPECT_EQ(destPixelOf(grid, 0, 1), (Pixel{c.shadow[0], c.shadow[1], c.shadow[2], 77}));
        EXPECT_EQ(destPixelOf(grid, 1, 3), (Pixel{c.border[0], c.border[1], c.border[2], 0}));
    }
}

TEST_F(Helligkeitscutter, ShadowOffsetFollowsSlider6AndTheRowStep) {
    ASSERT_TRUE(plugin);
    struct Case {
        uint8_t s6;
        std::vector<int32_t> yCoords;
        int32_t offset;   // shadow samples in row 0 beside a kept block of columns 0 and 1
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3, 4, 5}, 1},
        {25, {0, 1, 2, 3, 4, 5}, 1},
        {26, {0, 1, 2, 3, 4, 5}, 2},
        {255, {0, 1, 2, 3, 4, 5}, 10},
        {255, {0, 2, 4, 6, 8, 10}, 5},
        {100, {0, 3, 6, 9, 12, 15}, 1},
        // A row step above the offset: the shadow test reads the sample's own cut byte.
        {255, {0, 16, 32, 48, 64, 80}, 0},
        // Rows 2 and 3 on one coordinate: the step counts as 1.
        {255, {0, 0, 0, 0, 0, 0}, 10},
        // Three rows give no step to divide by.
        {255, {0, 16, 32}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("S6 " + std::to_string(c.s6) + ", " + std::to_string(c.yCoords.size()) +
                     " rows from y " + std::to_string(c.yCoords[1] - c.yCoords[0]) + " apart");
        std::vector<std::string> picture(c.yCoords.size(), std::string(14, '.'));
        picture[0].replace(0, 2, "##");
        picture[1].replace(0, 2, "##");
        kuvhost::SampleGrid grid = drawnGrid(picture, 3, c.yCoords);
        Cut cut;
        cut.sliders[6] = c.s6;
        ASSERT_EQ(runCut(*plugin, grid, cut).returned, 0);
        const std::string row0 = sides(grid)[0];
        EXPECT_EQ(row0, "KK" + std::string(c.offset, 'S') + std::string(12 - c.offset, 'B'));
    }
}

TEST_F(Helligkeitscutter, RowsRunningUpwardKeepTheShadowOnTheMap) {
    ASSERT_TRUE(plugin);
    // yCoords falling by 1 turn the offset negative (S6 = 255: −10), so the shadow test looks
    // down and right; it is kept on the grid there, and the spare bytes are never reached.
    const std::vector<int32_t> upward{3, 2, 1, 0};
    const SidesCase cases[] = {
        {"offset -10: every sample reads the last row and column", 255, 255, upward,
         {"......", "......", "......", ".....#"},
         {"SSSSSS", "SSSSSS", "SSSSSS", "SSSSSK"}},
        {"offset -1: the sample up and left of the kept one", 255, 0, upward,
         {"......", "......", "..#...", "......"},
         {"BBBBBB", "BSBBBB", "BBKBBB", "BBBBBB"}},
        {"the same with rows running downward: the shadow falls down and right", 255, 0, {},
         {"......", "......", "..#...", "......"},
         {"BBBBBB", "BBBBBB", "BBKBBB", "BBBSBB"}},
    };
    for (const SidesCase& c : cases) expectSides(*plugin, c);
}

TEST_F(Helligkeitscutter, MaskBlendsEveryByteWithTheSource) {
    ASSERT_TRUE(plugin);
    kuvhost::SampleGrid grid = drawnGrid({"#...", "...."});
    Cut cut;
    cut.maskEnabled = true;
    const auto maskAt = [&](int32_t row, int32_t column) -> uint8_t& {
        return grid.mask[row * grid.geometry.maskStride + column];
    };
    maskAt(0, 1) = 100;   // shadow
    maskAt(0, 2) = 0;     // border, hidden
    maskAt(1, 2) = 100;   // border, in part
    maskAt(1, 3) = 255;   // border, in full
    ASSERT_EQ(runCut(*plugin, grid, cut).returned, 0);
    // Shadow: (179 × 100 + 200 × 155) / 255 = 191, (11 × 100 + 200 × 155) / 255 = 125,
    // (23 × 100 + 200 × 155) / 255 = 130; byte 3 blends 77 with itself.
    EXPECT_EQ(destPixelOf(grid, 0, 1), (Pixel{191, 125, 130, 77}));
    EXPECT_EQ(destPixelOf(grid, 0, 2), kBright);
    // Border: (255 × 100 + 200 × 155) / 255 = 221, (17 × 100 + 31000) / 255 = 128,
    // (34 × 100 + 31000) / 255 = 134; byte 3 = 77 × 155 / 255 = 46.
    EXPECT_EQ(destPixelOf(grid, 1, 2), (Pixel{221, 128, 134, 46}));
    EXPECT_EQ(destPixelOf(grid, 1, 3), (Pixel{255, 17, 34, 0}));

    // Without the mask flag the mask bytes are not looked at.
    cut.maskEnabled = false;
    ASSERT_EQ(runCut(*plugin, grid, cut).returned, 0);
    EXPECT_EQ(destPixelOf(grid, 0, 2), (Pixel{255, 17, 34, 0}));
    EXPECT_EQ(destPixelOf(grid, 0, 1), (Pixel{179, 11, 23, 77}));
}

TEST_F(Helligkeitscutter, ThreeBytePixelsGiveTheFourByteColours) {
    ASSERT_TRUE(plugin);
    const std::vector<std::string> picture{"##....", "##....", "......", "....#."};
    kuvhost::SampleGrid four = drawnGrid(picture, 4);
    kuvhost::SampleGrid three = drawnGrid(picture, 3);
    ASSERT_EQ(runCut(*plugin, four).returned, 0);
    ASSERT_EQ(runCut(*plugin, three).returned, 0);
    ASSERT_EQ(three.dest.size(), 6u * 4 * 3);   // exactly the range: nothing written past it
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 6; ++column) {
            Pixel expected = destPixelOf(four, row, column);
            expected[3] = 0;
            EXPECT_EQ(destPixelOf(three, row, column), expected) << row << ", " << column;
        }

    // A 3-byte source has no byte 3: kept and shadow samples come out opaque.
    kuvhost::SampleGrid mixed = kuvhost::makeGrid({0, 1}, {0}, 3, 4);
    setSourcePixel(mixed, 0, 0, kDark);
    setSourcePixel(mixed, 0, 1, kBright);
    ASSERT_EQ(runCut(*plugin, mixed).returned, 0);
    EXPECT_EQ(destPixelOf(mixed, 0, 0)[3], 255);
    EXPECT_EQ(destPixelOf(mixed, 0, 1), (Pixel{179, 11, 23, 255}));
}

TEST_F(Helligkeitscutter, CutsTheWholeGridWhateverRangeIsProduced) {
    ASSERT_TRUE(plugin);
    // The shadow and the relief of the range's first row and column come from samples the
    // range leaves out.
    const std::vector<std::string> picture{"##......", "##......", "........", "........"};
    kuvhost::SampleGrid whole = drawnGrid(picture);
    ASSERT_EQ(runCut(*plugin, whole).returned, 0);
    kuvhost::SampleGrid part = drawnGrid(picture);
    part.setRange(1, 7, 1, 3);
    ASSERT_EQ(runCut(*plugin, part).returned, 0);
    for (int32_t row = 1; row < 3; ++row)
        for (int32_t column = 1; column < 7; ++column)
            EXPECT_EQ(destPixelOf(part, row, column), destPixelOf(whole, row, column))
                << row << ", " << column;
    EXPECT_EQ(sides(part), (std::vector<std::string>{"KSBBBB", "SSBBBB"}));
}

TEST_F(Helligkeitscutter, HostPaintsThePictureInOneCall) {
    ASSERT_TRUE(plugin);
    // No stepping: the host hands over the whole grid once, whatever margin it sets.
    kuvhost::RenderOptions options;
    options.width = 48;
    options.height = 36;
    options.partMargin = 30;
    options.step = 2;
    options.borderColor = kBorder;
    const kuvhost::RenderResult render = kuvhost::render(*plugin, options);
    ASSERT_EQ(render.error, "");
    EXPECT_EQ(render.parts, 1);

    const kuvhost::Picture source = kuvhost::testPicture(48, 36);
    kuvhost::SampleGrid grid = kuvhost::makeGrid(kuvhost::coordinateRun(0, 48, 2),
                                                 kuvhost::coordinateRun(0, 36, 2), 3, 3);
    for (int32_t row = 0; row < 18; ++row)
        for (int32_t column = 0; column < 24; ++column)
            std::copy_n(&source.rgb[((row * 2) * 48 + column * 2) * 3], 3,
                        grid.sourcePixel(row, column));
    Cut cut;
    cut.sliders = {128, 50, 30, 255, 128, 128, 255};   // the defaults
    cut.keepValue = 0;
    ASSERT_EQ(runCut(*plugin, grid, cut).returned, 0);
    EXPECT_EQ(render.picture.rgb, grid.dest);
}

TEST_F(Helligkeitscutter, OutOfMemoryWritesNothingAndKeepsNothing) {
    ASSERT_TRUE(plugin);
    kuvhost::SampleGrid grid = drawnGrid({"##....", "......"});
    std::fill(grid.dest.begin(), grid.dest.end(), 0xAB);
    const int32_t blocksBefore = kuvLiveGlobalBlocks();
    // The host's parameter block is the first allocation of the call, the cut map the second.
    kuvFailGlobalAllocs(1, 1);
    const CutResult failed = runCut(*plugin, grid);
    EXPECT_EQ(failed.returned, -108);
    EXPECT_EQ(failed.status, -108);
    EXPECT_EQ(grid.dest, std::vector<uint8_t>(grid.dest.size(), 0xAB));
    EXPECT_EQ(kuvLiveGlobalBlocks(), blocksBefore);

    // The next call has its memory again, paints, and frees it too.
    const CutResult painted = runCut(*plugin, grid);
    EXPECT_EQ(painted.returned, 0);
    EXPECT_EQ(painted.status, 0);
    EXPECT_EQ(sides(grid), (std::vector<std::string>{"KKSBBB", "SSSBBB"}));
    EXPECT_EQ(kuvLiveGlobalBlocks(), blocksBefore);
}

TEST_F(Helligkeitscutter, OddGridsStayOnTheirCutMap) {
    ASSERT_TRUE(plugin);
    // Every index the cut computes stays on its map and every read on the source; the
    // sanitizer build halts on any that does not.
    struct Case {
        const char* what;
        std::vector<int32_t> xCoords, yCoords;
    };
    const Case cases[] = {
        {"one sample", {0}, {0}},
        {"one row", {0, 1, 2, 3, 4, 5}, {0}},
        {"one column", {0}, {0, 1, 2, 3, 4, 5}},
        {"two by two", {0, 1}, {0, 1}},
        {"no rows", {0, 1, 2}, {}},
        {"no columns", {}, {0, 1, 2}},
        {"coordinate step 0", {4, 4, 4, 4, 4}, {7, 7, 7, 7, 7}},
        {"columns running left", {9, 8, 7, 6, 5, 4, 3}, {0, 1, 2, 3, 4, 5}},
        {"rows running upward by 16", {0, 16, 32, 48, 64}, {80, 64, 48, 32, 16, 0}},
        {"coarse step 3", {0, 3, 6, 9, 12, 15, 18}, {0, 3, 6, 9, 12}},
        {"row step wrapping past 2^31", {0, 1, 2, 3}, {0, 0, INT_MIN, INT_MAX, 0}},
    };
    for (const Case& c : cases) {
        for (const int32_t pixelBytes : {3, 4}) {
            for (const bool masked : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(pixelBytes) +
                             "-byte pixels" + (masked ? ", masked" : ""));
                kuvhost::SampleGrid grid = kuvhost::makeGrid(c.xCoords, c.yCoords, pixelBytes, pixelBytes);
                // A checkerboard of dark and bright samples, so that every side occurs.
                for (int32_t row = 0; row < grid.geometry.rows; ++row)
                    for (int32_t column = 0; column < grid.geometry.columns; ++column)
                        setSourcePixel(grid, row, column, (row + column) % 2 ? kDark : kBright);
                for (size_t k = 0; k < grid.mask.size(); ++k) grid.mask[k] = uint8_t(k * 37);
                const int32_t blocksBefore = kuvLiveGlobalBlocks();
                for (const int32_t keepValue : {0, 255}) {
                    Cut cut;
                    cut.sliders = {128, 0, 0, 255, 0, 255, 255};   // the widest blur and offset
                    cut.keepValue = keepValue;
                    cut.maskEnabled = masked;
                    EXPECT_EQ(runCut(*plugin, grid, cut).returned, 0);
                }
                EXPECT_EQ(kuvLiveGlobalBlocks(), blocksBefore);
            }
        }
    }
}

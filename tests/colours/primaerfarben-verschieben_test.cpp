/*
 * Tests the plugin primaerfarben-verschieben, which fetches the first three bytes of each pixel
 * from fixed offsets, with one pair of sliders per byte. An offset is twice the slider's distance
 * from 128, in picture pixels; dividing it by the grid's step gives samples, and the resulting
 * place is clamped to the grid. Nothing is drawn at random, so the expected values can be worked
 * out by hand: placeGrid writes a sample's name into its bytes, and a painted byte then tells
 * where it was fetched.
 */
#include <gtest/gtest.h>

#include "tests/support/colour_checks.h"

using namespace kuvtest;

namespace {

constexpr Sliders kDefaults{128, 128, 128, 128, 128, 128, 0};

struct Place {
    int32_t column, row;
};

// A grid whose every source byte names its own sample: column × 16 + row (byte 3 0xEE).
kuvhost::SampleGrid placeGrid(std::vector<int32_t> xs, std::vector<int32_t> ys, int32_t pixelBytes = 4) {
    kuvhost::SampleGrid grid = kuvhost::makeGrid(std::move(xs), std::move(ys), pixelBytes, pixelBytes);
    for (int32_t row = 0; row < grid.geometry.rows; ++row)
        for (int32_t column = 0; column < grid.geometry.columns; ++column) {
            // Names stay distinct up to 16 rows and 16 columns; the largest grid built here, 10 ×
            // 8, ends at 9 × 16 + 7 = 151. On a larger one the cast wraps and two places could
            // share a name.
            const uint8_t name = static_cast<uint8_t>(column * 16 + row);
            setSourcePixel(grid, row, column, {name, name, name, 0xEE});
        }
    return grid;
}

// Must keep the same formula as placeGrid, or the expected bytes would name the wrong samples.
uint8_t nameOf(Place place) { return static_cast<uint8_t>(place.column * 16 + place.row); }

// Sample (column, row) of the grid xs × ys, painted with `sliders`, takes its bytes 0, 1, 2
// from the samples `from`.
struct ShiftCase {
    const char* what;
    Sliders sliders;
    std::vector<int32_t> xs, ys;
    Place sample;
    std::array<Place, 3> from;
};

struct PrimaerfarbenVerschieben : ::testing::Test {
    kuvhost::PluginHandle plugin = loadBuiltPlugin("primaerfarben-verschieben");
};

}  // namespace

TEST_F(PrimaerfarbenVerschieben, Declarations) {
    ASSERT_TRUE(plugin);
    expectDeclarations(*plugin, {"Color: Prim\xe4rfarben verschieben", 2496, 52, 20,
                                 {{{"Rot horizontal", 1, 128},
                                   {"Rot vertikal", 1, 128},
                                   {"Gr\xfcn horizontal", 1, 128},
                                   {"Gr\xfcn vertikal", 1, 128},
                                   {"Blau horizontal", 1, 128},
                                   {"Blau vertikal", 1, 128},
                                   {"SCHATTENSTAERKE", 0, 0}}}});
    expectStepping(*plugin, true, 6500);
}

TEST_F(PrimaerfarbenVerschieben, EachByteComesFromItsOwnOffset) {
    ASSERT_TRUE(plugin);
    using kuvhost::coordinateRun;
    const std::vector<int32_t> fineX = coordinateRun(0, 10, 1), fineY = coordinateRun(0, 8, 1);
    const std::vector<int32_t> coarseX = coordinateRun(0, 20, 2), coarseY = coordinateRun(0, 16, 2);
    // In "all apart" red moves by 2 × (129 - 128) = 2 and 2 × (127 - 128) = -2, from (4, 3) to (6,
    // 1). Green goes 4 left and 4 down to (0, 7), and blue's -256 and 254 are clamped to the same
    // corner. In "descending" the rows lie 1 apart, yet -40 moves four rows: the step taken from
    // the columns, -10, divides vertical offsets too.
    const ShiftCase cases[] = {
        {"defaults", kDefaults, fineX, fineY, {4, 3}, {{{4, 3}, {4, 3}, {4, 3}}}},
        {"red right 2", {129, 128, 128, 128, 128, 128, 0}, fineX, fineY, {4, 3}, {{{6, 3}, {4, 3}, {4, 3}}}},
        {"red up 2", {128, 127, 128, 128, 128, 128, 0}, fineX, fineY, {4, 3}, {{{4, 1}, {4, 3}, {4, 3}}}},
        {"green left 256, clamped", {128, 128, 0, 128, 128, 128, 0}, fineX, fineY, {4, 3}, {{{4, 3}, {0, 3}, {4, 3}}}},
        {"blue down 254, clamped", {128, 128, 128, 128, 128, 255, 0}, fineX, fineY, {4, 3}, {{{4, 3}, {4, 3}, {4, 7}}}},
        {"all apart", {129, 127, 126, 130, 0, 255, 0}, fineX, fineY, {4, 3}, {{{6, 1}, {0, 7}, {0, 7}}}},
        {"edge sample, clamped", {127, 127, 129, 129, 128, 128, 0}, fineX, fineY, {0, 0}, {{{0, 0}, {2, 2}, {0, 0}}}},
        // Step 2: offsets of ±2 move one sample, ±6 three.
        {"step 2", {129, 128, 127, 127, 131, 128, 0}, coarseX, coarseY, {4, 3}, {{{5, 3}, {3, 2}, {7, 3}}}},
        // Step 3: 2 / 3 truncates to 0, 6 / 3 is 2, -4 / 3 is -1.
        {"step 3", {129, 128, 131, 128, 126, 128, 0}, coordinateRun(0, 30, 3), coordinateRun(0, 24, 3),
         {4, 3}, {{{4, 3}, {6, 3}, {3, 3}}}},
        // Equal first coordinates: the offsets count in samples, across and down.
        {"step 0", {129, 129, 127, 128, 128, 128, 0}, {5, 5, 5, 5, 5, 5}, fineY, {3, 3},
         {{{5, 5}, {1, 3}, {3, 3}}}},
        // Descending coordinates (step -10): +20 picture pixels is two samples back, -40 four on.
        {"descending", {138, 108, 128, 128, 128, 128, 0}, {50, 40, 30, 20, 10, 0}, fineY, {4, 3},
         {{{2, 7}, {4, 3}, {4, 3}}}},
    };
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t pixelBytes : {4, 3}) {
            kuvhost::SampleGrid grid = placeGrid(c.xs, c.ys, pixelBytes);
            // The plugin gets a copy, so the comparison after the call can show that it left the
            // sliders unchanged.
            Sliders sliders = c.sliders;
            ASSERT_EQ(filterGrid(*plugin, grid, sliders), 0);
            EXPECT_EQ(sliders, c.sliders);
            // With 3 bytes a pixel there is no byte 3, and 0 is expected in its place.
            const Pixel expected{nameOf(c.from[0]), nameOf(c.from[1]), nameOf(c.from[2]),
                                 static_cast<uint8_t>(pixelBytes == 4 ? 0xEE : 0)};
            EXPECT_EQ(destPixelOf(grid, c.sample.row, c.sample.column), expected) << pixelBytes << " bytes";
        }
    }
}

TEST_F(PrimaerfarbenVerschieben, LargeShiftsRepeatTheEdge) {
    ASSERT_TRUE(plugin);
    // Red 256 columns to the left on a grid of 300: column 0 up to column 256, then j - 256.
    kuvhost::SampleGrid grid = kuvhost::makeGrid(kuvhost::coordinateRun(0, 300, 1), {0}, 3, 3);
    for (int32_t column = 0; column < 300; ++column)
        setSourcePixel(grid, 0, column, {uint8_t(column), 7, 9, 0});
    // Slider 0 is the farthest shift to the left, 2 × (0 - 128) = -256. Column 100 is clamped to
    // column 0, while column 299 reads column 43.
    Sliders sliders{0, 128, 128, 128, 128, 128, 0};
    ASSERT_EQ(filterGrid(*plugin, grid, sliders), 0);
    for (int32_t column : {0, 100, 256, 257, 299})
        EXPECT_EQ(destPixelOf(grid, 0, column), (Pixel{uint8_t(std::max(0, column - 256)), 7, 9, 0}))
            << "column " << column;
}

TEST_F(PrimaerfarbenVerschieben, MaskBlendsTheShiftedBytesWithTheCentre) {
    ASSERT_TRUE(plugin);
    kuvhost::SampleGrid grid = placeGrid(kuvhost::coordinateRun(0, 10, 1), kuvhost::coordinateRun(0, 8, 1));
    const uint8_t maskBytes[] = {0, 60, 255};
    // Row 3, columns 4 to 6, get both ends of the mask range and one value between.
    for (int32_t column = 0; column < 3; ++column) grid.mask[3 * grid.geometry.maskStride + 4 + column] = maskBytes[column];
    Sliders sliders{129, 127, 126, 130, 0, 255, 0};
    ASSERT_EQ(filterGrid(*plugin, grid, sliders, {.maskEnabled = true}), 0);
    for (int32_t column = 0; column < 3; ++column) {
        const Place centre{4 + column, 3};
        // For column 5 red comes from (7, 1), named 113, green from (1, 7), named 23, and blue
        // from (0, 7), named 7. The blend partner is the unshifted centre (5, 3), named 83.
        const Pixel shifted{nameOf({std::min(centre.column + 2, 9), 1}), nameOf({std::max(centre.column - 4, 0), 7}),
                            nameOf({0, 7}), 0xEE};
        const uint8_t c = nameOf(centre);
        EXPECT_EQ(destPixelOf(grid, 3, centre.column), blendByMask(shifted, {c, c, c}, maskBytes[column]))
            << "mask byte " << int(maskBytes[column]);
    }
}

TEST_F(PrimaerfarbenVerschieben, StripsWithMarginsPaintAsOneCall) {
    ASSERT_TRUE(plugin);
    // Offsets up to the margin of 52 stay inside every strip's source area.
    const Sliders sliders{154, 102, 128, 150, 110, 154, 0};
    // Sliders 154 and 102 give 52 and -52, exactly the margin; 150 and 110 stay inside it with 44
    // and -36.
    expectStripsPaintAsWhole(*plugin, sliders, {.margin = 52, .maskEnabled = true});
    expectStripsPaintAsWhole(*plugin, sliders, {.step = 2, .margin = 52, .pixelBytes = 3});
}

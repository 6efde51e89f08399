// The records the host passes in, byte for byte as the host lays them out.
// Every field a plug-in touches sits at a fixed offset; the gaps belong to the host.
#pragma once

#include <cstddef>
#include <cstdint>

// Lays out the memory that host and plug-in share and pins the offsets both rely on at compile
// time. A HostContext leads to the EffectState and from there, through a double pointer, to the
// EffectSettings; a filter call gets FilterParams, which joins that context to the grid and the
// pixel buffers. What one side writes in these records the other side reads, the place of the
// current part included. The offsets hold only with 4-byte pointers, hence the first check.
static_assert(sizeof(void*) == 4, "plug-ins and their hosts are 32-bit");

// Top comes before left and bottom before right, so a brace initialiser must keep that order.
struct Rect16 {
    int16_t top;
    int16_t left;
    int16_t bottom;   // exclusive
    int16_t right;    // exclusive
};

// The digits in each gap's name are its offset in hex: 7 slider bytes and 5 of gap put keepValue
// at 12, or 0x0c. A new field must take its bytes out of a gap, or all that follows moves.
struct EffectSettings {
    uint8_t sliderValues[7];
    uint8_t hostOwned07[5];
    int32_t keepValue;
    uint8_t hostOwned10[4];
    int32_t partMargin;
    int32_t tileSize;
    uint8_t hostOwned1c[4];
    // Also the memory of the walk through the picture: the next part is worked out from the edges
    // left here.
    Rect16 partRect;
    Rect16 partSourceRect;
};

struct EffectState {
    uint8_t hostOwned00[12];
    EffectSettings** settings;   // a handle: read both pointers anew at every access
    uint8_t hostOwned10[4];
    int16_t rangeCount;
    Rect16 pictureRect;
    uint8_t hostOwned1e[22];
    Rect16 sourceRect;
    int16_t sourceFirst;
    int16_t sourceLast;
    Rect16 destRect;
    int16_t destFirst;
    int16_t destLast;
    uint8_t hostOwned4c[17];
    uint8_t maskEnabled;
    uint8_t stripFlag;
    uint8_t hostOwned5f;
    Rect16 workRect;
    uint8_t hostOwned68[8];
    uint8_t borderColor[3];
};

struct HostContext {
    int16_t status;
    uint8_t hostOwned02[10];
    EffectState* state;
};

// The coordinate arrays hold one entry for each column and each row, in picture pixels; strides
// and pixel sizes are in bytes.
struct PixelGeometry {
    int32_t columns;
    int32_t rows;
    int32_t* xCoords;
    int32_t* yCoords;
    int32_t destStride;
    int32_t sourceStride;
    int32_t maskStride;
    int32_t sourcePixelBytes;
    int32_t destPixelBytes;
    // The range to work on, as indexes into the grid and not as coordinates; both ends are
    // exclusive.
    int32_t firstColumn;
    int32_t endColumn;
    int32_t firstRow;
    int32_t endRow;
};

struct FilterParams {
    HostContext* context;
    PixelGeometry* grid;
    uint8_t* sourcePixels;
    uint8_t* destPixels;
    uint8_t* maskBytes;
};

static_assert(sizeof(Rect16) == 8);
static_assert(offsetof(Rect16, top) == 0 && offsetof(Rect16, left) == 2);
static_assert(offsetof(Rect16, bottom) == 4 && offsetof(Rect16, right) == 6);

static_assert(offsetof(HostContext, status) == 0x00);
static_assert(offsetof(HostContext, state) == 0x0c);

static_assert(offsetof(EffectState, settings) == 0x0c);
static_assert(offsetof(EffectState, rangeCount) == 0x14);
static_assert(offsetof(EffectState, pictureRect) == 0x16);
static_assert(offsetof(EffectState, sourceRect) == 0x34);
static_assert(offsetof(EffectState, sourceFirst) == 0x3c);
static_assert(offsetof(EffectState, sourceLast) == 0x3e);
static_assert(offsetof(EffectState, destRect) == 0x40);
static_assert(offsetof(EffectState, destFirst) == 0x48);
static_assert(offsetof(EffectState, destLast) == 0x4a);
static_assert(offsetof(EffectState, maskEnabled) == 0x5d);
static_assert(offsetof(EffectState, stripFlag) == 0x5e);
static_assert(offsetof(EffectState, workRect) == 0x60);
static_assert(offsetof(EffectState, borderColor) == 0x70);

static_assert(offsetof(EffectSettings, sliderValues) == 0x00);
static_assert(offsetof(EffectSettings, keepValue) == 0x0c);
static_assert(offsetof(EffectSettings, partMargin) == 0x14);
static_assert(offsetof(EffectSettings, tileSize) == 0x18);
static_assert(offsetof(EffectSettings, partRect) == 0x20);
static_assert(offsetof(EffectSettings, partSourceRect) == 0x28);

static_assert(offsetof(FilterParams, context) == 0x00);
static_assert(offsetof(FilterParams, grid) == 0x04);
static_assert(offsetof(FilterParams, sourcePixels) == 0x08);
static_assert(offsetof(FilterParams, destPixels) == 0x0c);
static_assert(offsetof(FilterParams, maskBytes) == 0x10);

static_assert(offsetof(PixelGeometry, columns) == 0x00);
static_assert(offsetof(PixelGeometry, rows) == 0x04);
static_assert(offsetof(PixelGeometry, xCoords) == 0x08);
static_assert(offsetof(PixelGeometry, yCoords) == 0x0c);
static_assert(offsetof(PixelGeometry, destStride) == 0x10);
static_assert(offsetof(PixelGeometry, sourceStride) == 0x14);
static_assert(offsetof(PixelGeometry, maskStride) == 0x18);
static_assert(offsetof(PixelGeometry, sourcePixelBytes) == 0x1c);
static_assert(offsetof(PixelGeometry, destPixelBytes) == 0x20);
static_assert(offsetof(PixelGeometry, firstColumn) == 0x24);
static_assert(offsetof(PixelGeometry, endColumn) == 0x28);
static_assert(offsetof(PixelGeometry, firstRow) == 0x2c);
static_assert(offsetof(PixelGeometry, endRow) == 0x30);

// Makes PNG files of every colour type, bit depth and interlace method, as the host's own
// writer (8-bit RGB only) cannot. The image data goes into zlib stored blocks, so no
// compressor is needed.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kuvtest {

enum PngColourType : uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

inline int pngChannels(PngColourType type) {
    switch (type) {
        case kGrey: case kPalette: return 1;
        case kGreyAlpha: return 2;
        case kRgb: return 3;
        case kRgba: return 4;
    }
    return 0;
}

inline uint32_t crc32Of(const uint8_t* bytes, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

inline void appendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes = 4) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// A zlib stream of stored (uncompressed) deflate blocks.
inline std::vector<uint8_t> zlibStored(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t size = std::min<size_t>(data.size() - at, 65535);
        const bool last = at + size == data.size();
        out.push_back(last ? 1 : 0);
        out.push_back(uint8_t(size));
        out.push_back(uint8_t(size >> 8));
        out.push_back(uint8_t(~size));
        out.push_back(uint8_t(~size >> 8));
        out.insert(out.end(), data.begin() + at, data.begin() + at + size);
        at += size;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, b << 16 | a);
    return out;
}

struct PngChunk {
    std::string type;   // four letters
    std::vector<uint8_t> data;
};

inline std::vector<uint8_t> pngFile(const std::vector<PngChunk>& chunks) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (const PngChunk& chunk : chunks) {
        appendBigEndian(out, uint32_t(chunk.data.size()));
        const size_t typeAt = out.size();
        out.insert(out.end(), chunk.type.begin(), chunk.type.end());
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
        appendBigEndian(out, crc32Of(&out[typeAt], out.size() - typeAt));
    }
    return out;
}

struct PngLayout {
    int32_t width = 1, height = 1;
    PngColourType colourType = kRgb;
    int depth = 8;
    bool interlaced = false;
};

inline PngChunk headerChunk(const PngLayout& layout) {
    PngChunk header{"IHDR", {}};
    appendBigEndian(header.data, uint32_t(layout.width));
    appendBigEndian(header.data, uint32_t(layout.height));
    header.data.insert(header.data.end(), {uint8_t(layout.depth), layout.colourType, 0, 0,
                                           uint8_t(layout.interlaced ? 1 : 0)});
    return header;
}

// Sample `channel` of pixel (x, y), below 2^depth.
using SampleAt = std::function<uint16_t(int32_t x, int32_t y, int channel)>;

// The image data before compression: each pass (one, or Adam7's seven) row by row, every row
// led by its filter type, `filterOf(row)` counting rows across passes. The bytes after the
// filter type are the samples as they are, so with filters other than none they stand for
// other pixels; any bytes are valid data.
inline std::vector<uint8_t> scanlines(const PngLayout& layout, const SampleAt& sampleAt,
                                      const std::function<uint8_t(int32_t row)>& filterOf) {
    struct Pass { int32_t x0, y0, dx, dy; };
    const std::vector<Pass> passes =
        layout.interlaced
            ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
            : std::vector<Pass>{{0, 0, 1, 1}};
    const int channels = pngChannels(layout.colourType);
    std::vector<uint8_t> out;
    int32_t row = 0;
    for (const Pass& pass : passes) {
        if (pass.x0 >= layout.width || pass.y0 >= layout.height) continue;   // an empty pass has no rows
        for (int32_t y = pass.y0; y < layout.height; y += pass.dy, ++row) {
            out.push_back(filterOf(row));
            uint32_t bits = 0;
            int bitCount = 0;
            for (int32_t x = pass.x0; x < layout.width; x += pass.dx) {
                for (int c = 0; c < channels; ++c) {
                    const uint16_t sample = sampleAt(x, y, c);
                    if (layout.depth == 16) {
                        appendBigEndian(out, sample, 2);
                        continue;
                    }
                    bits = bits << layout.depth | sample;
                    bitCount += layout.depth;
                    if (bitCount == 8) {
                        out.push_back(uint8_t(bits));
                        bits = 0;
                        bitCount = 0;
                    }
                }
            }
            if (bitCount) out.push_back(uint8_t(bits << (8 - bitCount)));
        }
    }
    return out;
}

// A whole PNG: header, the extra chunks (PLTE, tRNS, ...), the zlib stream of the image data
// in `idatCount` chunks.
inline std::vector<uint8_t> makePng(const PngLayout& layout, const std::vector<PngChunk>& extra,
                                    const std::vector<uint8_t>& compressed, size_t idatCount = 1) {
    std::vector<PngChunk> chunks = {headerChunk(layout)};
    chunks.insert(chunks.end(), extra.begin(), extra.end());
    const size_t piece = std::max<size_t>(1, (compressed.size() + idatCount - 1) / idatCount);
    for (size_t at = 0; at < compressed.size(); at += piece)
        chunks.push_back({"IDAT", std::vector<uint8_t>(compressed.begin() + at,
                                                       compressed.begin() + std::min(at + piece, compressed.size()))});
    chunks.push_back({"IEND", {}});
    return pngFile(chunks);
}

}  // namespace kuvtest

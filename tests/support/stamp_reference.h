// A plain, unhurried model of the stamped borders for tests to compare with: full 300 × 300
// stencils, corner tables, every corner tested at every sample, linear searches.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "frame/random.h"
#include "frame/sine.h"
#include "frame/values.h"
#include "tests/support/plugin_fixture.h"

namespace stampref {

// A 300 by 300 table indexed as u * 300 + v. The bounds check covers the combined index alone, so
// callers keep v below 300 themselves. Stamp sides come from a slider divided by 3 and reach 85 at
// most, which leaves the table far larger than a shape.
struct Stencil {
    std::vector<int32_t> cells = std::vector<int32_t>(300 * 300);
    int32_t& at(int32_t u, int32_t v) { return cells.at(size_t(u) * 300 + v); }
    int32_t at(int32_t u, int32_t v) const { return cells.at(size_t(u) * 300 + v); }
};

// Serves both for points inside a stencil and for the top left corners of stamps in picture
// coordinates.
struct Vertex {
    int32_t x, y;
};

// Places a point at angle `a` around the centre (h / 2, h / 2). The division comes last and
// truncates toward zero, so offsets on both sides round toward the centre.
inline Vertex vertex(int32_t h, int32_t radius, int32_t a) {
    return {h / 2 + kuv::fixedSine(a) * radius / 1024, h / 2 + kuv::fixedSineShifted(a) * radius / 1024};
}

// Alternates outer points at radius h / 2 with inner ones at h / 4, half a step further on. With p
// = 5 and s3 = 0 the angles run 0, 102, 204, 307, 409 and so on, 1024 units making the full turn.
// The order matters, because star() joins each point to the next.
inline std::vector<Vertex> starVertices(int32_t h, int32_t p, int32_t s3) {
    std::vector<Vertex> result;
    for (int32_t i = 0; i < p; ++i) {
        result.push_back(vertex(h, h / 2, (i * 1024) / p - s3));
        result.push_back(vertex(h, h / 4, (i * 1024 + 512) / p - s3));
    }
    return result;
}

// Keeps the corners within 0 to h - 1. For h = 0 the second test turns each coordinate into -1;
// all corners then coincide, and polygon() draws no line and never indexes with them.
inline std::vector<Vertex> polygonVertices(int32_t h, int32_t p, int32_t s3) {
    std::vector<Vertex> result;
    for (int32_t i = 0; i < p; ++i) {
        Vertex v = vertex(h, h / 2, (i * 1024) / p - s3);
        for (int32_t* c : {&v.x, &v.y}) {
            if (*c < 0) *c = 0;
            if (*c >= h) *c = h - 1;
        }
        result.push_back(v);
    }
    return result;
}

// Draws the closed outline in D on a background of G, then floods the inside from the centre with
// the marker 34 and finally turns the marker into D. G and D must differ from each other and from
// 34.
inline Stencil star(int32_t h, int32_t p, int32_t s3, int32_t G, int32_t D) {
    Stencil st;
    std::fill(st.cells.begin(), st.cells.end(), G);
    const std::vector<Vertex> vs = starVertices(h, p, s3);
    const int32_t n = int32_t(vs.size());
    for (int32_t k = 0; k < n; ++k) {
        const Vertex A = vs[k], B = vs[(k + 1) % n];
        // The walks below stop before their larger end, so both end points are set here.
        st.at(A.x, A.y) = D;
        st.at(B.x, B.y) = D;
        // Each edge is walked along x and again along y, so a steep edge has no gaps for the flood
        // to leak through: from (0, 0) to (2, 6) the x walk sets two cells, the y walk six.
        // Rounding goes toward A, so direction matters: at x = 1, (0, 0) to (3, 2) gives y = 0,
        // but the reverse gives 1.
        if (A.x != B.x)
            for (int32_t x = std::min(A.x, B.x); x < std::max(A.x, B.x); ++x)
                st.at(x, A.y + (x - A.x) * (B.y - A.y) / (B.x - A.x)) = D;
        if (A.y != B.y)
            for (int32_t y = std::min(A.y, B.y); y < std::max(A.y, B.y); ++y)
                st.at(A.x + (y - A.y) * (B.x - A.x) / (B.y - A.y), y) = D;
    }
    st.at(h / 2, h / 2) = 34;
    // Marks a background cell that touches a marked one on any of four sides. Outline cells hold
    // D, not G, and so stop the spread.
    auto pass = [&](int32_t u, int32_t v) {
        if (st.at(u, v) == G && (st.at(u + 1, v) == 34 || st.at(u, v + 1) == 34 ||
                                 st.at(u - 1, v) == 34 || st.at(u, v - 1) == 34)) {
            st.at(u, v) = 34;
            return true;
        }
        return false;
    };
    // Repeats until a whole round changes nothing. pass() stands before `|| again` on purpose: the
    // other way round, short-circuiting would skip the remaining cells once one had changed.
    for (bool again = true; again;) {
        again = false;
        for (int32_t u = 1; u < h; ++u)
            for (int32_t v = 1; v < h; ++v) again = pass(u, v) || again;
        for (int32_t u = h - 1; u >= 2; --u)
            for (int32_t v = h - 1; v >= 2; --v) again = pass(u, v) || again;
    }
    for (int32_t u = 1; u < h; ++u)
        for (int32_t v = 1; v < h; ++v)
            if (st.at(u, v) == 34) st.at(u, v) = D;
    return st;
}

// Joins every pair of corners, diagonals included, and then fills each line of cells from its
// first to its last D. `extent`, if given, receives the largest coordinate that holds D, or 0 if
// nothing was drawn.
inline Stencil polygon(int32_t h, int32_t p, int32_t s3, int32_t G, int32_t D, int32_t* extent) {
    Stencil st;
    std::fill(st.cells.begin(), st.cells.end(), G);
    const std::vector<Vertex> vs = polygonVertices(h, p, s3);
    for (const Vertex a : vs)
        for (const Vertex b : vs) {
            // Of the two orders in which a pair comes up, just the one with rising x is drawn
            // here, and likewise for y below; this also keeps the divisor above 0.
            if (a.x < b.x)
                for (int32_t x = a.x; x <= b.x; ++x) st.at(x, a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x)) = D;
            if (a.y < b.y)
                for (int32_t y = a.y; y <= b.y; ++y) st.at(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), y) = D;
        }
    int32_t e = 0;
    for (int32_t u = 0; u < 300; ++u) {
        int32_t first = -1, last = -1;
        for (int32_t v = 0; v < 300; ++v)
            if (st.at(u, v) == D) {
                if (first == -1) first = v;
                last = v;
            }
        if (first == -1) continue;
        e = std::max({e, last, u});
        for (int32_t v = first; v < last; ++v) st.at(u, v) = D;
    }
    if (extent) *extent = e;
    return st;
}

// Cells with offsets 1 … h − 1 in both directions that hold `value`.
inline int32_t innerCount(const Stencil& st, int32_t h, int32_t value) {
    int32_t count = 0;
    for (int32_t u = 1; u < h; ++u)
        for (int32_t v = 1; v < h; ++v) count += st.at(u, v) == value;
    return count;
}

enum class Kind { Star, Polygon };

inline std::array<uint8_t, 7> forced(std::array<uint8_t, 7> s) {
    if (s[0] == 0) s[0] = 1;
    if (s[1] == 0) s[1] = 1;
    return s;
}

// Edge placement: the corner tables, in placement order.
inline std::vector<Vertex> edgeCorners(kuvtest::Rect pic, const std::array<uint8_t, 7>& s) {
    // q runs from -30 to 55, so stamps may hang over the picture's edge. Capping s[2] at 215 keeps
    // the spacing m between 13 and 85, never 0.
    const int32_t h = s[0] / 3, q = s[1] / 3 - 30, m = (255 - std::min<int32_t>(s[2], 215)) / 3;
    const int32_t W = pic.right - pic.left, H = pic.bottom - pic.top;
    // At least 3 stamps per side keep the divisors ny - 1 and nx - 1 above 0. With H = 300, q =
    // 10, m = 50 and h = 40 there are 5, offset by 60 each; the last ends at 10 + 240 + 40 = 290,
    // again 10 from the edge.
    const int32_t ny = std::max(3, (H - 2 * q) / m), nx = std::max(3, (W - 2 * q) / m);
    std::vector<Vertex> corners;
    for (int32_t i = 0; i < ny; ++i) {
        const int32_t oy = i * (H - 2 * q - h) / (ny - 1);
        corners.push_back({pic.left + q, pic.top + q + oy});
        corners.push_back({pic.right - h - q, pic.top + q + oy});
    }
    for (int32_t i = 0; i < nx; ++i) {
        const int32_t ox = i * (W - 2 * q - h) / (nx - 1);
        corners.push_back({pic.left + q + ox, pic.top + q});
        corners.push_back({pic.left + q + ox, pic.bottom - h - q});
    }
    return corners;
}

inline std::vector<uint8_t> edgeMask(Kind kind, kuvtest::Rect pic, std::array<uint8_t, 7> s,
                                     const std::vector<int32_t>& xs, const std::vector<int32_t>& ys) {
    s = forced(s);
    const int32_t h = s[0] / 3, p = s[4] / 30 + 3;
    const std::vector<Vertex> corners = edgeCorners(pic, s);
    const Stencil st = kind == Kind::Star ? star(h, p, s[3], 255, 0) : polygon(h, p, s[3], 255, 0, nullptr);
    std::vector<uint8_t> mask(xs.size() * ys.size());
    for (size_t row = 0; row < ys.size(); ++row)
        for (size_t column = 0; column < xs.size(); ++column) {
            const int32_t x = xs[column], y = ys[row];
            // Starts at 255 and drops to 0 for good once any stamp covers the sample, so
            // overlapping or repeated corners do no harm.
            uint8_t byte = 255;
            for (const Vertex c : corners)
                if (c.x < x && x < c.x + h && c.y < y && y < c.y + h)
                    if (byte == 0 || st.at(x - c.x, y - c.y) == 0) byte = 0;
            mask[row * xs.size() + column] = byte;
        }
    return mask;
}

enum class Start { Closed, CentralRectangle };

inline std::vector<uint8_t> randomMask(Kind kind, Start start, kuvtest::Rect pic, std::array<uint8_t, 7> s,
                                       const std::vector<int32_t>& xs, const std::vector<int32_t>& ys) {
    using kuv::wrapAdd, kuv::wrapMul, kuv::wrapSub;
    s = forced(s);
    const int32_t h = s[0] / 3, p = s[4] / 30 + 3;
    int32_t size = h;
    // For polygons this overwrites `size` with the extent actually drawn, so the placement below
    // uses that instead of h.
    const Stencil st = kind == Kind::Star ? star(h, p, s[3], 0, 255) : polygon(h, p, s[3], 0, 255, &size);
    const int32_t L = pic.left, T = pic.top, R = pic.right, B = pic.bottom;
    const int32_t W = R - L, H = B - T, S1 = s[1];
    const int32_t columns = int32_t(xs.size()), rows = int32_t(ys.size());
    std::vector<uint8_t> mask(xs.size() * ys.size(), 0);
    // Margins of the central rectangle: with W = 300, size = 40 and S1 = 51, bx is 260 * 51 / 510
    // = 26.
    const int32_t bx = (W - size) * S1 / 510, by = (H - size) * S1 / 510;
    if (start == Start::CentralRectangle)
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column) {
                const int32_t x = xs[column], y = ys[row];
                const bool in = bx < std::min(wrapSub(x, L), wrapSub(R, x)) &&
                                by < std::min(wrapSub(y, T), wrapSub(B, y));
                mask[row * columns + column] = in ? 255 : 0;
            }
    // s[2] is both the seed and, times 15, the number of stamps. The order and number of rand()
    // calls below fix every position, so none may be added, dropped or moved.
    kuv::srand(s[2]);
    for (int32_t n = 0; n < 15 * s[2]; ++n) {
        int32_t cx, cy;
        if (start == Start::Closed) {
            // The threshold falls as S1 grows, from 32010 at S1 = 1 to 0 at 255, so the whole
            // picture is chosen more often over the inner area.
            const int32_t t = (255 - S1) * 32767 / 260;
            const int32_t r0 = kuv::rand();
            // Averaging three draws gathers stamps toward the middle of their range. With the draw
            // for r0, each stamp here uses seven.
            auto m3 = [] {
                const int32_t a = kuv::rand(), b = kuv::rand(), c = kuv::rand();
                return (a + b + c) / 3;
            };
            if (r0 > t) {
                cx = wrapAdd(L, wrapMul(m3(), R - L - size) / 32767);
                cy = wrapAdd(T, wrapMul(m3(), B - T - size) / 32767);
            } else {
                // Keeps the stamp within a centred area: for W = 300 and S1 = 51 it starts 30 from
                // the left and is 240 wide, less `size` for the stamp itself.
                cx = wrapAdd(wrapAdd(L, (W * S1 / 255) / 2), wrapMul(m3(), (255 - S1) * W / 255 - size) / 32767);
                cy = wrapAdd(wrapAdd(T, (H * S1 / 255) / 2), wrapMul(m3(), (255 - S1) * H / 255 - size) / 32767);
            }
        } else {
            // Draws corners until one falls outside the central rectangle, so the number of rand()
            // calls varies from stamp to stamp.
            for (;;) {
                cx = wrapAdd(L, wrapMul(kuv::rand(), R - size - L) / 32767);
                cy = wrapAdd(T, wrapMul(kuv::rand(), B - size - T) / 32767);
                const bool central = bx < std::min(wrapSub(cx, L), wrapSub(wrapSub(R, size), cx)) &&
                                     by < std::min(wrapSub(cy, T), wrapSub(wrapSub(B, size), cy));
                if (!central) break;
            }
        }
        // Must precede the test below, which reads the first and last coordinates.
        if (rows == 0 || columns == 0) continue;
        const bool drawn = (wrapAdd(cx, size) > xs[0] && xs[columns - 1] > cx) ||
                           (wrapAdd(cy, size) > ys[0] && ys[rows - 1] > cy);
        if (!drawn) continue;
        // The search for the first coordinate not before the corner relies on ascending xs and ys.
        int32_t row0 = 0, col0 = 0;
        while (row0 < rows && ys[row0] < cy) ++row0;
        while (col0 < columns && xs[col0] < cx) ++col0;
        // `size` counts grid lines here, not coordinates: at step 4, 40 lines span 160 units.
        // Offsets beyond the shape read 0 from the stencil and leave the byte as it was.
        for (int32_t row = row0; row < std::min(row0 + size, rows); ++row)
            for (int32_t column = col0; column < std::min(col0 + size, columns); ++column) {
                const int32_t dx = wrapSub(xs[column], cx), dy = wrapSub(ys[row], cy);
                if (0 < dx && dx < 300 && 0 < dy && dy < 300) {
                    uint8_t& byte = mask[row * columns + column];
                    byte = (byte != 0 || st.at(dx, dy) != 0) ? 255 : 0;
                }
            }
    }
    return mask;
}

}  // namespace stampref

namespace stampref {

// The six stamped borders and the model of each.
struct StampedBorder {
    const char* deliverable;
    Kind kind;
    bool scattered;   // random stamping; else edge stamping
    Start start;      // of the scattered ones
};

inline constexpr StampedBorder kStampedBorders[] = {
    {"sterne", Kind::Star, false, Start::Closed},
    {"polygone", Kind::Polygon, false, Start::Closed},
    {"random-sterne-i", Kind::Star, true, Start::Closed},
    {"random-sterne-ii", Kind::Star, true, Start::CentralRectangle},
    {"random-polygone-ii", Kind::Polygon, true, Start::CentralRectangle},
    {"random-polygone-i", Kind::Polygon, true, Start::Closed},
};

inline std::vector<uint8_t> referenceMask(const StampedBorder& border, kuvtest::Rect pic,
                                          const std::array<uint8_t, 7>& sliders,
                                          const std::vector<int32_t>& xs,
                                          const std::vector<int32_t>& ys) {
    // Edge stamping has no use for `start`, so the value in those table entries has no effect.
    return border.scattered ? randomMask(border.kind, border.start, pic, sliders, xs, ys)
                            : edgeMask(border.kind, pic, sliders, xs, ys);
}

}  // namespace stampref

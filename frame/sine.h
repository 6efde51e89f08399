// Sines in fixed point: 1024 angle steps make a turn, 1024 stands for 1.0.
#pragma once

#include <array>
#include <cstdint>

namespace kuv {

// The quarter turn of sines, as integers and as doubles with the same values.
// round(1024 * sin(2 pi k / 1024)) for k = 0 .. 256; no entry sits near a half.
inline constexpr std::array<int32_t, 257> quarterSineTable = {
    0, 6, 13, 19, 25, 31, 38, 44, 50, 57, 63, 69, 75, 82, 88, 94,
    100, 107, 113, 119, 125, 132, 138, 144, 150, 156, 163, 169, 175, 181, 187, 194,
    200, 206, 212, 218, 224, 230, 237, 243, 249, 255, 261, 267, 273, 279, 285, 291,
    297, 303, 309, 315, 321, 327, 333, 339, 345, 351, 357, 363, 369, 374, 380, 386,
    392, 398, 403, 409, 415, 421, 426, 432, 438, 443, 449, 455, 460, 466, 472, 477,
    483, 488, 494, 499, 505, 510, 516, 521, 526, 532, 537, 543, 548, 553, 558, 564,
    569, 574, 579, 584, 590, 595, 600, 605, 610, 615, 620, 625, 630, 635, 640, 645,
    650, 654, 659, 664, 669, 674, 678, 683, 688, 692, 697, 702, 706, 711, 715, 720,
    724, 729, 733, 737, 742, 746, 750, 755, 759, 763, 767, 771, 775, 779, 784, 788,
    792, 796, 799, 803, 807, 811, 815, 819, 822, 826, 830, 834, 837, 841, 844, 848,
    851, 855, 858, 862, 865, 868, 872, 875, 878, 882, 885, 888, 891, 894, 897, 900,
    903, 906, 909, 912, 915, 917, 920, 923, 926, 928, 931, 934, 936, 939, 941, 944,
    946, 948, 951, 953, 955, 958, 960, 962, 964, 966, 968, 970, 972, 974, 976, 978,
    980, 982, 983, 985, 987, 989, 990, 992, 993, 995, 996, 998, 999, 1000, 1002, 1003,
    1004, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1016, 1017, 1018, 1018,
    1019, 1020, 1020, 1021, 1021, 1022, 1022, 1022, 1023, 1023, 1023, 1024, 1024, 1024, 1024, 1024,
    1024};

namespace sine_detail {

template <typename Entry>
constexpr std::array<Entry, 257> asEntries(const std::array<int32_t, 257>& entries) {
    std::array<Entry, 257> result{};
    for (size_t k = 0; k < entries.size(); ++k) result[k] = entries[k];
    return result;
}

// The whole turn unfolded from the quarter, so a sine is one look-up of the angle's low bits.
// The negated quarters keep the sign of a negated zero, as the quarter look-up gives it.
template <typename Entry>
constexpr std::array<Entry, 1024> fullTurn(const std::array<Entry, 257>& quarter) {
    std::array<Entry, 1024> turn{};
    for (int32_t step = 0; step < 1024; ++step) {
        if (step < 256) turn[step] = quarter[step];
        else if (step < 512) turn[step] = quarter[512 - step];
        else if (step < 768) turn[step] = -quarter[step - 512];
        else turn[step] = -quarter[1024 - step];
    }
    return turn;
}

}  // namespace sine_detail

inline constexpr std::array<double, 257> quarterSineTableReal =
    sine_detail::asEntries<double>(quarterSineTable);

namespace sine_detail {

inline constexpr std::array<int32_t, 1024> turnTable = fullTurn(quarterSineTable);
inline constexpr std::array<double, 1024> turnTableReal = fullTurn(quarterSineTableReal);

// The angle's place in the turn: its remainder by 1024, made positive.
inline uint32_t turnStep(int32_t angle) { return static_cast<uint32_t>(angle) & 1023u; }

}  // namespace sine_detail

// Truncation toward zero; angles beyond 32 bits are no effect's business and read as 0.
inline int32_t truncateAngle(double angle) {
    if (!(angle > -2147483649.0 && angle < 2147483648.0)) return 0;
    return static_cast<int32_t>(angle);
}

// Inline: the patterns take several sines a sample.
inline int32_t fixedSine(int32_t angle) { return sine_detail::turnTable[sine_detail::turnStep(angle)]; }

// 270 steps ahead, so not quite a cosine.
inline int32_t fixedSineShifted(int32_t angle) {
    return sine_detail::turnTable[(sine_detail::turnStep(angle) + 270u) & 1023u];
}

inline double realSine(double angle) {
    return sine_detail::turnTableReal[sine_detail::turnStep(truncateAngle(angle))];
}

inline double realSineShifted(double angle) { return realSine(angle + 270.0); }

}  // namespace kuv

// Division by a run-time divisor that can only take a few small values, such as one made from
// a slider: each of those values gets its own branch, where the compiler knows the divisor and
// multiplies instead of using the machine's slow divide. The quotient is the plain one.
#pragma once

#include <cstdint>
#include <utility>

namespace kuv {

namespace small_divisor_detail {

template <int32_t First, int32_t... Offset>
inline int32_t divide(int32_t a, int32_t d, std::integer_sequence<int32_t, Offset...>) {
    int32_t q = 0;
    const bool known = ((d == First + Offset ? (q = a / (First + Offset), true) : false) || ...);
    return known ? q : a / d;
}

}  // namespace small_divisor_detail

// a / d, truncating toward zero; fast for a d in First .. Last, plain for any other.
template <int32_t First, int32_t Last>
inline int32_t divideSmall(int32_t a, int32_t d) {
    static_assert(First > 0 && First <= Last);
    return small_divisor_detail::divide<First>(a, d, std::make_integer_sequence<int32_t, Last - First + 1>{});
}

}  // namespace kuv

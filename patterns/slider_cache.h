// Values worked out from slider bytes, kept while the bytes read at each sample stay the same.
// The bytes are still read through the handle at every sample; what is kept is worked out
// again as soon as one of them differs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/records.h"
#include "frame/values.h"

// A host may call with the stack aligned to 4 bytes only, while the compiler's vector stores
// into tables on the stack need 16: an effect that keeps such tables realigns its stack.
#define KUV_REALIGNS_STACK __attribute__((force_align_arg_pointer))

namespace kuv {

// The bytes of sliders Index... a kept table was worked out from; -1 before the first reading.
template <int... Index>
struct KeptSliders {
    std::array<int32_t, sizeof...(Index)> values;
};

template <int... Index>
KeptSliders<Index...> keptSliders() {
    KeptSliders<Index...> kept;
    kept.values.fill(-1);
    return kept;
}

// Reads the sliders anew; true when any differs from what `kept` holds, which then holds these.
template <int... Index>
bool slidersChanged(const HostContext* context, KeptSliders<Index...>& kept) {
    const std::array<int32_t, sizeof...(Index)> now{slider(context, Index)...};
    const bool changed = now != kept.values;
    kept.values = now;
    return changed;
}

// A table filled entry by entry as the samples ask for them.
template <typename Value, size_t Size>
struct LazyTable {
    std::array<Value, Size> values;
    std::array<uint8_t, Size> known;
};

template <typename Value, size_t Size>
void forget(LazyTable<Value, Size>& table) {
    table.known.fill(0);
}

// Entry k, worked out by `make()` the first time it is asked for.
template <typename Value, size_t Size, typename Make>
const Value& lookUp(LazyTable<Value, Size>& table, size_t k, Make&& make) {
    if (!table.known[k]) {
        table.values[k] = make();
        table.known[k] = 1;
    }
    return table.values[k];
}

}  // namespace kuv

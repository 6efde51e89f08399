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

// The slider bytes a kept table was worked out from; -1 before the first reading.
template <size_t Count>
struct KeptSliders {
    std::array<int, Count> indices;
    std::array<int32_t, Count> values;
};

template <typename... Index>
KeptSliders<sizeof...(Index)> keptSliders(Index... indices) {
    KeptSliders<sizeof...(Index)> kept{{static_cast<int>(indices)...}, {}};
    kept.values.fill(-1);
    return kept;
}

// Reads the sliders anew; true when any differs from what `kept` holds, which then holds these.
template <size_t Count>
bool slidersChanged(const HostContext* context, KeptSliders<Count>& kept) {
    bool changed = false;
    for (size_t k = 0; k < Count; ++k) {
        const int32_t value = slider(context, kept.indices[k]);
        changed |= value != kept.values[k];
        kept.values[k] = value;
    }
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

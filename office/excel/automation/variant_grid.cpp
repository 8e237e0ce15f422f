#include "office/excel/automation/variant_grid.h"

#include <new>
#include <stdexcept>

namespace verdaxo::automation {

VariantGrid::VariantGrid(int rows, int columns) : rows_(rows), columns_(columns) {
    if (rows < 1 || columns < 1) throw std::invalid_argument("an empty grid of values");
    // The first bound is the leftmost dimension, which varies fastest in memory.
    SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(rows), 1}, {static_cast<ULONG>(columns), 1}};
    array_ = ::SafeArrayCreate(VT_VARIANT, 2, bounds);
    if (array_ == nullptr) throw std::bad_alloc();
    void* data = nullptr;
    if (FAILED(::SafeArrayAccessData(array_, &data))) {
        ::SafeArrayDestroy(array_);
        throw std::bad_alloc();
    }
    data_ = static_cast<VARIANT*>(data);
}

VariantGrid::~VariantGrid() {
    if (array_ == nullptr) return;
    ::SafeArrayUnaccessData(array_);
    ::SafeArrayDestroy(array_);
}

Variant VariantGrid::release() {
    ::SafeArrayUnaccessData(array_);
    data_ = nullptr;
    SAFEARRAY* array = array_;
    array_ = nullptr;
    return Variant::ofArray(array);
}

}  // namespace verdaxo::automation

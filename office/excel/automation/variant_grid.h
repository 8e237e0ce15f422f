#pragma once
// Values for a rectangle of cells in one call: a two-dimensional SAFEARRAY of
// VARIANTs, the first dimension the rows, the second the columns, both from 1, as a
// range takes them. Every element starts empty.

// clang-format off
#include <windows.h>  // first: the other headers of Windows build on it
// clang-format on
#include <oaidl.h>

#include "office/excel/automation/variant.h"

namespace verdaxo::automation {

class VariantGrid {
  public:
    // Throws std::bad_alloc.
    VariantGrid(int rows, int columns);
    ~VariantGrid();
    VariantGrid(const VariantGrid&) = delete;
    VariantGrid& operator=(const VariantGrid&) = delete;

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // The element of (row, column), counted from 1; it owns what is put in it.
    VARIANT& at(int row, int column) {
        return data_[(row - 1) + static_cast<long long>(column - 1) * rows_];
    }
    // The whole grid as one argument; the grid is empty afterwards.
    Variant release();

  private:
    SAFEARRAY* array_ = nullptr;
    VARIANT* data_ = nullptr;
    int rows_;
    int columns_;
};

}  // namespace verdaxo::automation

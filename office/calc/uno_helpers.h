#pragma once
// Small helpers the live sheet's parts share: a cell range's address in the office,
// lengths in the office's unit, settings put back when a step ends, and the short
// names of the office's types they write (for the plugin's own sources alone).

#include <cmath>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <functional>
#include <utility>

#include "office/cell_range.h"

namespace verdaxo::calc {

inline css::uno::Reference<css::beans::XPropertySet> properties(
    const css::uno::Reference<css::uno::XInterface>& object) {
    return css::uno::Reference<css::beans::XPropertySet>(object, css::uno::UNO_QUERY_THROW);
}

inline css::table::CellRangeAddress addressOn(sal_Int16 sheet, const CellRange& range) {
    css::table::CellRangeAddress result;
    result.Sheet = sheet;
    result.StartColumn = range.firstColumn - 1;
    result.StartRow = range.firstRow - 1;
    result.EndColumn = range.lastColumn - 1;
    result.EndRow = range.lastRow - 1;
    return result;
}

inline sal_Int32 hundredthsOfMillimetre(double millimetres) {
    return static_cast<sal_Int32>(std::lround(millimetres * 100));
}

// Puts a setting of the office back when the step that changed it ends, however it
// ends. When the office or the document is gone, that fails quietly: the failure is
// reported by the call that found it.
class PutBack {
  public:
    explicit PutBack(std::function<void()> undo) : undo_(std::move(undo)) {}
    PutBack(PutBack&& other) noexcept : undo_(std::exchange(other.undo_, {})) {}
    PutBack& operator=(PutBack&&) = delete;
    ~PutBack() {
        if (!undo_) return;
        try {
            undo_();
        } catch (const css::uno::Exception&) {
        }
    }

  private:
    std::function<void()> undo_;
};

}  // namespace verdaxo::calc

namespace verdaxo {

namespace uno = css::uno;
using calc::addressOn;
using calc::hundredthsOfMillimetre;
using calc::properties;
using calc::PutBack;
using css::beans::XPropertySet;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;

}  // namespace verdaxo

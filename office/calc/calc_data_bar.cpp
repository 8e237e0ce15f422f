// The live sheet's data bars: a conditional format of the office's own kind.

#include <array>
#include <charconv>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/ConditionEntryType.hpp>
#include <com/sun/star/sheet/DataBarEntryType.hpp>
#include <com/sun/star/sheet/XConditionalFormat.hpp>
#include <com/sun/star/sheet/XConditionalFormats.hpp>
#include <com/sun/star/sheet/XDataBarEntry.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <string>

#include "office/calc/calc_sheet.h"
#include "office/calc/uno_helpers.h"

namespace verdaxo {
namespace {

// A bound as the office reads it: the shortest text that gives the number back.
OUString boundText(double bound) {
    // The shortest form of a double takes at most 24 characters (-2.2250738585072014e-308), so 32
    // always suffice and the error code needs no look. The decimal sign is a point whatever the
    // locale: 0.5 gives "0.5".
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), bound).ptr;
    // to_chars() writes no closing NUL; the string made from the digits supplies the one
    // createFromAscii() reads up to.
    return OUString::createFromAscii(std::string(digits.data(), end).c_str());
}

}  // namespace

void CalcSheet::doAddDataBar(const CellRange& range, const DataBar& bar) {
    send();
    run([&] {
        // createByRange() takes a collection of ranges, so even a single rectangle goes into a
        // container of its own.
        const Reference<css::sheet::XSheetCellRangeContainer> ranges(
            Reference<css::lang::XMultiServiceFactory>(document_, UNO_QUERY_THROW)
                ->createInstance("com.sun.star.sheet.SheetCellRanges"),
            UNO_QUERY_THROW);
        ranges->addRangeAddress(address(range), false);
        const Reference<css::sheet::XConditionalFormats> formats(
            properties(sheet_)->getPropertyValue("ConditionalFormats"), UNO_QUERY_THROW);
        // The call returns only the new format's ID, not the format, hence the search by ID below.
        const sal_Int32 id = formats->createByRange(
            Reference<css::sheet::XSheetCellRanges>(ranges, UNO_QUERY_THROW));
        for (const Reference<css::sheet::XConditionalFormat>& format :
             formats->getConditionalFormats()) {
            sal_Int32 formatId = 0;
            properties(format)->getPropertyValue("ID") >>= formatId;
            if (formatId != id) continue;
            // The entry goes in at position 0, which is where getByIndex(0) picks it up again.
            format->createEntry(css::sheet::ConditionEntryType::DATABAR, 0);
            const Reference<XPropertySet> entry =
                properties(Reference<uno::XInterface>(format->getByIndex(0), UNO_QUERY_THROW));
            // A new bar has its two bounds already, which take their settings as they are.
            Sequence<Reference<css::sheet::XDataBarEntry>> bounds;
            entry->getPropertyValue("DataBarEntries") >>= bounds;
            // Guards the two indexings below. It also catches a property of another type: the
            // extraction then leaves the sequence empty.
            if (bounds.getLength() != 2)
                throw uno::RuntimeException("a data bar without two bounds");
            // Both ends are fixed values, so the bars' scale comes from the caller's lowest and
            // highest and not from the numbers in the cells.
            bounds[0]->setType(css::sheet::DataBarEntryType::DATABAR_VALUE);
            bounds[0]->setFormula(boundText(bar.lowest));
            bounds[1]->setType(css::sheet::DataBarEntryType::DATABAR_VALUE);
            bounds[1]->setFormula(boundText(bar.highest));
            entry->setPropertyValue("DataBarEntries", Any(bounds));
            entry->setPropertyValue("Color", Any(static_cast<sal_Int32>(bar.colour)));
            entry->setPropertyValue("UseGradient", Any(false));
            entry->setPropertyValue("ShowValue", Any(bar.valueShown));
        }
        // Asked after the writes, because a closed document may have taken them without an error.
        checkDocumentAlive();
    });
}

}  // namespace verdaxo

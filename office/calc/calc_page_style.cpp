// The live sheet's page: its page style (margins, paper, scaling, the page footer),
// print area, title row and page breaks.

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XHeaderFooterContent.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <map>

#include "office/calc/calc_sheet.h"
#include "office/calc/uno_helpers.h"
#include "office/calc/uno_text.h"

namespace verdaxo {

void CalcSheet::doSetPrintLayout(const PrintLayout& layout) {
    const PageSetup& pageSetup = layout.page;
    send();
    run([&] {
        OUString styleName;
        properties(sheet_)->getPropertyValue("PageStyle") >>= styleName;
        const Reference<css::style::XStyleFamiliesSupplier> styles(document_, UNO_QUERY_THROW);
        const Reference<css::container::XNameAccess> pageStyles(
            styles->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
        const Reference<XPropertySet> page(pageStyles->getByName(styleName), UNO_QUERY_THROW);

        const Reference<css::sheet::XHeaderFooterContent> footer(
            page->getPropertyValue("RightPageFooterContent"), UNO_QUERY_THROW);
        footer->getLeftText()->setString(OUString());
        footer->getRightText()->setString(OUString());
        const Reference<css::text::XText> centre = footer->getCenterText();
        centre->setString(OUString());
        const Reference<css::lang::XMultiServiceFactory> factory(document_, UNO_QUERY_THROW);
        const auto appendField = [&](const Text& before, const char* field) {
            centre->insertString(centre->getEnd(), toUno(before), false);
            centre->insertTextContent(
                centre->getEnd(),
                Reference<css::text::XTextContent>(
                    factory->createInstance(OUString::createFromAscii(field)), UNO_QUERY_THROW),
                false);
        };
        appendField(pageSetup.footerBeforeNumber, "com.sun.star.text.TextField.PageNumber");
        appendField(pageSetup.footerBeforeCount, "com.sun.star.text.TextField.PageCount");

        constexpr sal_Int32 kA4Long = 29700;
        constexpr sal_Int32 kA4Short = 21000;
        // Set in one call, so that the office lays the pages out once, not per setting.
        // The names in order, as the call takes them.
        const std::map<OUString, Any> settings = {
            // Calc's footer lies inside the bottom margin: the page's edge to the footer
            // is the footer margin, the footer's height the rest of the bottom margin.
            {"BottomMargin", Any(hundredthsOfMillimetre(pageSetup.marginHeaderFooter))},
            {"CenterHorizontally", Any(true)},
            {"FooterHeight",
             Any(hundredthsOfMillimetre(pageSetup.marginTopBottom - pageSetup.marginHeaderFooter))},
            {"FooterIsDynamicHeight", Any(false)},
            {"FooterIsOn", Any(true)},
            {"FooterIsShared", Any(true)},
            {"HeaderIsOn", Any(false)},
            {"IsLandscape", Any(pageSetup.landscape)},
            {"LeftMargin", Any(hundredthsOfMillimetre(pageSetup.marginLeftRight))},
            {"LeftPageFooterContent", Any(footer)},
            {"RightMargin", Any(hundredthsOfMillimetre(pageSetup.marginLeftRight))},
            {"RightPageFooterContent", Any(footer)},
            {"ScaleToPagesX", Any(static_cast<sal_Int16>(pageSetup.pagesWide))},
            {"ScaleToPagesY", Any(static_cast<sal_Int16>(0))},
            {"Size", Any(pageSetup.landscape ? css::awt::Size(kA4Long, kA4Short)
                                             : css::awt::Size(kA4Short, kA4Long))},
            {"TopMargin", Any(hundredthsOfMillimetre(pageSetup.marginTopBottom))},
        };
        Sequence<OUString> names(static_cast<sal_Int32>(settings.size()));
        Sequence<Any> values(static_cast<sal_Int32>(settings.size()));
        sal_Int32 index = 0;
        for (const auto& [name, value] : settings) {
            names.getArray()[index] = name;
            values.getArray()[index] = value;
            ++index;
        }
        Reference<css::beans::XMultiPropertySet>(page, UNO_QUERY_THROW)
            ->setPropertyValues(names, values);

        const Reference<css::sheet::XPrintAreas> areas(sheet_, UNO_QUERY_THROW);
        const css::table::CellRangeAddress printArea = address(layout.printArea);
        areas->setPrintAreas(Sequence<css::table::CellRangeAddress>(&printArea, 1));
        if (layout.titleRow > 0) {
            css::table::CellRangeAddress title = address({layout.titleRow, 1, layout.titleRow, 1});
            areas->setTitleRows(title);
            areas->setPrintTitleRows(true);
        } else {
            areas->setPrintTitleRows(false);
        }

        const Reference<css::table::XColumnRowRange> lines(sheet_, UNO_QUERY_THROW);
        const Reference<css::table::XTableRows> rows = lines->getRows();
        // Manual breaks, as the menu's row break makes them.
        for (const int row : layout.pageBreaks) {
            properties(Reference<uno::XInterface>(rows->getByIndex(row - 1), UNO_QUERY_THROW))
                ->setPropertyValue("IsStartOfNewPage", Any(true));
        }
    });
}

}  // namespace verdaxo

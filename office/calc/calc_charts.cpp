// The live sheet's charts: made over its cells, anchored to a cell, drawn once.

#include <algorithm>
#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/awt/Rectangle.hpp>
#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/chart/ChartDataRowSource.hpp>
#include <com/sun/star/chart/ChartLegendPosition.hpp>
#include <com/sun/star/chart/XAxisXSupplier.hpp>
#include <com/sun/star/chart/XAxisYSupplier.hpp>
#include <com/sun/star/chart/XChartDocument.hpp>
#include <com/sun/star/chart/XDiagram.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XEmbeddedObjectSupplier.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableCharts.hpp>
#include <com/sun/star/table/XTableChartsSupplier.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "office/calc/calc_sheet.h"
#include "office/calc/uno_helpers.h"
#include "office/calc/uno_text.h"
#include "office/sheet_limits.h"

namespace verdaxo {

namespace {

// The chart is drawn once, when every change is made, not after each.
PutBack drawnOnceWhenDone(const Reference<css::frame::XModel>& chart) {
    chart->lockControllers();
    return PutBack([chart] { chart->unlockControllers(); });
}

// The office takes a chart's data by columns.
void checkChartColumn(const CellRange& range) {
    if (range.firstColumn != range.lastColumn || range.firstRow > range.lastRow) {
        throw std::invalid_argument("a live chart's range is one column");
    }
}

}  // namespace

sal_Int16 CalcSheet::sheetIndexOf(const Text& name) {
    if (name_ && *name_ == name) return sheetIndex_;
    const Reference<css::container::XIndexAccess> sheets(document_->getSheets(), UNO_QUERY_THROW);
    const OUString wanted = toUno(name);
    for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
        const Reference<css::container::XNamed> sheet(sheets->getByIndex(i), UNO_QUERY_THROW);
        if (sheet->getName() == wanted) return static_cast<sal_Int16>(i);
    }
    throw std::invalid_argument("a chart's data on a sheet that is not there: " + toUtf8(name));
}

// Charts are named within the document; the user sees the names in the navigator.
OUString CalcSheet::unusedChartName() {
    const Reference<css::table::XTableCharts> charts =
        Reference<css::table::XTableChartsSupplier>(sheet_, UNO_QUERY_THROW)->getCharts();
    for (int number = 1;; ++number) {
        const OUString name = toUno(u"Диаграмма " + fromUtf8(std::to_string(number)));
        if (!charts->hasByName(name)) return name;
    }
}

void CalcSheet::doAddChart(const ChartSpec& spec) {
    checkChartColumn(spec.categories);
    if (spec.categories.firstRow == 1) throw std::invalid_argument("no row above the categories");
    const std::size_t shown = spec.kind == ChartSpec::Kind::Pie ? 1 : spec.series.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const ChartSeries& series = spec.series[i];
        checkChartColumn(series.values);
        if (series.values.firstRow != spec.categories.firstRow ||
            series.values.lastRow != spec.categories.lastRow) {
            throw std::invalid_argument("a series' values beside its categories");
        }
        if (series.nameRow != series.values.firstRow - 1 ||
            series.nameColumn != series.values.firstColumn) {
            throw std::invalid_argument("a live chart's series name above its values");
        }
    }
    send();
    run([&] {
        // The categories' column and each series' column with its name on top: the
        // office takes the first row for the series' names, the first column for the
        // categories.
        const sal_Int16 dataSheet = sheetIndexOf(spec.dataSheet);
        const CellRange& c = spec.categories;
        std::vector<css::table::CellRangeAddress> ranges = {
            addressOn(dataSheet, {c.firstRow - 1, c.firstColumn, c.lastRow, c.lastColumn})};
        for (std::size_t i = 0; i < shown; ++i) {
            const CellRange& v = spec.series[i].values;
            ranges.push_back(
                addressOn(dataSheet, {v.firstRow - 1, v.firstColumn, v.lastRow, v.lastColumn}));
        }

        // Sized in the sheet's columns as they are and its standard rows (as the last
        // row of the sheet is, which nothing changes).
        const OUString cornerAndSize[] = {"Position", "Size"};
        const int lastColumn = std::min(spec.anchorColumn + spec.widthInColumns - 1, kSheetColumns);
        const Sequence<Any> across =
            Reference<css::beans::XMultiPropertySet>(
                sheet_->getCellRangeByPosition(spec.anchorColumn - 1, spec.anchorRow - 1,
                                               lastColumn - 1, spec.anchorRow - 1),
                UNO_QUERY_THROW)
                ->getPropertyValues(Sequence<OUString>(cornerAndSize, 2));
        css::awt::Point corner;
        css::awt::Size width;
        across[0] >>= corner;
        across[1] >>= width;
        sal_Int32 rowHeight = 0;
        properties(Reference<uno::XInterface>(
                       Reference<css::table::XColumnRowRange>(sheet_, UNO_QUERY_THROW)
                           ->getRows()
                           ->getByIndex(kSheetRows - 1),
                       UNO_QUERY_THROW))
            ->getPropertyValue("Height") >>= rowHeight;
        const css::awt::Rectangle place(corner.X, corner.Y, width.Width,
                                        rowHeight * spec.heightInRows);

        const Reference<css::table::XTableCharts> charts =
            Reference<css::table::XTableChartsSupplier>(sheet_, UNO_QUERY_THROW)->getCharts();
        const OUString name = unusedChartName();
        charts->addNewByName(name, place,
                             Sequence<css::table::CellRangeAddress>(
                                 ranges.data(), static_cast<sal_Int32>(ranges.size())),
                             true, true);
        // Anchored to its cell, as a file anchors it: it moves with the rows above it.
        const Reference<css::container::XIndexAccess> shapes(
            Reference<css::drawing::XDrawPagesSupplier>(document_, UNO_QUERY_THROW)
                ->getDrawPages()
                ->getByIndex(sheetIndex_),
            UNO_QUERY_THROW);
        properties(
            Reference<uno::XInterface>(shapes->getByIndex(shapes->getCount() - 1), UNO_QUERY_THROW))
            ->setPropertyValue("Anchor", Any(sheet_->getCellByPosition(spec.anchorColumn - 1,
                                                                       spec.anchorRow - 1)));
        const Reference<css::document::XEmbeddedObjectSupplier> embedded(charts->getByName(name),
                                                                         UNO_QUERY_THROW);
        const Reference<css::chart::XChartDocument> chart(embedded->getEmbeddedObject(),
                                                          UNO_QUERY_THROW);
        const Reference<css::lang::XMultiServiceFactory> factory(chart, UNO_QUERY_THROW);
        const PutBack drawn =
            drawnOnceWhenDone(Reference<css::frame::XModel>(chart, UNO_QUERY_THROW));
        // A new chart has bars already: only a pie needs another diagram.
        if (spec.kind == ChartSpec::Kind::Pie) {
            chart->setDiagram(Reference<css::chart::XDiagram>(
                factory->createInstance("com.sun.star.chart.PieDiagram"), UNO_QUERY_THROW));
        }
        const Reference<XPropertySet> diagram = properties(chart->getDiagram());
        diagram->setPropertyValue("DataRowSource", Any(css::chart::ChartDataRowSource_COLUMNS));

        const Reference<XPropertySet> document = properties(chart);
        document->setPropertyValue("HasMainTitle", Any(true));
        properties(chart->getTitle())->setPropertyValue("String", Any(toUno(spec.title)));
        document->setPropertyValue("HasLegend", Any(spec.kind != ChartSpec::Kind::Bar));
        if (spec.kind != ChartSpec::Kind::Bar) {
            properties(chart->getLegend())
                ->setPropertyValue("Alignment", Any(spec.kind == ChartSpec::Kind::Pie
                                                        ? css::chart::ChartLegendPosition_RIGHT
                                                        : css::chart::ChartLegendPosition_BOTTOM));
        }
        if (spec.kind != ChartSpec::Kind::Pie) {
            // A bar chart lies: its categories run down, the first on top.
            diagram->setPropertyValue("Vertical", Any(spec.kind == ChartSpec::Kind::Bar));
            const Reference<css::chart::XAxisYSupplier> values(diagram, UNO_QUERY_THROW);
            const Reference<XPropertySet> valueAxis = properties(values->getYAxis());
            valueAxis->setPropertyValue("AutoMin", Any(false));
            valueAxis->setPropertyValue("Min", Any(0.0));
            if (spec.valueStep > 0) {
                valueAxis->setPropertyValue("AutoStepMain", Any(false));
                valueAxis->setPropertyValue("StepMain", Any(static_cast<double>(spec.valueStep)));
            }
            if (spec.kind == ChartSpec::Kind::Bar) {
                const Reference<css::chart::XAxisXSupplier> categories(diagram, UNO_QUERY_THROW);
                properties(categories->getXAxis())->setPropertyValue("ReverseDirection", Any(true));
            }
        }
        checkDocumentAlive();
    });
}

}  // namespace verdaxo

// The Excel sheet's charts: a chart object placed over the sheet's cells, its series
// read from ranges of a sheet of the workbook.

#include "office/excel/excel_address.h"
#include "office/excel/excel_sheet.h"

namespace verdaxo {

using automation::Dispatch;
using automation::Variant;

namespace {

// Excel's constants, as its object model documents them.
constexpr long kPie = 5;
constexpr long kBarClustered = 57;
constexpr long kColumnClustered = 51;
constexpr long kLegendRight = -4152;
constexpr long kLegendBottom = -4107;
constexpr long kCategoryAxis = 1;
constexpr long kValueAxis = 2;

}  // namespace

void ExcelSheet::doAddChart(const ChartSpec& wanted) {
    send();
    run([wanted](Objects& objects, Dispatch&) {
        // Sized in the sheet's columns as they are and its standard rows.
        const Text anchor = excelCellAddress(wanted.anchorRow, wanted.anchorColumn);
        Dispatch corner = objects.sheet.object({L"Range"}, "Range", Variant::ofText(anchor));
        const Text across =
            anchor + u":" +
            excelCellAddress(wanted.anchorRow, wanted.anchorColumn + wanted.widthInColumns - 1);
        Dispatch span = objects.sheet.object({L"Range"}, "Range", Variant::ofText(across));
        const Variant left = corner.get({L"Left"});
        const Variant top = corner.get({L"Top"});
        const Variant width = span.get({L"Width"});
        const double rowHeight = objects.sheet.get({L"StandardHeight"}).asDouble();
        Dispatch holder = Dispatch::from(objects.sheet.call({L"ChartObjects"}), "ChartObjects");
        Dispatch placed =
            Dispatch::from(holder.call({L"Add"}, Variant(left), Variant(top), Variant(width),
                                       Variant::ofDouble(rowHeight * wanted.heightInRows)),
                           "ChartObject");
        Dispatch chart = placed.object({L"Chart"}, "Chart");
        // The series' data by ranges, not by reference texts, which an Excel set to R1C1
        // references reads otherwise.
        Dispatch data = objects.workbook->object({L"Worksheets"}, "Sheets")
                            .object({L"Item"}, "Worksheet", Variant::ofText(wanted.dataSheet));
        const auto range = [&data](const CellRange& cells) {
            return data.object({L"Range"}, "Range", Variant::ofText(excelRangeAddress(cells)));
        };
        const Dispatch categories = range(wanted.categories);
        const std::size_t shown = wanted.kind == ChartSpec::Kind::Pie ? 1 : wanted.series.size();
        Dispatch collection = Dispatch::from(chart.call({L"SeriesCollection"}), "SeriesCollection");
        // Excel may plot what is selected into a new chart: the chart keeps only its own.
        for (double left = collection.get({L"Count"}).asDouble(); left > 0; --left) {
            Dispatch::from(collection.call({L"Item"}, Variant::ofInt(1)), "Series")
                .call({L"Delete"});
        }
        for (std::size_t i = 0; i < shown; ++i) {
            const ChartSeries& series = wanted.series[i];
            Dispatch added = Dispatch::from(collection.call({L"NewSeries"}), "Series");
            const Dispatch name =
                range({series.nameRow, series.nameColumn, series.nameRow, series.nameColumn});
            added.put({L"Name"}, Variant::ofDispatch(name.get()));
            added.put({L"Values"}, Variant::ofDispatch(range(series.values).get()));
            added.put({L"XValues"}, Variant::ofDispatch(categories.get()));
        }
        // The type once the chart has its data: an empty chart may refuse it.
        const long type = wanted.kind == ChartSpec::Kind::Pie   ? kPie
                          : wanted.kind == ChartSpec::Kind::Bar ? kBarClustered
                                                                : kColumnClustered;
        chart.put({L"ChartType"}, Variant::ofInt(type));
        chart.put({L"HasTitle"}, Variant::ofBool(true));
        chart.object({L"ChartTitle"}, "ChartTitle").put({L"Text"}, Variant::ofText(wanted.title));
        const bool legend = wanted.kind != ChartSpec::Kind::Bar;
        chart.put({L"HasLegend"}, Variant::ofBool(legend));
        if (legend) {
            chart.object({L"Legend"}, "Legend")
                .put({L"Position"},
                     Variant::ofInt(wanted.kind == ChartSpec::Kind::Pie ? kLegendRight
                                                                        : kLegendBottom));
        }
        if (wanted.kind != ChartSpec::Kind::Pie) {
            Dispatch values =
                Dispatch::from(chart.call({L"Axes"}, Variant::ofInt(kValueAxis)), "Axis");
            values.put({L"MinimumScale"}, Variant::ofDouble(0));
            // Counts step by whole numbers.
            if (wanted.valueStep > 0) {
                values.put({L"MajorUnit"}, Variant::ofDouble(wanted.valueStep));
            }
        }
        if (wanted.kind == ChartSpec::Kind::Bar) {
            // A bar chart lies: its categories run down, the first on top.
            Dispatch::from(chart.call({L"Axes"}, Variant::ofInt(kCategoryAxis)), "Axis")
                .put({L"ReversePlotOrder"}, Variant::ofBool(true));
        }
    });
}

}  // namespace verdaxo

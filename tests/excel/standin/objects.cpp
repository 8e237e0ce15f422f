#include "tests/excel/standin/objects.h"

#include <oleauto.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "tests/excel/standin/faults.h"
#include "tests/excel/standin/model.h"

namespace verdaxo::standin {
namespace {

bool exiting = false;

// The fixed ids the program relies on; the rest are the stand-in's own.
enum : DISPID {
    kItem = 170,
    kColumnWidth = 242,
    kVisible = 1000,
    kWorkbooks,
    kActiveWorkbook,
    kActiveSheet,
    kCells,
    kQuit,
    kPrintCommunication,
    kScreenUpdating,
    kUserControl,
    kVerdaxoDump,
    kVerdaxoExit,
    kAdd,
    kCount,
    kWorksheets,
    kSheets,
    kWindows,
    kBuiltinProperties,
    kActivate,
    kSave,
    kSaveAs,
    kClose,
    kName,
    kRange,
    kPageSetup,
    kChartObjects,
    kStandardHeight,
    kIndex,
    kValue,
    kValue2,
    kFormula,
    kFont,
    kNumberFormat,
    kWrapText,
    kAutoFilter,
    kRows,
    kAutoFit,
    kLeft,
    kTop,
    kWidth,
    kHeight,
    kPageBreak,
    kBold,
    kSize,
    kSplitRow,
    kSplitColumn,
    kFreezePanes,
    kChart,
    kChartType,
    kHasTitle,
    kChartTitle,
    kText,
    kHasLegend,
    kLegend,
    kPosition,
    kSeriesCollection,
    kNewSeries,
    kXValues,
    kValues,
    kAxes,
    kMinimumScale,
    kReversePlotOrder,
    kMove,
    kRow,
    kColumn,
    kAddress,
    kHorizontalAlignment,
    kVerticalAlignment,
    kDelete,
    kFormatConditions,
    kAddDatabar,
    kMinPoint,
    kMaxPoint,
    kBarColor,
    kModify,
    kType,
    kHwnd,
    kBag
};

std::string numberText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// A setting's value as the dump shows it: numbers plainly, truth as 1 and 0.
Text settingText(const VARIANT& value) {
    switch (value.vt) {
        case VT_BOOL:
            return value.boolVal != VARIANT_FALSE ? u"1" : u"0";
        case VT_BSTR:
            return Text(reinterpret_cast<const char16_t*>(value.bstrVal),
                        ::SysStringLen(value.bstrVal));
        case VT_EMPTY:
            return u"";
        default: {
            VARIANT number;
            ::VariantInit(&number);
            if (FAILED(
                    ::VariantChangeTypeEx(&number, const_cast<VARIANT*>(&value), 1033, 0, VT_R8))) {
                throw CallError(DISP_E_TYPEMISMATCH);
            }
            return fromUtf8(numberText(number.dblVal));
        }
    }
}

void set(std::vector<Setting>& settings, const std::string& key, Text value) {
    for (Setting& setting : settings) {
        if (setting.key == key) {
            setting.value = std::move(value);
            return;
        }
    }
    settings.push_back({key, std::move(value)});
}

const Text* find(const std::vector<Setting>& settings, const std::string& key) {
    for (const Setting& setting : settings) {
        if (setting.key == key) return &setting.value;
    }
    return nullptr;
}

// A property bag: named settings of declared types, kept under a prefix.
// Types: b truth, i whole number, d number, t text, z zoom (false or a whole number).
struct BagMember {
    const wchar_t* name;
    char type;
};

class Bag : public AutomationObject {
  public:
    Bag(std::vector<Setting>& target, std::string prefix, std::vector<BagMember> names)
        : target_(target), prefix_(std::move(prefix)), names_(std::move(names)) {
        for (std::size_t i = 0; i < names_.size(); ++i) {
            members_.push_back({names_[i].name, kBag + static_cast<DISPID>(i), Kind::GetPut});
        }
    }

  protected:
    const std::vector<Member>& members() const override { return members_; }
    void invoke(DISPID id, bool put, const Arguments& arguments, VARIANT* result) override {
        const BagMember& member = names_.at(static_cast<std::size_t>(id - kBag));
        const std::wstring wide(member.name);
        const std::string key = prefix_ + std::string(wide.begin(), wide.end());
        arguments.expect(0, 0);
        if (put && key == "PageSetup.PaperSize" && noPrinter()) throw applicationError();
        if (!put) {
            const Text* value = find(target_, key);
            returnText(result, value != nullptr ? *value : Text());
            return;
        }
        const VARIANT& value = arguments.value();
        VARIANT converted;
        ::VariantInit(&converted);
        VARTYPE type = VT_BSTR;
        switch (member.type) {
            case 'b':
                type = VT_BOOL;
                break;
            case 'i':
                type = VT_I4;
                break;
            case 'd':
                type = VT_R8;
                break;
            case 'z':
                type = value.vt == VT_BOOL ? VT_BOOL : VT_I4;
                break;
            default:
                type = VT_BSTR;
        }
        if (value.vt == VT_EMPTY || value.vt == VT_DISPATCH || (value.vt & VT_ARRAY) != 0 ||
            FAILED(
                ::VariantChangeTypeEx(&converted, const_cast<VARIANT*>(&value), 1033, 0, type))) {
            throw CallError(DISP_E_TYPEMISMATCH);
        }
        if (member.type == 'z' && type == VT_BOOL && converted.boolVal != VARIANT_FALSE) {
            throw applicationError();  // zoom is off or a percentage
        }
        set(target_, key, settingText(converted));
        ::VariantClear(&converted);
    }

  protected:
    std::vector<Member> members_;

  private:
    std::vector<Setting>& target_;
    std::string prefix_;
    std::vector<BagMember> names_;
};

class Range;

class Font : public AutomationObject {
  public:
    Font(Sheet& sheet, std::vector<Box> areas) : sheet_(sheet), areas_(std::move(areas)) {}

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {{L"Bold", kBold, Kind::GetPut},
                                                 {L"Size", kSize, Kind::GetPut}};
        return list;
    }
    void invoke(DISPID id, bool put, const Arguments& arguments, VARIANT* result) override {
        arguments.expect(0, 0);
        const std::string attribute = id == kBold ? "bold" : "size";
        if (!put) {
            returnText(result, u"");
            return;
        }
        Text value;
        if (id == kBold) {
            VARIANT v = arguments.value();
            if (v.vt == VT_BSTR) throw CallError(DISP_E_TYPEMISMATCH);
            VARIANT truth;
            ::VariantInit(&truth);
            if (FAILED(::VariantChangeTypeEx(&truth, &v, 1033, 0, VT_BOOL))) {
                throw CallError(DISP_E_TYPEMISMATCH);
            }
            value = truth.boolVal != VARIANT_FALSE ? u"1" : u"0";
        } else {
            VARIANT v = arguments.value();
            VARIANT number;
            ::VariantInit(&number);
            if (v.vt == VT_BSTR || FAILED(::VariantChangeTypeEx(&number, &v, 1033, 0, VT_R8))) {
                throw CallError(DISP_E_TYPEMISMATCH);
            }
            if (number.dblVal < 1 || number.dblVal > 409) throw applicationError();
            value = fromUtf8(numberText(number.dblVal));
        }
        for (const Box& box : areas_) sheet_.formats.push_back({box, attribute, value});
    }

  private:
    Sheet& sheet_;
    std::vector<Box> areas_;
};

double columnWidthOf(const Sheet& sheet, int column) {
    const auto found = sheet.columnWidths.find(column);
    return found != sheet.columnWidths.end() ? found->second : sheet.standardWidth;
}

// Points across a column as the server lays it out: 7 pixels a digit, 5 of margin.
double columnPoints(double width) { return std::floor(width * 7 + 5 + 0.5) * 0.75; }
constexpr double kRowPoints = 15;

// The bounds of a data bar (ConditionValue): Modify(Newtype, Newvalue) with the types
// of XlConditionValueTypes a bound of its side may take; a number needs its value.
class ConditionValue : public AutomationObject {
  public:
    ConditionValue(std::vector<Setting>& settings, std::string prefix, bool lower)
        : settings_(settings), prefix_(std::move(prefix)), lower_(lower) {}

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {{L"Modify", kModify, Kind::Method},
                                                 {L"Type", kType, Kind::Get},
                                                 {L"Value", kValue, Kind::Get}};
        return list;
    }
    void invoke(DISPID id, bool, const Arguments& arguments, VARIANT* result) override {
        if (id != kModify) {
            arguments.expect(0, 0);
            const Text* value = find(settings_, prefix_ + (id == kType ? "Type" : "Value"));
            returnText(result, value != nullptr ? *value : Text());
            return;
        }
        arguments.expect(1, 2);
        const long type = arguments.integer(0);
        // Number 0, the lowest 1 or highest 2 value, percent 3, formula 4, percentile 5,
        // the automatic least 6 or most 7.
        const bool own = lower_ ? (type == 1 || type == 6) : (type == 2 || type == 7);
        if (!own && (type < 0 || type == 1 || type == 2 || type > 5)) throw applicationError();
        const bool needsValue = type == 0 || type == 3 || type == 4 || type == 5;
        if (needsValue == arguments.missing(1)) throw applicationError();
        set(settings_, prefix_ + "Type", fromUtf8(std::to_string(type)));
        if (needsValue) {
            set(settings_, prefix_ + "Value", settingText(arguments.at(1)));
        } else {
            set(settings_, prefix_ + "Value", u"");
        }
    }

  private:
    std::vector<Setting>& settings_;
    std::string prefix_;
    bool lower_;
};

// A data bar of a range (Databar), its settings kept among the sheet's under
// "Databar.N.": its range, the fill, whether the value shows, the colour, the bounds.
class Databar : public Bag {
  public:
    Databar(std::vector<Setting>& settings, std::string prefix)
        : Bag(settings, prefix, {{L"BarFillType", 'i'}, {L"ShowValue", 'b'}}),
          settings_(settings),
          prefix_(std::move(prefix)) {
        members_.push_back({L"MinPoint", kMinPoint, Kind::Get});
        members_.push_back({L"MaxPoint", kMaxPoint, Kind::Get});
        members_.push_back({L"BarColor", kBarColor, Kind::Get});
    }

  protected:
    void invoke(DISPID id, bool put, const Arguments& arguments, VARIANT* result) override {
        switch (id) {
            case kMinPoint:
            case kMaxPoint:
                arguments.expect(0, 0);
                returnObject(result,
                             new ConditionValue(
                                 settings_, prefix_ + (id == kMinPoint ? "MinPoint." : "MaxPoint."),
                                 id == kMinPoint));
                return;
            case kBarColor:
                arguments.expect(0, 0);
                returnObject(result, new Bag(settings_, prefix_ + "BarColor.", {{L"Color", 'i'}}));
                return;
        }
        Bag::invoke(id, put, arguments, result);
    }

  private:
    std::vector<Setting>& settings_;
    std::string prefix_;
};

// A range's conditional formats: AddDatabar makes a bar with Excel's defaults (bounds
// the automatic least and most, a gradient fill, the value shown).
class FormatConditions : public AutomationObject {
  public:
    FormatConditions(Sheet& sheet, Box box) : sheet_(sheet), box_(box) {}

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {{L"AddDatabar", kAddDatabar, Kind::Method},
                                                 {L"Count", kCount, Kind::Get}};
        return list;
    }
    void invoke(DISPID id, bool, const Arguments& arguments, VARIANT* result) override {
        arguments.expect(0, 0);
        const Text range = addressOf(box_);
        long count = 0;
        for (const Setting& setting : sheet_.settings) {
            if (setting.key.starts_with("Databar.") && setting.key.ends_with(".Range") &&
                setting.value == range) {
                ++count;
            }
        }
        if (id == kCount) {
            returnInteger(result, count);
            return;
        }
        long bars = 0;
        for (const Setting& setting : sheet_.settings) {
            if (setting.key.starts_with("Databar.") && setting.key.ends_with(".Range")) ++bars;
        }
        const std::string prefix = "Databar." + std::to_string(bars + 1) + ".";
        set(sheet_.settings, prefix + "Range", range);
        set(sheet_.settings, prefix + "MinPoint.Type", u"6");
        set(sheet_.settings, prefix + "MaxPoint.Type", u"7");
        set(sheet_.settings, prefix + "BarFillType", u"1");
        set(sheet_.settings, prefix + "ShowValue", u"1");
        returnObject(result, new Databar(sheet_.settings, prefix));
    }

  private:
    Sheet& sheet_;
    Box box_;
};

class Range : public AutomationObject {
  public:
    enum class Shape { Cells, Rows };
    Range(Sheet& sheet, Box box, Shape shape = Shape::Cells)
        : sheet_(sheet), box_(box), areas_{box}, shape_(shape) {}
    // Several areas, as an address with commas gives them; most members see the first.
    Range(Sheet& sheet, std::vector<Box> areas)
        : sheet_(sheet), box_(areas.front()), areas_(std::move(areas)), shape_(Shape::Cells) {}
    const Sheet& sheet() const { return sheet_; }
    const Box& box() const { return box_; }

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {
            {L"Item", kItem, Kind::GetPut},
            {L"Value", kValue, Kind::GetPut},
            {L"Value2", kValue2, Kind::GetPut},
            {L"Formula", kFormula, Kind::GetPut},
            {L"Font", kFont, Kind::Get},
            {L"NumberFormat", kNumberFormat, Kind::GetPut},
            {L"ColumnWidth", kColumnWidth, Kind::GetPut},
            {L"WrapText", kWrapText, Kind::GetPut},
            {L"AutoFilter", kAutoFilter, Kind::Method},
            {L"Rows", kRows, Kind::Get},
            {L"AutoFit", kAutoFit, Kind::Method},
            {L"Left", kLeft, Kind::Get},
            {L"Top", kTop, Kind::Get},
            {L"Width", kWidth, Kind::Get},
            {L"Height", kHeight, Kind::Get},
            {L"PageBreak", kPageBreak, Kind::GetPut},
            {L"Row", kRow, Kind::Get},
            {L"Column", kColumn, Kind::Get},
            {L"Count", kCount, Kind::Get},
            {L"Address", kAddress, Kind::Get},
            {L"HorizontalAlignment", kHorizontalAlignment, Kind::GetPut},
            {L"VerticalAlignment", kVerticalAlignment, Kind::GetPut},
            {L"FormatConditions", kFormatConditions, Kind::Get},
        };
        return list;
    }

    void invoke(DISPID id, bool put, const Arguments& arguments, VARIANT* result) override {
        switch (id) {
            case kItem: {
                arguments.expect(1, 2);
                const long row = arguments.integer(0);
                const long column = arguments.missing(1) ? 1 : arguments.integer(1);
                const long r = box_.firstRow + row - 1;
                const long c = box_.firstColumn + column - 1;
                if (r < 1 || r > kRows || c < 1 || c > kColumns) throw applicationError();
                const Box cell{static_cast<int>(r), static_cast<int>(c), static_cast<int>(r),
                               static_cast<int>(c)};
                if (put) {
                    beforeCellsWritten(cell);
                    enterValue(sheet_, cell, arguments.value(), false);
                } else {
                    returnObject(result, new Range(sheet_, cell));
                }
                return;
            }
            case kValue:
            case kValue2:
            case kFormula:
                arguments.expect(0, id == kValue ? 1 : 0);
                // The program writes one area at a time.
                if (areas_.size() > 1) throw applicationError();
                if (put) {
                    beforeCellsWritten(box_);
                    if (id == kValue2) {
                        Model& m = model();
                        m.blocks.push_back(
                            {std::chrono::duration<double, std::milli>(m.lastWrite - m.firstWrite)
                                 .count(),
                             box_.firstRow, box_.lastRow});
                    }
                    enterValue(sheet_, box_, arguments.value(), id == kFormula);
                } else {
                    cellValue(sheet_, box_.firstRow, box_.firstColumn, result);
                }
                return;
            case kFont:
                arguments.expect(0, 0);
                returnObject(result, new Font(sheet_, areas_));
                return;
            case kNumberFormat:
            case kWrapText: {
                arguments.expect(0, 0);
                if (!put) {
                    returnText(result, u"");
                    return;
                }
                Text value;
                if (id == kWrapText) {
                    if (arguments.value().vt == VT_BSTR) throw CallError(DISP_E_TYPEMISMATCH);
                    VARIANT truth;
                    ::VariantInit(&truth);
                    if (FAILED(::VariantChangeTypeEx(
                            &truth, const_cast<VARIANT*>(&arguments.value()), 1033, 0, VT_BOOL))) {
                        throw CallError(DISP_E_TYPEMISMATCH);
                    }
                    value = truth.boolVal != VARIANT_FALSE ? u"1" : u"0";
                } else {
                    if (arguments.value().vt != VT_BSTR) throw CallError(DISP_E_TYPEMISMATCH);
                    value = settingText(arguments.value());
                }
                for (const Box& box : areas_) {
                    sheet_.formats.push_back(
                        {box, id == kWrapText ? "wrap" : "numberformat", value});
                }
                return;
            }
            case kColumnWidth: {
                arguments.expect(0, 0);
                if (!put) {
                    returnNumber(result, columnWidthOf(sheet_, box_.firstColumn));
                    return;
                }
                if (arguments.value().vt == VT_BSTR) throw CallError(DISP_E_TYPEMISMATCH);
                const double width = std::stod(toUtf8(settingText(arguments.value())));
                if (width < 0 || width > 255) throw applicationError();
                if (box_.wholeRows()) {
                    // Every column: the sheet's standard width, and no column of its own.
                    sheet_.standardWidth = width;
                    sheet_.columnWidths.clear();
                } else {
                    for (int c = box_.firstColumn; c <= box_.lastColumn; ++c) {
                        sheet_.columnWidths[c] = width;
                    }
                }
                return;
            }
            case kAutoFilter:
                // Without arguments it turns the filter on over the range (or off).
                arguments.expect(0, 0);
                if (box_.rows() < 2) throw applicationError();
                if (find(sheet_.settings, "AutoFilter") != nullptr) {
                    sheet_.settings.erase(
                        std::remove_if(sheet_.settings.begin(), sheet_.settings.end(),
                                       [](const Setting& s) { return s.key == "AutoFilter"; }),
                        sheet_.settings.end());
                } else {
                    set(sheet_.settings, "AutoFilter", addressOf(box_));
                }
                returnBoolean(result, true);
                return;
            case kRows:
                arguments.expect(0, 0);
                returnObject(result, new Range(sheet_, box_, Shape::Rows));
                return;
            case kAutoFit:
                arguments.expect(0, 0);
                // Rows or columns only, as the real server has it.
                if (shape_ != Shape::Rows) throw applicationError();
                {
                    // Excel fits the rows that hold something; the rest keep their height.
                    int lastUsed = 0;
                    if (!sheet_.cells.empty()) lastUsed = sheet_.cells.rbegin()->first.first;
                    autoFitted(std::max(0, std::min(box_.lastRow, lastUsed) - box_.firstRow + 1));
                }
                set(sheet_.settings, "AutoFit",
                    addressOf({box_.firstRow, 1, box_.lastRow, kColumns}));
                returnBoolean(result, true);
                return;
            case kLeft: {
                double left = 0;
                for (int c = 1; c < box_.firstColumn; ++c)
                    left += columnPoints(columnWidthOf(sheet_, c));
                returnNumber(result, left);
                return;
            }
            case kTop:
                returnNumber(result, (box_.firstRow - 1) * kRowPoints);
                return;
            case kWidth: {
                double width = 0;
                for (int c = box_.firstColumn; c <= box_.lastColumn && c <= 1000; ++c) {
                    width += columnPoints(columnWidthOf(sheet_, c));
                }
                returnNumber(result, width);
                return;
            }
            case kHeight:
                returnNumber(result, static_cast<double>(box_.rows()) * kRowPoints);
                return;
            case kPageBreak:
                arguments.expect(0, 0);
                if (!put) {
                    returnInteger(result, -4142);
                    return;
                }
                if (settingText(arguments.value()) != u"-4135") throw applicationError();
                if (box_.firstRow == 1) throw applicationError();
                set(sheet_.settings, "PageBreak." + std::to_string(box_.firstRow), u"manual");
                return;
            case kHorizontalAlignment:
            case kVerticalAlignment: {
                arguments.expect(0, 0);
                if (!put) {
                    returnInteger(result, 1);
                    return;
                }
                // Excel's constants of alignment only.
                if (arguments.value().vt == VT_BSTR) throw CallError(DISP_E_TYPEMISMATCH);
                const Text value = settingText(arguments.value());
                static const std::vector<Text> known = {u"1",     u"-4108", u"-4131", u"-4152",
                                                        u"-4160", u"-4107", u"5",     u"7",
                                                        u"-4130", u"-4117"};
                if (std::find(known.begin(), known.end(), value) == known.end()) {
                    throw applicationError();
                }
                for (const Box& box : areas_) {
                    sheet_.formats.push_back(
                        {box, id == kHorizontalAlignment ? "halign" : "valign", value});
                }
                return;
            }
            case kRow:
                returnInteger(result, box_.firstRow);
                return;
            case kColumn:
                returnInteger(result, box_.firstColumn);
                return;
            case kCount:
                returnNumber(result, static_cast<double>(box_.rows() * box_.columns()));
                return;
            case kAddress:
                returnText(result, addressOf(box_));
                return;
            case kFormatConditions:
                arguments.expect(0, 0);
                if (areas_.size() > 1) throw applicationError();  // the program's are one area
                returnObject(result, new FormatConditions(sheet_, box_));
                return;
        }
        throw CallError(DISP_E_MEMBERNOTFOUND);
    }

  private:
    Sheet& sheet_;
    Box box_;
    std::vector<Box> areas_;
    Shape shape_;
};

class Chart : public AutomationObject {
  public:
    explicit Chart(::verdaxo::standin::Chart& chart) : chart_(chart) {}

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {
            {L"ChartType", kChartType, Kind::GetPut},
            {L"HasTitle", kHasTitle, Kind::GetPut},
            {L"ChartTitle", kChartTitle, Kind::Get},
            {L"HasLegend", kHasLegend, Kind::GetPut},
            {L"Legend", kLegend, Kind::Get},
            {L"SeriesCollection", kSeriesCollection, Kind::Method},
            {L"Axes", kAxes, Kind::Method},
        };
        return list;
    }
    void invoke(DISPID id, bool put, const Arguments& arguments, VARIANT* result) override;

  private:
    ::verdaxo::standin::Chart& chart_;
};

bool isOn(const std::vector<Setting>& settings, const std::string& key) {
    const Text* value = find(settings, key);
    return value != nullptr && *value == u"1";
}

// A chart's series: its data by reference texts, and Delete, which takes it out of
// the chart (an object a client still holds stays, detached).
class Series : public Bag {
  public:
    Series(::verdaxo::standin::Chart& chart, std::shared_ptr<std::vector<Setting>> settings)
        : Bag(*settings, "", {{L"Name", 't'}, {L"Values", 't'}, {L"XValues", 't'}}),
          chart_(chart),
          settings_(std::move(settings)) {
        members_.push_back({L"Delete", kDelete, Kind::Method});
    }

  protected:
    void invoke(DISPID id, bool put, const Arguments& arguments, VARIANT* result) override {
        if (id != kDelete && put && arguments.value().vt == VT_DISPATCH) {
            // A range: its reference, kept as an A1 formula whatever the reading style.
            arguments.expect(0, 0);
            const auto* range = dynamic_cast<const Range*>(ownObject(arguments.value().pdispVal));
            if (range == nullptr) throw CallError(DISP_E_TYPEMISMATCH);
            const std::wstring name(members_.at(static_cast<std::size_t>(id - kBag)).name);
            if (name == L"Name") {
                // A text property: the range stands for its value, as an object does.
                VARIANT value;
                ::VariantInit(&value);
                cellValue(range->sheet(), range->box().firstRow, range->box().firstColumn, &value);
                set(*settings_, "Name", settingText(value));
                ::VariantClear(&value);
                return;
            }
            Text reference = u"='";
            for (const char16_t c : range->sheet().name) {
                reference += c;
                if (c == u'\'') reference += u'\'';
            }
            const Box& box = range->box();
            reference += u"'!" + absoluteAddressOf(box);
            set(*settings_, std::string(name.begin(), name.end()), reference);
            return;
        }
        // A text is a reference in the reading style: an A1 one means nothing in R1C1.
        if (id != kDelete && put && readsR1C1()) throw applicationError();
        if (id != kDelete) {
            Bag::invoke(id, put, arguments, result);
            return;
        }
        arguments.expect(0, 0);
        auto& series = chart_.series;
        const auto found = std::find(series.begin(), series.end(), settings_);
        if (found == series.end()) throw applicationError();  // deleted before
        series.erase(found);
    }

  private:
    ::verdaxo::standin::Chart& chart_;
    std::shared_ptr<std::vector<Setting>> settings_;
};

class SeriesCollection : public AutomationObject {
  public:
    explicit SeriesCollection(::verdaxo::standin::Chart& chart) : chart_(chart) {}

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {{L"NewSeries", kNewSeries, Kind::Method},
                                                 {L"Item", kItem, Kind::Method},
                                                 {L"Count", kCount, Kind::Get}};
        return list;
    }
    void invoke(DISPID id, bool, const Arguments& arguments, VARIANT* result) override {
        auto& series = chart_.series;
        switch (id) {
            case kCount:
                arguments.expect(0, 0);
                returnInteger(result, static_cast<long>(series.size()));
                return;
            case kItem: {
                arguments.expect(1, 1);
                const long index = arguments.integer(0);
                if (index < 1 || index > static_cast<long>(series.size())) {
                    throw applicationError();
                }
                returnObject(result,
                             new Series(chart_, series[static_cast<std::size_t>(index - 1)]));
                return;
            }
            default:
                arguments.expect(0, 0);
                series.push_back(std::make_shared<std::vector<Setting>>());
                returnObject(result, new Series(chart_, series.back()));
        }
    }

  private:
    ::verdaxo::standin::Chart& chart_;
};

void Chart::invoke(DISPID id, bool put, const Arguments& arguments, VARIANT* result) {
    beforeChartCall();
    auto& settings = chart_.settings;
    switch (id) {
        case kChartType:
        case kHasTitle:
        case kHasLegend: {
            arguments.expect(0, 0);
            const std::string key = id == kChartType  ? "ChartType"
                                    : id == kHasTitle ? "HasTitle"
                                                      : "HasLegend";
            if (!put) {
                const Text* value = find(settings, key);
                returnText(result, value ? *value : Text());
                return;
            }
            VARIANT converted;
            ::VariantInit(&converted);
            if (FAILED(::VariantChangeTypeEx(&converted, const_cast<VARIANT*>(&arguments.value()),
                                             1033, 0, id == kChartType ? VT_I4 : VT_BOOL))) {
                throw CallError(DISP_E_TYPEMISMATCH);
            }
            set(settings, key, settingText(converted));
            return;
        }
        case kChartTitle:
            // There is no title until the chart has one.
            if (!isOn(settings, "HasTitle")) throw applicationError();
            returnObject(result, new Bag(settings, "ChartTitle.", {{L"Text", 't'}}));
            return;
        case kLegend:
            if (!isOn(settings, "HasLegend")) throw applicationError();
            returnObject(result, new Bag(settings, "Legend.", {{L"Position", 'i'}}));
            return;
        case kSeriesCollection:
            arguments.expect(0, 1);
            if (!arguments.missing(0)) throw applicationError();
            returnObject(result, new SeriesCollection(chart_));
            return;
        case kAxes: {
            arguments.expect(1, 2);
            const long type = arguments.integer(0);
            const Text* kind = find(settings, "ChartType");
            // A pie has no axes; 1 is the categories', 2 the values'.
            if ((kind != nullptr && *kind == u"5") || (type != 1 && type != 2))
                throw applicationError();
            returnObject(
                result,
                new Bag(settings, "Axis" + std::to_string(type) + ".",
                        {{L"MinimumScale", 'd'}, {L"MajorUnit", 'd'}, {L"ReversePlotOrder", 'b'}}));
            return;
        }
    }
    throw CallError(DISP_E_MEMBERNOTFOUND);
}

class ChartObject : public AutomationObject {
  public:
    explicit ChartObject(::verdaxo::standin::Chart& chart) : chart_(chart) {}

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {{L"Chart", kChart, Kind::Get}};
        return list;
    }
    void invoke(DISPID, bool, const Arguments& arguments, VARIANT* result) override {
        arguments.expect(0, 0);
        returnObject(result, new Chart(chart_));
    }

  private:
    ::verdaxo::standin::Chart& chart_;
};

class ChartObjects : public AutomationObject {
  public:
    explicit ChartObjects(Sheet& sheet) : sheet_(sheet) {}

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {{L"Add", kAdd, Kind::Method},
                                                 {L"Count", kCount, Kind::Get}};
        return list;
    }
    void invoke(DISPID id, bool, const Arguments& arguments, VARIANT* result) override {
        if (id == kCount) {
            returnInteger(result, static_cast<long>(sheet_.charts.size()));
            return;
        }
        arguments.expect(4, 4);
        const double left = arguments.number(0), top = arguments.number(1);
        const double width = arguments.number(2), height = arguments.number(3);
        if (width <= 0 || height <= 0 || left < 0 || top < 0) throw applicationError();
        sheet_.charts.push_back(std::make_unique<::verdaxo::standin::Chart>());
        auto& chart = *sheet_.charts.back();
        chart.settings = {{"Left", fromUtf8(numberText(left))},
                          {"Top", fromUtf8(numberText(top))},
                          {"Width", fromUtf8(numberText(width))},
                          {"Height", fromUtf8(numberText(height))}};
        if (newChartsPlotTheSelection()) {
            chart.series.push_back(std::make_shared<std::vector<Setting>>(
                std::vector<Setting>{{"Values", u"=Selection"}}));
        }
        returnObject(result, new ChartObject(chart));
    }

  private:
    Sheet& sheet_;
};

class Worksheet : public AutomationObject {
  public:
    Worksheet(Workbook& book, Sheet& sheet) : book_(book), sheet_(sheet) {}
    Sheet& sheet() { return sheet_; }

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {
            {L"Name", kName, Kind::GetPut},
            {L"Cells", kCells, Kind::Get},
            {L"Range", kRange, Kind::Get},
            {L"PageSetup", kPageSetup, Kind::Get},
            {L"ChartObjects", kChartObjects, Kind::Method},
            {L"Activate", kActivate, Kind::Method},
            {L"StandardHeight", kStandardHeight, Kind::Get},
            {L"Index", kIndex, Kind::Get},
            {L"Rows", kRows, Kind::Get},
        };
        return list;
    }
    void invoke(DISPID id, bool put, const Arguments& arguments, VARIANT* result) override {
        switch (id) {
            case kName: {
                arguments.expect(0, 0);
                if (!put) {
                    returnText(result, sheet_.name);
                    return;
                }
                if (arguments.value().vt != VT_BSTR) throw CallError(DISP_E_TYPEMISMATCH);
                const Text name = settingText(arguments.value());
                if (name.empty() || name.size() > 31 ||
                    name.find_first_of(u"[]:*?/\\") != Text::npos) {
                    throw applicationError();
                }
                for (const auto& other : book_.sheets) {
                    if (other.get() != &sheet_ && other->name == name) throw applicationError();
                }
                sheet_.name = name;
                return;
            }
            case kCells:
                arguments.expect(0, 0);
                returnObject(result, new Range(sheet_, {1, 1, kRows, kColumns}));
                return;
            case kRows:
                arguments.expect(0, 0);
                returnObject(result,
                             new Range(sheet_, {1, 1, kRows, kColumns}, Range::Shape::Rows));
                return;
            case kRange: {
                arguments.expect(1, 1);
                if (arguments.at(0).vt != VT_BSTR) throw CallError(DISP_E_TYPEMISMATCH);
                // Areas joined by commas, at most 255 characters in all.
                const Text address = arguments.text(0);
                if (address.size() > 255) throw applicationError();
                std::vector<Box> areas;
                std::size_t start = 0;
                for (;;) {
                    const std::size_t comma = address.find(u',', start);
                    const auto box = parseAddress(TextView(address).substr(start, comma - start));
                    if (!box) throw applicationError();
                    areas.push_back(*box);
                    if (comma == Text::npos) break;
                    start = comma + 1;
                }
                returnObject(result, new Range(sheet_, std::move(areas)));
                return;
            }
            case kPageSetup:
                arguments.expect(0, 0);
                returnObject(result,
                             new Bag(sheet_.settings, "PageSetup.",
                                     {{L"Orientation", 'i'},    {L"PaperSize", 'i'},
                                      {L"Zoom", 'z'},           {L"FitToPagesWide", 'z'},
                                      {L"FitToPagesTall", 'z'}, {L"CenterHorizontally", 'b'},
                                      {L"LeftMargin", 'd'},     {L"RightMargin", 'd'},
                                      {L"TopMargin", 'd'},      {L"BottomMargin", 'd'},
                                      {L"HeaderMargin", 'd'},   {L"FooterMargin", 'd'},
                                      {L"CenterFooter", 't'},   {L"LeftFooter", 't'},
                                      {L"RightFooter", 't'},    {L"CenterHeader", 't'},
                                      {L"LeftHeader", 't'},     {L"RightHeader", 't'},
                                      {L"PrintArea", 't'},      {L"PrintTitleRows", 't'}}));
                return;
            case kChartObjects:
                arguments.expect(0, 1);
                if (!arguments.missing(0)) throw applicationError();
                returnObject(result, new ChartObjects(sheet_));
                return;
            case kActivate:
                arguments.expect(0, 0);
                for (std::size_t i = 0; i < book_.sheets.size(); ++i) {
                    if (book_.sheets[i].get() == &sheet_) book_.activeSheet = static_cast<int>(i);
                }
                for (std::size_t i = 0; i < model().workbooks.size(); ++i) {
                    if (model().workbooks[i].get() == &book_)
                        model().activeWorkbook = static_cast<int>(i);
                }
                return;
            case kStandardHeight:
                returnNumber(result, kRowPoints);
                return;
            case kIndex:
                for (std::size_t i = 0; i < book_.sheets.size(); ++i) {
                    if (book_.sheets[i].get() == &sheet_)
                        returnInteger(result, static_cast<long>(i + 1));
                }
                return;
        }
        throw CallError(DISP_E_MEMBERNOTFOUND);
    }

  private:
    Workbook& book_;
    Sheet& sheet_;
};

class Sheets : public AutomationObject {
  public:
    explicit Sheets(Workbook& book) : book_(book) {}

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {{L"Item", kItem, Kind::Get},
                                                 {L"Count", kCount, Kind::Get},
                                                 {L"Add", kAdd, Kind::Method}};
        return list;
    }
    void invoke(DISPID id, bool, const Arguments& arguments, VARIANT* result) override {
        switch (id) {
            case kCount:
                arguments.expect(0, 0);
                returnInteger(result, static_cast<long>(book_.sheets.size()));
                return;
            case kItem: {
                arguments.expect(1, 1);
                if (arguments.at(0).vt == VT_BSTR) {
                    const Text name = arguments.text(0);
                    for (const auto& sheet : book_.sheets) {
                        if (sheet->name == name) {
                            returnObject(result, new Worksheet(book_, *sheet));
                            return;
                        }
                    }
                    throw CallError(DISP_E_BADINDEX);
                }
                const long index = arguments.integer(0);
                if (index < 1 || index > static_cast<long>(book_.sheets.size())) {
                    throw CallError(DISP_E_BADINDEX);
                }
                returnObject(result, new Worksheet(book_, *book_.sheets[index - 1]));
                return;
            }
            case kAdd: {
                // Before, After, Count, Type: one sheet before or after one of ours.
                arguments.expect(0, 4);
                if (!arguments.missing(2) || !arguments.missing(3)) throw applicationError();
                int at = book_.activeSheet;
                for (int which = 0; which < 2; ++which) {
                    if (arguments.missing(which)) continue;
                    if (arguments.at(which).vt != VT_DISPATCH) throw CallError(DISP_E_TYPEMISMATCH);
                    auto* other = dynamic_cast<Worksheet*>(ownObject(arguments.at(which).pdispVal));
                    if (other == nullptr) throw CallError(DISP_E_TYPEMISMATCH);
                    for (std::size_t i = 0; i < book_.sheets.size(); ++i) {
                        if (book_.sheets[i].get() == &other->sheet())
                            at = static_cast<int>(i) + which;
                    }
                }
                Sheet& added = model().addSheet(book_, at);
                // The new sheet becomes the active one, as the real server makes it.
                book_.activeSheet = at;
                returnObject(result, new Worksheet(book_, added));
                return;
            }
        }
        throw CallError(DISP_E_MEMBERNOTFOUND);
    }

  private:
    Workbook& book_;
};

class Window : public AutomationObject {
  public:
    explicit Window(Workbook& book) : book_(book) {}

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {{L"SplitRow", kSplitRow, Kind::GetPut},
                                                 {L"SplitColumn", kSplitColumn, Kind::GetPut},
                                                 {L"FreezePanes", kFreezePanes, Kind::GetPut}};
        return list;
    }
    void invoke(DISPID id, bool put, const Arguments& arguments, VARIANT* result) override {
        arguments.expect(0, 0);
        // What the window does, it does to the sheet it shows.
        const std::string sheet = std::to_string(book_.activeSheet + 1);
        const std::string key = (id == kSplitRow      ? "SplitRow"
                                 : id == kSplitColumn ? "SplitColumn"
                                                      : "FreezePanes") +
                                std::string("@") + sheet;
        if (!put) {
            const Text* value = find(book_.window, key);
            returnText(result, value ? *value : Text());
            return;
        }
        VARIANT converted;
        ::VariantInit(&converted);
        if (arguments.value().vt == VT_BSTR ||
            FAILED(::VariantChangeTypeEx(&converted, const_cast<VARIANT*>(&arguments.value()), 1033,
                                         0, id == kFreezePanes ? VT_BOOL : VT_I4))) {
            throw CallError(DISP_E_TYPEMISMATCH);
        }
        set(book_.window, key, settingText(converted));
    }

  private:
    Workbook& book_;
};

class Windows : public AutomationObject {
  public:
    explicit Windows(Workbook& book) : book_(book) {}

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {{L"Item", kItem, Kind::Get},
                                                 {L"Count", kCount, Kind::Get}};
        return list;
    }
    void invoke(DISPID id, bool, const Arguments& arguments, VARIANT* result) override {
        if (id == kCount) {
            returnInteger(result, 1);
            return;
        }
        arguments.expect(1, 1);
        if (arguments.integer(0) != 1) throw CallError(DISP_E_BADINDEX);
        returnObject(result, new Window(book_));
    }

  private:
    Workbook& book_;
};

class DocumentProperties : public AutomationObject {
  public:
    explicit DocumentProperties(Workbook& book) : book_(book) {}

  protected:
    // Not the spreadsheet's own object: its Item is the default member, id 0.
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {{L"Item", DISPID_VALUE, Kind::Get}};
        return list;
    }
    void invoke(DISPID, bool, const Arguments& arguments, VARIANT* result) override {
        arguments.expect(1, 1);
        if (arguments.at(0).vt != VT_BSTR) throw CallError(DISP_E_TYPEMISMATCH);
        static const std::vector<Text> known = {u"Title",    u"Subject",  u"Author",  u"Keywords",
                                                u"Comments", u"Category", u"Company", u"Manager"};
        const Text name = arguments.text(0);
        if (std::find(known.begin(), known.end(), name) == known.end())
            throw CallError(E_INVALIDARG);
        returnObject(result, new Bag(book_.properties, toUtf8(name) + ".", {{L"Value", 't'}}));
    }

  private:
    Workbook& book_;
};

class WorkbookObject : public AutomationObject {
  public:
    explicit WorkbookObject(Workbook& book) : book_(book) {}

  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {
            {L"Worksheets", kWorksheets, Kind::Get},
            {L"Sheets", kSheets, Kind::Get},
            {L"Windows", kWindows, Kind::Get},
            {L"BuiltinDocumentProperties", kBuiltinProperties, Kind::Get},
            {L"Activate", kActivate, Kind::Method},
            {L"Save", kSave, Kind::Method},
            {L"SaveAs", kSaveAs, Kind::Method},
            {L"Close", kClose, Kind::Method},
            {L"Name", kName, Kind::Get},
        };
        return list;
    }
    void invoke(DISPID id, bool, const Arguments& arguments, VARIANT* result) override {
        switch (id) {
            case kWorksheets:
            case kSheets:
                arguments.expect(0, 0);
                returnObject(result, new Sheets(book_));
                return;
            case kWindows:
                arguments.expect(0, 0);
                returnObject(result, new Windows(book_));
                return;
            case kBuiltinProperties:
                arguments.expect(0, 0);
                returnObject(result, new DocumentProperties(book_));
                return;
            case kActivate:
                for (std::size_t i = 0; i < model().workbooks.size(); ++i) {
                    if (model().workbooks[i].get() == &book_)
                        model().activeWorkbook = static_cast<int>(i);
                }
                return;
            case kSave:
                model().notableCalls.push_back("Workbook.Save");
                return;
            case kSaveAs:
                model().notableCalls.push_back("Workbook.SaveAs");
                return;
            case kClose:
                model().notableCalls.push_back("Workbook.Close");
                return;
            case kName:
                returnText(result, u"Книга");
                return;
        }
        throw CallError(DISP_E_MEMBERNOTFOUND);
    }

  private:
    Workbook& book_;
};

class Workbooks : public AutomationObject {
  protected:
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {{L"Add", kAdd, Kind::Method},
                                                 {L"Count", kCount, Kind::Get},
                                                 {L"Item", kItem, Kind::Get}};
        return list;
    }
    void invoke(DISPID id, bool, const Arguments& arguments, VARIANT* result) override {
        switch (id) {
            case kAdd: {
                // Template: left out for the default workbook, of as many sheets as the
                // user's SheetsInNewWorkbook; xlWBATWorksheet for one worksheet.
                arguments.expect(0, 1);
                int sheets = sheetsInNewWorkbook();
                if (!arguments.missing(0)) {
                    if (arguments.at(0).vt == VT_BSTR || arguments.integer(0) != -4167) {
                        throw applicationError();
                    }
                    sheets = 1;
                }
                returnObject(result, new WorkbookObject(model().addWorkbook(sheets)));
                return;
            }
            case kCount:
                returnInteger(result, static_cast<long>(model().workbooks.size()));
                return;
            case kItem: {
                arguments.expect(1, 1);
                const long index = arguments.integer(0);
                if (index < 1 || index > static_cast<long>(model().workbooks.size())) {
                    throw CallError(DISP_E_BADINDEX);
                }
                returnObject(result, new WorkbookObject(*model().workbooks[index - 1]));
                return;
            }
        }
        throw CallError(DISP_E_MEMBERNOTFOUND);
    }
};

class Application : public AutomationObject {
  protected:
    bool answersWhileBusy(DISPID id) const override {
        return id == kVerdaxoDump || id == kVerdaxoExit;
    }
    const std::vector<Member>& members() const override {
        static const std::vector<Member> list = {
            {L"Visible", kVisible, Kind::GetPut},
            {L"Workbooks", kWorkbooks, Kind::Get},
            {L"ActiveWorkbook", kActiveWorkbook, Kind::Get},
            {L"ActiveSheet", kActiveSheet, Kind::Get},
            {L"Cells", kCells, Kind::Get},
            {L"Quit", kQuit, Kind::Method},
            {L"PrintCommunication", kPrintCommunication, Kind::GetPut},
            {L"ScreenUpdating", kScreenUpdating, Kind::GetPut},
            {L"UserControl", kUserControl, Kind::GetPut},
            {L"Hwnd", kHwnd, Kind::Get},
            {L"VerdaxoDump", kVerdaxoDump, Kind::Method},
            {L"VerdaxoExit", kVerdaxoExit, Kind::Method},
        };
        return list;
    }
    void invoke(DISPID id, bool put, const Arguments& arguments, VARIANT* result) override {
        Model& m = model();
        switch (id) {
            case kVisible:
            case kPrintCommunication:
            case kScreenUpdating:
            case kUserControl: {
                arguments.expect(0, 0);
                bool& flag = id == kVisible       ? m.visible
                             : id == kUserControl ? m.userControl
                                                  : m.printCommunication;
                if (!put) {
                    returnBoolean(result, id == kScreenUpdating ? true : flag);
                    return;
                }
                VARIANT truth;
                ::VariantInit(&truth);
                if (arguments.value().vt == VT_BSTR ||
                    FAILED(::VariantChangeTypeEx(&truth, const_cast<VARIANT*>(&arguments.value()),
                                                 1033, 0, VT_BOOL))) {
                    throw CallError(DISP_E_TYPEMISMATCH);
                }
                // Without a printer the setting is refused, as page settings are.
                if (id == kPrintCommunication && noPrinter()) throw applicationError();
                if (id != kScreenUpdating) flag = truth.boolVal != VARIANT_FALSE;
                if (id == kVisible && m.window != nullptr) {
                    ::ShowWindow(m.window, m.visible ? SW_SHOWNORMAL : SW_HIDE);
                }
                return;
            }
            case kHwnd:
                arguments.expect(0, 0);
                m.windowAsked = true;
                returnInteger(result, static_cast<long>(reinterpret_cast<LONG_PTR>(m.window)));
                return;
            case kWorkbooks:
                arguments.expect(0, 0);
                returnObject(result, new Workbooks());
                return;
            case kActiveWorkbook:
                if (m.activeWorkbook < 0) throw applicationError();
                returnObject(result, new WorkbookObject(*m.workbooks[m.activeWorkbook]));
                return;
            case kActiveSheet:
            case kCells: {
                if (m.activeWorkbook < 0) throw applicationError();
                Workbook& book = *m.workbooks[m.activeWorkbook];
                Sheet& sheet = *book.sheets[book.activeSheet];
                if (id == kCells) {
                    returnObject(result, new Range(sheet, {1, 1, kRows, kColumns}));
                } else {
                    returnObject(result, new Worksheet(book, sheet));
                }
                return;
            }
            case kQuit:
                m.notableCalls.push_back("Application.Quit");
                return;
            case kVerdaxoDump: {
                arguments.expect(1, 1);
                const Text path = arguments.text(0);
                if (!writeDump(std::wstring(path.begin(), path.end()))) throw CallError(E_FAIL);
                return;
            }
            case kVerdaxoExit:
                exiting = true;
                return;
        }
        throw CallError(DISP_E_MEMBERNOTFOUND);
    }
};

}  // namespace

AutomationObject* newApplication() { return new Application(); }
bool exitRequested() { return exiting; }

}  // namespace verdaxo::standin

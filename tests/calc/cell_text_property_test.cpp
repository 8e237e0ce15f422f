// A property of both targets: any text a result file can deliver, typed into a
// cell, reads back from the .xlsx file (openpyxl) and from the live document (UNO)
// as the cell rules say - a number, an empty cell or the sanitised, fitted text.
// The texts are random but seeded (VERDAXO_PROPERTY_SEED overrides the seed, which
// every failure names); check_cell_texts.py holds its own account of the rules.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "office/typed_input.h"
#include "office/xlsx/xlsx_file_office.h"
#include "tests/calc/office_fixture.h"

namespace verdaxo::test {
namespace {

constexpr int kTexts = 1000;
constexpr int kColumns = 4;
constexpr std::uint64_t kDefaultSeed = 20261221;
const std::string kChecker = kSourceDir + "/tests/calc/check_cell_texts.py";

std::uint64_t seed() {
    const char* given = std::getenv("VERDAXO_PROPERTY_SEED");
    return given && *given ? std::strtoull(given, nullptr, 10) : kDefaultSeed;
}

// Texts drawn towards the classes where the cell rules decide something. The draws
// use the engine's raw output only, so a seed gives the same texts everywhere.
class RandomTexts {
  public:
    explicit RandomTexts(std::uint64_t seed) : engine_(seed) {}

    Text next() {
        switch (below(10)) {
            case 0:
                return letters(1 + below(40));
            case 1:
            case 2:
                return numberLike();
            case 3:
                return withControls();
            case 4:
                return withSurrogates();
            case 5:
                return withEscapes();
            case 6:
                return formulaLike();
            case 7:
                return blanksOrNothing();
            default: {
                Text mixed;
                for (int parts = 1 + below(4); parts > 0; --parts) mixed += fragment();
                return mixed;
            }
        }
    }

    // Texts at and over the cell's limit.
    std::vector<Text> long_() {
        const std::size_t limit = kCellTextLimit;
        std::vector<Text> texts;
        texts.push_back(letters(limit));
        texts.push_back(letters(limit + 1));
        // A pair across the cut: units limit - 2 and limit - 1.
        texts.push_back(letters(limit - 2) + u"😀" + letters(3));
        // Over the limit, with every class mixed in.
        Text mixed;
        while (mixed.size() < limit + 5000) mixed += fragment();
        texts.push_back(mixed);
        // At the limit, a literal escape near its end.
        texts.push_back(letters(limit - 20) + u"_x0041_" + letters(13));
        // An escape cut by the limit, and escapes all the way across it.
        texts.push_back(letters(limit - 4) + u"_x0041_");
        Text escapes = letters(limit - 3000);
        while (escapes.size() < limit + 100) escapes += escape();
        texts.push_back(escapes);
        // Digits only, far too many for a double.
        texts.push_back(Text(limit + 10, u'7'));
        return texts;
    }

  private:
    int below(int bound) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(bound)); }
    char16_t pick(std::u16string_view from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }

    Text letters(std::size_t count) {
        static const std::u16string_view alphabet =
            u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюяЇїІіЎўЂђ«»—№ ,.";
        Text text;
        text.reserve(count);
        for (std::size_t i = 0; i < count; ++i) text.push_back(pick(alphabet));
        return text;
    }

    Text digits(int count) {
        Text text;
        for (int i = 0; i < count; ++i) text.push_back(static_cast<char16_t>(u'0' + below(10)));
        return text;
    }

    Text numberLike() {
        Text text(static_cast<std::size_t>(below(3)), u' ');
        if (below(3) == 0) text.push_back(pick(u"+-"));
        switch (below(8)) {
            case 0:  // beyond a double
                text += u"1" + digits(310 + below(20));
                break;
            case 1:  // below the smallest double
                text += u"0," + Text(static_cast<std::size_t>(330 + below(20)), u'0') + u"1";
                break;
            case 2:  // more digits than a double keeps
                text += digits(15 + below(6)) + Text(1, pick(u",.")) + digits(1 + below(6));
                break;
            default:
                text += digits(below(6) == 0 ? 0 : 1 + below(8));
                if (below(2) == 0) text += Text(1, pick(u",.")) + digits(below(5));
        }
        if (below(4) == 0) {  // a near miss
            const Text spoilers = u",.+- \t\u00A0e٣a";
            text.insert(static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1)), 1,
                        pick(spoilers));
        }
        text.append(static_cast<std::size_t>(below(3)), u' ');
        return text;
    }

    Text withControls() {
        Text text;
        for (int parts = 1 + below(5); parts > 0; --parts) {
            text += letters(static_cast<std::size_t>(below(4)));
            switch (below(4)) {
                case 0:
                    text.push_back(static_cast<char16_t>(below(0x20)));
                    break;
                case 1:
                    text.push_back(pick(u"\t\n\r\u007F\u0085\u0098\u009F"));
                    break;
                default:
                    text.push_back(pick(u"\uFFFE\uFFFF\uFFFD\u2028\uFEFF"));
            }
        }
        return text;
    }

    Text withSurrogates() {
        Text text;
        for (int parts = 1 + below(4); parts > 0; --parts) {
            if (below(2) == 0) text += letters(static_cast<std::size_t>(below(3)));
            const char16_t high = static_cast<char16_t>(0xD800 + below(0x400));
            const char16_t low = static_cast<char16_t>(0xDC00 + below(0x400));
            switch (below(4)) {
                case 0:
                    text.push_back(high);
                    break;
                case 1:
                    text.push_back(low);
                    break;
                case 2:
                    text += Text{low, high};
                    break;
                default:
                    text += Text{high, low};
            }
        }
        return text;
    }

    Text escape() {
        static const std::u16string_view hex = u"0123456789ABCDEFabcdef";
        switch (below(5)) {
            case 0:
                return u"_x005F_";
            case 1:
                return u"x005F_";
            case 2: {  // one to five digits: LibreOffice reads the shorter ones too
                Text text = u"_x";
                for (int i = below(6); i > 0; --i) text.push_back(pick(hex));
                return text + u"_";
            }
            default: {
                Text text = u"_x";
                for (int i = 0; i < 4; ++i) text.push_back(pick(hex));
                return text + u"_";
            }
        }
    }

    Text withEscapes() {
        Text text;
        for (int parts = 1 + below(4); parts > 0; --parts) {
            if (below(2) == 0) text += letters(static_cast<std::size_t>(below(3)));
            text += escape();
        }
        return text;
    }

    Text formulaLike() {
        static const std::u16string_view bodies[] = {
            u"СУММ(A1:A3)",      u"A1", u"1+1", u"5", u"7,5", u"cmd|' /C calc'!A0",
            u"HYPERLINK(\"x\")", u"",   u"-2",  u" 3"};
        const Text lead(1, pick(u"=+-@"));
        return lead + Text(bodies[below(static_cast<int>(std::size(bodies)))]);
    }

    Text blanksOrNothing() {
        return below(2) == 0 ? Text() : Text(static_cast<std::size_t>(1 + below(4)), u' ');
    }

    Text fragment() {
        switch (below(6)) {
            case 0:
                return letters(1 + below(8));
            case 1:
                return numberLike();
            case 2:
                return withControls();
            case 3:
                return withSurrogates();
            case 4:
                return escape();
            default:
                return formulaLike();
        }
    }

    std::mt19937_64 engine_;
};

// A text as JSON: ASCII only, every other unit escaped, so lone surrogates survive.
std::string json(const Text& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
            out.push_back(static_cast<char>(unit));
        } else {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(unit >> shift) & 0xF]);
        }
    }
    return out + "\"";
}

void writeCells(OfficeSheet& sheet, const std::vector<Text>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const int row = static_cast<int>(i) / kColumns + 1;
        const int column = static_cast<int>(i) % kColumns + 1;
        sheet.setCellInput(row, column, texts[i]);
    }
}

TEST(CellTextProperty, BothTargetsHoldWhatTheRulesSay) {
    const std::uint64_t chosen = seed();
    SCOPED_TRACE("seed " + std::to_string(chosen) + " (VERDAXO_PROPERTY_SEED repeats it)");
    const auto started = std::chrono::steady_clock::now();

    RandomTexts random(chosen);
    std::vector<Text> texts = random.long_();
    while (texts.size() < static_cast<std::size_t>(kTexts)) texts.push_back(random.next());

    const ScratchFolder scratch;
    {
        std::ofstream out(scratch / "texts.json", std::ios::binary);
        out << "{\"seed\": " << chosen << ", \"texts\": [";
        for (std::size_t i = 0; i < texts.size(); ++i) out << (i ? ",\n" : "\n") << json(texts[i]);
        out << "]}\n";
        ASSERT_TRUE(out.good());
    }

    XlsxFileOffice file([&] { return scratch / "texts.xlsx"; });
    writeCells(file.addWorkbook(), texts);
    ASSERT_TRUE(file.finishWorkbook());

    const HeadlessOffice office;  // throws, and so fails, when there is no office
    LiveOfficeSetup setup;
    setup.pluginPath = kPlugin;
    setup.options = office.options();
    LiveOfficeLoad load = loadLiveOffice(setup);
    ASSERT_TRUE(load.office) << load.whyNot;
    OfficeSheet& live = load.office->addWorkbook();
    const std::string title = "property-" + std::to_string(chosen);
    live.setDocumentProperties({fromUtf8(title), {}, {}});
    writeCells(live, texts);
    load.office->finishWorkbook();

    const Finished checked =
        runInSession({kPython, kChecker, scratch / "texts.json", scratch / "texts.xlsx",
                      office.pipe(), title, std::to_string(kColumns)});
    EXPECT_EQ(checked.exitCode, 0) << checked.out;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - started);
    std::cout << checked.out << texts.size() << " texts in " << seconds.count() << " s\n";
}

}  // namespace
}  // namespace verdaxo::test

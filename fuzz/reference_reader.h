#pragma once
// A plain second reader to compare the product's with: it decodes the whole file first,
// by its own reading of the encoding rule (fuzz/reference_decoding.h), splits the text
// into lines and then walks them by index, following the reading order and the
// marker-search table (what each search looks at first, where it reads on). The coded
// values come from the product's classification rules, which have their own tests;
// what this reader checks is the decoding and the walk: line rules, marker search,
// distances, order.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "core/text.h"
#include "fuzz/reference_decoding.h"
#include "results/classification.h"
#include "results/extraction.h"

namespace verdaxo::fuzz {

class ReferenceReader {
  public:
    using Consumer = std::function<void(int, const Text&)>;

    explicit ReferenceReader(std::string_view bytes) : decoded_(decodeResultFile(bytes)) {
        // A line ends at LF; every CR, before an LF or alone, is left out of the line.
        Text line;
        for (const char16_t character : decoded_.text) {
            if (character == u'\n') {
                lines_.push_back(line);
                line.clear();
            } else if (character != u'\r') {
                line.push_back(character);
            }
        }
        if (!line.empty()) lines_.push_back(line);
    }

    void read(const Consumer& deliver) {
        if (decoded_.fault && decoded_.fault->beforeTheFirstLine) {
            throw BrokenEncodingError(decoded_.fault->message);
        }
        for (int i = 0; i < 3; ++i) next();
        const Text l4 = next(), l5 = next(), l6 = next(), l7 = next();
        deliver(1, l7);
        deliver(2, normaliseName(l4));
        deliver(3, normaliseName(l5));
        deliver(4, normaliseName(l6));
        next();
        const Text l9 = next();
        deliver(5, l9);

        search(u"Тест1.", l9);
        for (int i = 0; i < 3; ++i) next();
        const Text firstScore = scoreText(next());
        next();
        const Text sixthAfterTest1 = next();
        deliver(6, temperamentCode(firstScore, scoreText(sixthAfterTest1)));

        search(u"Тесты3,4.", sixthAfterTest1);
        next();
        const std::array<Text, 3> types = {next(), next(), next()};
        const Text column7 = personalityCode({types[0], types[1], types[2]});
        deliver(7, column7);

        search(u"Тест5.", column7);
        next();
        const Text column8 = percentText(next());
        deliver(8, column8);

        search(u"Тест6.", column8);
        next();
        const Text column9 = percentText(next());
        deliver(9, column9);

        search(u"Тест7.", column9);
        next();
        const std::array<Text, 4> orientations = {next(), next(), next(), next()};
        deliver(10, orientationCode(
                        {orientations[0], orientations[1], orientations[2], orientations[3]}));

        search(u"Тест8.", orientations[0]);
        const std::array<Text, 4> test8 = {next(), next(), next(), next()};
        deliver(11, percentText(test8[1]));
        deliver(12, percentText(test8[3]));

        const Text marker = search(u"направлени", test8[0]);
        const std::array<Text, 6> after = {next(), next(), next(), next(), next(), next()};
        deliver(13, recommendedFieldsText(
                        marker, {after[0], after[1], after[2], after[3], after[4], after[5]}));
    }

    // The message of a marker that never comes, as the user reads it.
    static std::string missingMarkerMessage(TextView marker) {
        return "В файле результатов не найден раздел «" + toUtf8(marker) + "»";
    }

  private:
    // The next line of the file; past its end every line reads as empty. The line of a
    // fault, and every one after it, is never read.
    Text next() {
        const std::size_t index = position_++;
        throwAtTheFault(index);
        return index < lines_.size() ? lines_[index] : Text();
    }

    void throwAtTheFault(std::size_t index) const {
        if (decoded_.fault && index >= decoded_.fault->line) {
            throw BrokenEncodingError(decoded_.fault->message);
        }
    }

    Text search(TextView marker, const Text& lookedAtFirst) {
        if (lookedAtFirst.find(marker) != Text::npos) return lookedAtFirst;
        while (position_ < lines_.size()) {
            throwAtTheFault(position_);
            const Text& line = lines_[position_++];
            if (line.find(marker) != Text::npos) return line;
        }
        // The search reads on to the end: a fault there is met first.
        throwAtTheFault(position_);
        throw MissingMarkerError(missingMarkerMessage(marker));
    }

    DecodedFile decoded_;
    std::vector<Text> lines_;
    std::size_t position_ = 0;
};

}  // namespace verdaxo::fuzz

#include "results/result_reader.h"

#include <array>
#include <istream>
#include <string>

#include "results/classification.h"
#include "results/extraction.h"
#include "results/failure.h"
#include "results/line_reader.h"

namespace verdaxo {
namespace {

// A marker in both forms: as text for the lines the reader holds, as Windows-1251 bytes
// for the lines a search passes over (the code page maps one to one).
struct Marker {
    TextView text;
    std::string bytes;

    explicit Marker(TextView markerText) : text(markerText), bytes(encodeWindows1251(markerText)) {}
};

class StreamSource : public ByteSource {
  public:
    explicit StreamSource(std::istream& stream) : stream_(stream) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        stream_.read(buffer, static_cast<std::streamsize>(capacity));
        if (stream_.bad()) {
            throw Failure("Не удалось прочитать файл результатов");
        }
        return static_cast<std::size_t>(stream_.gcount());
    }

  private:
    std::istream& stream_;
};

// The file seen as numbered lines: read on, pass over, or search for a section.
class ResultLines {
  public:
    explicit ResultLines(LineReader& lines) : lines_(lines) {}

    Text read() {
        std::string_view line;
        lines_.next(line);
        return decodeWindows1251(line);
    }

    void skip(int count) {
        for (int i = 0; i < count; ++i) {
            lines_.skip();
        }
    }

    // Looks at `held` first, then reads on until a line holds the marker; the lines
    // after the marker are then the ones read next.
    void find(const Marker& marker, TextView held) { findLine(marker, held, false); }

    // As find(), and gives the marker line itself.
    Text findLine(const Marker& marker, TextView held) { return findLine(marker, held, true); }

  private:
    Text findLine(const Marker& marker, TextView held, bool keep) {
        if (held.find(marker.text) != TextView::npos) {
            return keep ? Text(held) : Text();
        }
        std::string_view line;
        while (lines_.next(line)) {
            if (line.find(marker.bytes) != std::string_view::npos) {
                return keep ? decodeWindows1251(line) : Text();
            }
        }
        throw MissingMarkerError("В файле результатов не найден раздел «" + toUtf8(marker.text) +
                                 "»");
    }

    LineReader& lines_;
};

void readColumns(LineReader& lineReader, const ColumnConsumer& deliver) {
    static const Marker kTest1(u"Тест1.");
    static const Marker kTests3And4(u"Тесты3,4.");
    static const Marker kTest5(u"Тест5.");
    static const Marker kTest6(u"Тест6.");
    static const Marker kTest7(u"Тест7.");
    static const Marker kTest8(u"Тест8.");
    static const Marker kDirections(u"направлени");

    ResultLines file(lineReader);

    // The head: fixed line numbers.
    file.skip(3);
    const Text surname = file.read();
    const Text firstName = file.read();
    const Text patronymic = file.read();
    const Text schoolClass = file.read();
    deliver(1, schoolClass);
    deliver(2, normaliseName(surname));
    deliver(3, normaliseName(firstName));
    deliver(4, normaliseName(patronymic));
    file.skip(1);
    const Text line9 = file.read();
    deliver(5, line9);

    file.find(kTest1, line9);
    file.skip(3);
    const Text firstScore = scoreText(file.read());
    file.skip(1);
    const Text test1Line6 = file.read();
    deliver(6, temperamentCode(firstScore, scoreText(test1Line6)));

    file.find(kTests3And4, test1Line6);
    file.skip(1);
    const std::array<Text, 3> profiles{file.read(), file.read(), file.read()};
    const Text personality = personalityCode({profiles[0], profiles[1], profiles[2]});
    deliver(7, personality);

    file.find(kTest5, personality);
    file.skip(1);
    const Text analyticity = percentText(file.read());
    deliver(8, analyticity);

    file.find(kTest6, analyticity);
    file.skip(1);
    const Text creativity = percentText(file.read());
    deliver(9, creativity);

    file.find(kTest7, creativity);
    file.skip(1);
    const std::array<Text, 4> types{file.read(), file.read(), file.read(), file.read()};
    deliver(10, orientationCode({types[0], types[1], types[2], types[3]}));

    file.find(kTest8, types[0]);
    const Text test8Line1 = file.read();
    const Text test8Line2 = file.read();
    file.skip(1);
    const Text test8Line4 = file.read();
    deliver(11, percentText(test8Line2));
    deliver(12, percentText(test8Line4));

    const Text markerLine = file.findLine(kDirections, test8Line1);
    const std::array<Text, 6> after{file.read(), file.read(), file.read(),
                                    file.read(), file.read(), file.read()};
    deliver(13, recommendedFieldsText(
                    markerLine, {after[0], after[1], after[2], after[3], after[4], after[5]}));
}

}  // namespace

void readResultFile(ByteSource& source, const ColumnConsumer& consumer) {
    LineReader lines(source);
    readColumns(lines, consumer);
}

void readResultFile(std::string_view bytes, const ColumnConsumer& consumer) {
    LineReader lines(bytes);
    readColumns(lines, consumer);
}

void readResultFile(std::istream& stream, const ColumnConsumer& consumer) {
    StreamSource source(stream);
    readResultFile(source, consumer);
}

PupilResult readPupilResult(std::string_view bytes) {
    PupilResult result;
    readResultFile(bytes,
                   [&result](int column, const Text& text) { result.column(column) = text; });
    return result;
}

}  // namespace verdaxo

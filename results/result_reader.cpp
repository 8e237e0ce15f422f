#include "results/result_reader.h"

#include <array>
#include <istream>
#include <string>

#include "core/failure.h"
#include "results/classification.h"
#include "results/extraction.h"
#include "results/line_reader.h"

namespace verdaxo {
namespace {

// A marker as text for the lines the reader holds, and as bytes in each encoding of the
// lines a search passes over (Windows-1251 maps one to one; UTF-8 sequences start on
// bytes no other sequence continues, so a byte match is a character match).
struct Marker {
    TextView text;
    std::string windows1251;
    std::string utf8;

    explicit Marker(TextView markerText)
        : text(markerText), windows1251(encodeWindows1251(markerText)), utf8(toUtf8(markerText)) {}

    const std::string& bytes(bool utf8Lines) const { return utf8Lines ? utf8 : windows1251; }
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

// The file seen as numbered lines: read on, pass over, or search for a section. Lines
// are decoded into buffers the caller reuses, so a file costs few allocations.
class ResultLines {
  public:
    explicit ResultLines(LineReader& lines) : lines_(lines), utf8_(lines.linesAreUtf8()) {}

    void read(Text& into) {
        std::string_view line;
        lines_.next(line);
        into.clear();
        decode(line, into);
    }

    void skip(int count) {
        for (int i = 0; i < count; ++i) {
            lines_.skip();
        }
    }

    // Looks at `held` first, then reads on until a line holds the marker; the lines
    // after the marker are then the ones read next.
    void find(const Marker& marker, TextView held) {
        if (held.find(marker.text) == TextView::npos) {
            readOnTo(marker, nullptr);
        }
    }

    // As find(); `held` becomes the marker line, or as much of it from a little before
    // its first marker on as the search kept of a long one.
    void findLine(const Marker& marker, Text& held) {
        if (held.find(marker.text) == TextView::npos) {
            std::string_view line;
            readOnTo(marker, &line);
            held.clear();
            decode(line, held);
        }
    }

  private:
    void decode(std::string_view line, Text& into) const {
        if (utf8_) {
            appendFromUtf8(line, into);
        } else {
            appendWindows1251(line, into);
        }
    }

    // Only the bytes are searched: lines passed over are never decoded.
    void readOnTo(const Marker& marker, std::string_view* markerLine) {
        if (!lines_.find(marker.bytes(utf8_), markerLine)) {
            throw MissingMarkerError("В файле результатов не найден раздел «" +
                                     toUtf8(marker.text) + "»");
        }
    }

    LineReader& lines_;
    bool utf8_;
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
    // The lines of the current step; each step overwrites those of the one before, once
    // the step's search has looked at the line it holds.
    std::array<Text, 7> line;

    // The head: fixed line numbers 4 to 7, then 9.
    file.skip(3);
    for (int i = 0; i < 4; ++i) {
        file.read(line[i]);
    }
    deliver(1, line[3]);
    deliver(2, normaliseName(line[0]));
    deliver(3, normaliseName(line[1]));
    deliver(4, normaliseName(line[2]));
    file.skip(1);
    file.read(line[0]);
    deliver(5, line[0]);

    file.find(kTest1, line[0]);
    file.skip(3);
    file.read(line[0]);
    const Text firstScore = scoreText(line[0]);
    file.skip(1);
    file.read(line[1]);  // the 6th line after the marker, looked at for the next one
    deliver(6, temperamentCode(firstScore, scoreText(line[1])));

    file.find(kTests3And4, line[1]);
    file.skip(1);
    for (int i = 0; i < 3; ++i) {
        file.read(line[i]);
    }
    const Text personality = personalityCode({line[0], line[1], line[2]});
    deliver(7, personality);

    file.find(kTest5, personality);
    file.skip(1);
    file.read(line[0]);
    const Text analyticity = percentText(line[0]);
    deliver(8, analyticity);

    file.find(kTest6, analyticity);
    file.skip(1);
    file.read(line[0]);
    const Text creativity = percentText(line[0]);
    deliver(9, creativity);

    file.find(kTest7, creativity);
    file.skip(1);
    for (int i = 0; i < 4; ++i) {
        file.read(line[i]);
    }
    deliver(10, orientationCode({line[0], line[1], line[2], line[3]}));

    file.find(kTest8, line[0]);
    file.read(line[0]);  // the 1st line after the marker, looked at for the next one
    file.read(line[1]);
    file.skip(1);
    file.read(line[2]);
    deliver(11, percentText(line[1]));
    deliver(12, percentText(line[2]));

    file.findLine(kDirections, line[0]);
    for (int i = 1; i <= 6; ++i) {
        file.read(line[i]);
    }
    deliver(13,
            recommendedFieldsText(line[0], {line[1], line[2], line[3], line[4], line[5], line[6]}));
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

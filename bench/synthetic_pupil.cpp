#include "bench/synthetic_pupil.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace verdaxo::bench {
namespace {

// splitmix64 with our own range reduction: <random>'s distributions differ between
// standard libraries, and the generated folders must not.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, bound).
    std::size_t below(std::size_t bound) {
        return static_cast<std::size_t>((static_cast<unsigned __int128>(next()) * bound) >> 64);
    }
    int between(int low, int high) { return low + static_cast<int>(below(high - low + 1)); }
    bool percentChance(int percent) { return static_cast<int>(below(100)) < percent; }
    template <typename Items>
    const auto& pick(const Items& items) {
        return items[below(items.size())];
    }
    template <typename Items>
    void shuffle(Items& items) {
        for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[below(i)]);
    }

  private:
    std::uint64_t state_;
};

// --- Letters of the Windows-1251 code page ---------------------------------------------

char16_t lowerLetter(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'А' && c <= u'Я')) return c + 0x20;
    if (c == u'Ё') return u'ё';
    return c;
}

char16_t upperLetter(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'а' && c <= u'я')) return c - 0x20;
    if (c == u'ё') return u'Ё';
    return c;
}

Text nameCase(TextView line) {
    Text out(line);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = i == 0 ? upperLetter(out[i]) : lowerLetter(out[i]);
    }
    return out;
}

// How a testing program operator typed a name: mostly right, sometimes with Caps Lock.
Text typedName(TextView name, Random& random) {
    Text out(name);
    const int style = random.between(0, 9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (style == 7) out[i] = upperLetter(out[i]);  // ИВАНОВА
        if (style == 8) out[i] = lowerLetter(out[i]);  // иванова
        if (style == 9) out[i] = i == 0 ? lowerLetter(out[i]) : upperLetter(out[i]);  // иВАНОВА
    }
    return out;
}

void appendEncoded(TextView text, std::string& out) {
    for (const char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c >= u'А' && c <= u'я') {
            out.push_back(static_cast<char>(0xC0 + (c - u'А')));
        } else if (c == u'Ё') {
            out.push_back(static_cast<char>(0xA8));
        } else if (c == u'ё') {
            out.push_back(static_cast<char>(0xB8));
        } else if (c == u'№') {
            out.push_back(static_cast<char>(0xB9));
        } else if (c == u'«') {
            out.push_back(static_cast<char>(0xAB));
        } else if (c == u'»') {
            out.push_back(static_cast<char>(0xBB));
        } else if (c == u'—') {
            out.push_back(static_cast<char>(0x97));
        } else {
            throw std::logic_error("synthetic text outside the code page");
        }
    }
}

Text number(int value) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", value);
    return Text(digits, digits + length);
}

Text twoDigits(int value) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%02d", value);
    return Text(digits, digits + length);
}

// Shares of 100 over `count` scales, as a percentage test reports them.
std::vector<int> sharesOfHundred(int count, Random& random) {
    std::vector<int> cuts{0, 100};
    for (int i = 1; i < count; ++i) cuts.push_back(random.between(0, 100));
    std::sort(cuts.begin(), cuts.end());
    std::vector<int> shares;
    for (int i = 0; i < count; ++i) shares.push_back(cuts[i + 1] - cuts[i]);
    return shares;
}

// Position of the first strictly largest share (ties go to the earlier line).
std::size_t winner(const std::vector<int>& shares) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < shares.size(); ++i) {
        if (shares[i] > shares[best]) best = i;
    }
    return best;
}

// --- Vocabulary ----------------------------------------------------------------------

constexpr std::array<const char16_t*, 64> kMaleSurnames = {
    u"Иванов",    u"Смирнов",  u"Кузнецов",   u"Попов",      u"Васильев",   u"Петров",
    u"Соколов",   u"Михайлов", u"Новиков",    u"Фёдоров",    u"Морозов",    u"Волков",
    u"Алексеев",  u"Лебедев",  u"Семёнов",    u"Егоров",     u"Павлов",     u"Козлов",
    u"Степанов",  u"Николаев", u"Орлов",      u"Андреев",    u"Макаров",    u"Никитин",
    u"Захаров",   u"Зайцев",   u"Соловьёв",   u"Борисов",    u"Яковлев",    u"Григорьев",
    u"Романов",   u"Воробьёв", u"Сергеев",    u"Кузьмин",    u"Фролов",     u"Александров",
    u"Дмитриев",  u"Королёв",  u"Гусев",      u"Киселёв",    u"Ильин",      u"Максимов",
    u"Поляков",   u"Сорокин",  u"Виноградов", u"Ковалёв",    u"Белов",      u"Медведев",
    u"Антонов",   u"Тарасов",  u"Жуков",      u"Баранов",    u"Ершов",      u"Щербаков",
    u"Ёлкин",     u"Шевченко", u"Коваленко",  u"Бондаренко", u"Покровский", u"Вишневский",
    u"Ильинский", u"Черных",   u"Седых",      u"Ли",
};

constexpr std::array<const char16_t*, 30> kMaleNames = {
    u"Александр", u"Дмитрий", u"Максим",  u"Артём",      u"Иван",     u"Михаил",
    u"Кирилл",    u"Егор",    u"Никита",  u"Андрей",     u"Илья",     u"Алексей",
    u"Матвей",    u"Тимофей", u"Роман",   u"Сергей",     u"Владимир", u"Ярослав",
    u"Фёдор",     u"Даниил",  u"Павел",   u"Глеб",       u"Семён",    u"Лев",
    u"Николай",   u"Степан",  u"Георгий", u"Константин", u"Юрий",     u"Пётр",
};

constexpr std::array<const char16_t*, 30> kFemaleNames = {
    u"Анна",     u"Мария",     u"Елена",  u"Дарья",     u"Алиса",    u"Полина",
    u"Виктория", u"Екатерина", u"Софья",  u"Анастасия", u"Ксения",   u"Варвара",
    u"Вероника", u"Арина",     u"Ольга",  u"Татьяна",   u"Алёна",    u"Юлия",
    u"Ульяна",   u"Ева",       u"Милана", u"Кристина",  u"Валерия",  u"Наталья",
    u"Ирина",    u"Светлана",  u"Таисия", u"Злата",     u"Василиса", u"Ярослава",
};

struct Patronymic {
    const char16_t* male;
    const char16_t* female;
};

constexpr std::array<Patronymic, 24> kPatronymics = {{
    {u"Александрович", u"Александровна"},
    {u"Дмитриевич", u"Дмитриевна"},
    {u"Сергеевич", u"Сергеевна"},
    {u"Андреевич", u"Андреевна"},
    {u"Алексеевич", u"Алексеевна"},
    {u"Владимирович", u"Владимировна"},
    {u"Михайлович", u"Михайловна"},
    {u"Игоревич", u"Игоревна"},
    {u"Олегович", u"Олеговна"},
    {u"Николаевич", u"Николаевна"},
    {u"Викторович", u"Викторовна"},
    {u"Евгеньевич", u"Евгеньевна"},
    {u"Юрьевич", u"Юрьевна"},
    {u"Павлович", u"Павловна"},
    {u"Иванович", u"Ивановна"},
    {u"Петрович", u"Петровна"},
    {u"Артёмович", u"Артёмовна"},
    {u"Фёдорович", u"Фёдоровна"},
    {u"Константинович", u"Константиновна"},
    {u"Романович", u"Романовна"},
    {u"Ильич", u"Ильинична"},
    {u"Денисович", u"Денисовна"},
    {u"Геннадьевич", u"Геннадьевна"},
    {u"Семёнович", u"Семёновна"},
}};

constexpr std::array<const char16_t*, 18> kDesiredFields = {
    u"информатика",   u"медицина",       u"экономика",
    u"юриспруденция", u"педагогика",     u"инженерное дело",
    u"дизайн",        u"журналистика",   u"психология",
    u"архитектура",   u"ветеринария",    u"спорт",
    u"музыка",        u"военное дело",   u"IT-технологии",
    u"Информатика",   u"не определился", u"",
};

constexpr std::array<const char16_t*, 22> kRecommendedFields = {
    u"информатика",
    u"экономика",
    u"техника",
    u"медицина",
    u"биология",
    u"химия",
    u"право",
    u"журналистика",
    u"педагогика",
    u"психология",
    u"дизайн",
    u"архитектура",
    u"строительство",
    u"сельское хозяйство",
    u"транспорт",
    u"военное дело",
    u"сфера обслуживания",
    u"искусство",
    u"физическая культура",
    u"лингвистика",
    u"социальная работа",
    u"IT-сфера",
};

// Texts with no marker in them, for the free lines between and inside sections.
constexpr std::array<const char16_t*, 12> kFreeLines = {
    u"",
    u"",
    u"----------------------------------------------------------------",
    u"Результаты носят рекомендательный характер.",
    u"Интерпретация: см. методическое пособие, раздел 2.",
    u"Время выполнения: 12 мин 40 с",
    u"Все задания выполнены.",
    u"Обработано автоматически — проверьте данные ученика.",
    u"Ведущая направленность личности определяется по наибольшему проценту.",
    u"Примечание: при повторном тестировании результаты могут отличаться.",
    u"================================================================",
    u"Ответы сохранены в журнале тестирования.",
};

struct Scale {
    const char16_t* line;  // the scale's name as the testing program prints it
    const char16_t* code;  // the code a correct reader makes of a winning line
};

constexpr std::array<Scale, 3> kProfiles = {{
    {u"естественно-научный", u"е-н"},
    {u"социально-гуманитарный", u"с-г"},
    {u"физико-математический", u"ф-м"},
}};

constexpr std::array<Scale, 4> kOrientations = {{
    {u"Реалистический", u"Р"},
    {u"Социальный", u"С"},
    {u"Предприимчивый", u"П"},
    {u"Артистический", u"А"},
}};

struct RecommendationHead {
    const char16_t* line;
    const char16_t* keptInColumn;  // what the reader keeps of it before the first field
};

constexpr std::array<RecommendationHead, 3> kRecommendationHeads = {{
    {u"Рекомендуемые направления: ", u""},
    {u"Рекомендуемые направления подготовки: ", u"подготовки: "},
    {u"Подходящие направления: ", u""},
}};

// --- One file ------------------------------------------------------------------------

class FileWriter {
  public:
    void line(TextView text) {
        appendEncoded(text, bytes_);
        bytes_ += "\r\n";
    }
    void freeLines(Random& random, int most) {
        const int count = random.between(0, most);
        for (int i = 0; i < count; ++i) line(random.pick(kFreeLines));
    }
    std::string take(bool finalLineBreak) {
        if (!finalLineBreak && bytes_.size() >= 2) bytes_.resize(bytes_.size() - 2);
        return std::move(bytes_);
    }

  private:
    std::string bytes_;
};

Text percentLine(TextView name, int percent) {
    return Text(name) + u" (" + number(percent) + u"%)";
}

// A Test 1 value line: the label, "-", the score glued to "(", the explanation.
Text scoreLine(TextView label, int score, TextView explanation, Random& random) {
    static constexpr std::array<const char16_t*, 3> kDashes = {u" - ", u" -", u" -  "};
    return Text(label) + random.pick(kDashes) + number(score) + u"(" + Text(explanation) + u")";
}

}  // namespace

SyntheticPupil makeSyntheticPupil(std::uint64_t seed, std::uint64_t index) {
    Random random(Random(seed).next() ^ Random(index * 0xD1B54A32D192ED03ull).next());
    SyntheticPupil pupil;
    auto& columns = pupil.expectedColumns;
    FileWriter file;

    // Head: lines 1 to 3 are the testing program's own.
    file.line(random.percentChance(50)
                  ? u"Результаты комплексного тестирования учащегося"
                  : Text(u"Протокол обследования № ") + number(random.between(1, 9999)));
    file.line(Text(u"Дата проведения: ") + twoDigits(random.between(1, 28)) + u"." +
              twoDigits(random.between(1, 12)) + u"." + number(random.between(2019, 2025)));
    file.line(random.percentChance(70) ? u"Ф.И.О., класс, желаемая область:" : u"");

    const bool female = random.percentChance(50);
    const auto pickSurname = [&] {
        Text surname = random.pick(kMaleSurnames);
        if (female && surname.ends_with(u"ий")) {
            surname.replace(surname.size() - 2, 2, u"ая");
        } else if (female && (surname.ends_with(u"ов") || surname.ends_with(u"ев") ||
                              surname.ends_with(u"ёв") || surname.ends_with(u"ин"))) {
            surname += u"а";
        }
        return surname;
    };
    Text surname = pickSurname();
    if (random.percentChance(3)) surname += Text(u"-") + pickSurname();
    const Text firstName = female ? random.pick(kFemaleNames) : random.pick(kMaleNames);
    const Patronymic& father = random.pick(kPatronymics);
    const Text patronymic = female ? father.female : father.male;

    static constexpr std::array<int, 10> kGrades = {5, 6, 7, 8, 9, 9, 9, 10, 11, 11};
    static constexpr std::array<const char16_t*, 10> kLetterGlue = {u"", u"", u"", u"",  u"",
                                                                    u"", u"", u"", u" ", u"-"};
    static constexpr std::u16string_view kLetters = u"АБВГДЕ";
    const Text schoolClass = number(random.pick(kGrades)) + random.pick(kLetterGlue) +
                             kLetters[random.below(kLetters.size())];

    const Text typedSurname = typedName(surname, random);
    const Text typedFirstName = typedName(firstName, random);
    const Text typedPatronymic = typedName(patronymic, random);
    file.line(typedSurname);
    file.line(typedFirstName);
    file.line(typedPatronymic);
    file.line(schoolClass);
    file.line(random.percentChance(80) ? u"Желаемая область деятельности:" : u"");
    const Text desiredField = random.pick(kDesiredFields);
    file.line(desiredField);
    columns[0] = schoolClass;
    columns[1] = nameCase(typedSurname);
    columns[2] = nameCase(typedFirstName);
    columns[3] = nameCase(typedPatronymic);
    columns[4] = desiredField;
    char serial[16];
    std::snprintf(serial, sizeof serial, "_%06llu.txt", static_cast<unsigned long long>(index));
    pupil.fileName = toUtf8(columns[1] + u"_" + columns[2]) + serial;
    file.freeLines(random, 1);
    if (random.percentChance(50)) {
        file.line(u"------------------------------------------------------------");
        file.line(u"Методики: опросник темперамента, дифференциально-диагностический опросник,");
        file.line(u"карта интересов, задания на аналитическое и творческое мышление,");
        file.line(u"опросник профессиональных склонностей, шкала самооценки.");
        file.line(u"------------------------------------------------------------");
    }

    // Test 1: temperament from the extraversion and the neuroticism score.
    static constexpr std::array<const char16_t*, 5> kTemperaments = {u"А", u"М", u"Ф", u"Х", u"С"};
    const std::size_t temperament = random.below(kTemperaments.size());
    const int extraversion = temperament == 0   ? random.between(11, 13)
                             : temperament <= 2 ? random.between(0, 10)
                                                : random.between(14, 24);
    const bool unstable = temperament == 0 ? random.percentChance(50) : temperament % 2 == 1;
    const int neuroticism = unstable ? random.between(13, 24) : random.between(0, 12);
    file.line(random.percentChance(80) ? u"Тест1. Опросник темперамента" : u"  Тест1.");
    file.line(u"Инструкция: отвечайте «да» или «нет» на каждый вопрос.");
    file.line(u"Количество вопросов: 57");
    file.line(Text(u"Шкала лжи - ") + number(random.between(0, 9)) + u"(в норме)");
    file.line(scoreLine(u"Экстраверсия", extraversion,
                        extraversion <= 10   ? u"интроверт"
                        : extraversion <= 13 ? u"амбиверт"
                                             : u"экстраверт",
                        random));
    file.line(random.percentChance(50) ? u"" : u"Шкала устойчивости:");
    file.line(scoreLine(u"Нейротизм", neuroticism,
                        unstable ? u"эмоционально неустойчив" : u"эмоционально устойчив", random));
    columns[5] = kTemperaments[temperament];
    file.freeLines(random, 2);

    // Tests 3,4: the leaning towards a study profile.
    std::array<Scale, 3> profiles = kProfiles;
    random.shuffle(profiles);
    const std::vector<int> profileShares = sharesOfHundred(3, random);
    file.line(u"Тесты3,4. Профиль обучения (склонности и интересы)");
    file.line(u"Выраженность склонностей:");
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        file.line(percentLine(profiles[i].line, profileShares[i]));
    }
    columns[6] = profiles[winner(profileShares)].code;
    file.freeLines(random, 2);

    // Tests 5 and 6: one percentage each.
    const int analyticity = random.between(0, 100);
    file.line(u"Тест5. Аналитическое мышление");
    file.line(u"Уровень развития аналитических способностей:");
    file.line(percentLine(u"Аналитичность", analyticity));
    columns[7] = number(analyticity);
    file.freeLines(random, 2);

    const int creativity = random.between(0, 100);
    file.line(u"Тест6. Творческое мышление");
    file.line(u"Показатель креативности:");
    file.line(percentLine(u"Креативность", creativity));
    columns[8] = number(creativity);
    file.freeLines(random, 2);

    // Test 7: social orientation.
    std::array<Scale, 4> orientations = kOrientations;
    random.shuffle(orientations);
    const std::vector<int> orientationShares = sharesOfHundred(4, random);
    file.line(u"Тест7. Социальная направленность личности");
    file.line(u"Выраженность типов:");
    for (std::size_t i = 0; i < orientations.size(); ++i) {
        file.line(percentLine(orientations[i].line, orientationShares[i]));
    }
    columns[9] = orientations[winner(orientationShares)].code;
    file.freeLines(random, 2);

    // Test 8: self-esteem and self-control.
    const int selfEsteem = random.between(0, 100);
    const int selfControl = random.between(0, 100);
    file.line(u"Тест8. Самооценка и самоконтроль");
    file.line(u"Результаты по шкалам:");
    file.line(percentLine(u"Самоуважение", selfEsteem));
    file.line(Text(u"Уровень самоуважения: ") + Text(selfEsteem < 35   ? u"низкий"
                                                     : selfEsteem < 70 ? u"средний"
                                                                       : u"высокий"));
    file.line(percentLine(u"Самоконтроль", selfControl));
    columns[10] = number(selfEsteem);
    columns[11] = number(selfControl);
    file.freeLines(random, 2);
    if (random.percentChance(50)) file.line(u"ЗАКЛЮЧЕНИЕ");

    // Recommendations: two to six fields over one to four lines, each line but the last
    // ending in a comma; the reader joins the lines with nothing in between.
    std::vector<const char16_t*> fields(kRecommendedFields.begin(), kRecommendedFields.end());
    random.shuffle(fields);
    fields.resize(random.between(2, 6));
    const int lineCount = std::min<int>(random.between(1, 4), static_cast<int>(fields.size()));
    std::vector<std::size_t> breaks;  // index of the first field of lines 2..lineCount
    for (std::size_t i = 1; i < fields.size(); ++i) breaks.push_back(i);
    random.shuffle(breaks);
    breaks.resize(lineCount - 1);
    std::sort(breaks.begin(), breaks.end());

    const RecommendationHead& head = random.pick(kRecommendationHeads);
    Text line = head.line;
    Text recommended = head.keptInColumn;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const bool lineEnds =
            i + 1 == fields.size() || std::binary_search(breaks.begin(), breaks.end(), i + 1);
        line += fields[i];
        recommended += fields[i];
        if (i + 1 == fields.size()) {
            const bool wish = random.percentChance(20);
            line += wish ? u". Желаем успехов!" : u".";
            // The marker line is kept whole up to its last character, wish and all.
            if (wish && lineCount == 1) recommended += u". Желаем успехов";
        } else {
            line += lineEnds ? u"," : u", ";
            recommended += lineEnds ? u"," : u", ";
        }
        if (lineEnds) {
            file.line(line);
            line.clear();
        }
    }
    columns[12] = recommended;

    // Tail: signatures, or nothing at all.
    static constexpr std::array<const char16_t*, 4> kTail = {u"", u"Педагог-психолог: ____________",
                                                             u"Подпись: ____________",
                                                             u"Дата выдачи результатов: ______"};
    const int tailCount = random.between(0, 4);
    for (int i = 0; i < tailCount; ++i) file.line(kTail[i]);
    pupil.fileBytes = file.take(random.percentChance(90));
    return pupil;
}

}  // namespace verdaxo::bench

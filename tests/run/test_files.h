#pragma once
// Files for the run's tests: a temporary folder that removes itself, result files made
// from a well-formed template, and the number of open descriptors of this process.

#include <string>

namespace verdaxo::test {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes `bytes` to path()/name and returns that full path.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string makeFolder(const std::string& name) const;
    std::string makeSymlink(const std::string& target, const std::string& name) const;
    std::string makeFifo(const std::string& name) const;

  private:
    std::string path_;
};

// The parts of a result file the tests vary (UTF-8); the rest is a fixed, valid file.
struct PupilFile {
    std::string surname = "пРИМЕРОВА";
    std::string schoolClass = "9Б";
    std::string firstScore = "15";  // the text after "Шкала 1 - "
    std::string analyticity = "62";
};

// The file in Windows-1251 with CRLF line ends. Its row reads: class, surname in name
// case, "Анна", "Сергеевна", "информатика", "С", "с-г", analyticity, "48", "С", "70",
// "55", "информатика, экономика,техника".
std::string resultFileBytes(const PupilFile& pupil = {});

// Entries of /proc/self/fd.
int openDescriptorCount();

}  // namespace verdaxo::test

#pragma once
// Temporary folders of result files named the way schools name them (Cyrillic, mixed
// case, a few other files), for the benchmarks that list or show a large folder.

#include <filesystem>
#include <string>

namespace verdaxo::bench {

// A temporary folder of `count` result files, removed with the object.
class ResultFolder {
  public:
    explicit ResultFolder(int count);
    ~ResultFolder();
    ResultFolder(const ResultFolder&) = delete;
    ResultFolder& operator=(const ResultFolder&) = delete;

    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// One folder per count, made on first use and kept until the process ends, so that
// benchmark repetitions do not pay for writing the files again.
const ResultFolder& resultFolderOf(int count);

}  // namespace verdaxo::bench

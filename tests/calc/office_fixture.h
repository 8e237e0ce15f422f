#pragma once
// What the live office's tests stand on: a real headless LibreOffice with a private
// profile, started and stopped by the test; calc_document.py run with its output caught
// (standard output and error together).

#include <sys/types.h>

#include <string>
#include <vector>

#include "office/live/live_office.h"
#include "tests/support/office_session.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace verdaxo::test {

inline const std::string kSourceDir = VERDAXO_SOURCE_DIR;
inline const std::string kPython = VERDAXO_PYTHON;
inline const std::string kLauncher = VERDAXO_OFFICE_LAUNCHER;
inline const std::string kPlugin = VERDAXO_PLUGIN_PATH;
inline const std::string kCalcDocument = kSourceDir + "/tests/calc/calc_document.py";

// Runs a program to its end (argv[0] is its path) in a session of its own, its standard
// output and error caught together in `out`.
Finished runInSession(const std::vector<std::string>& argv);
// calc_document.py with these arguments.
Finished calcDocument(const std::vector<std::string>& arguments);

// A pipe name no other test, helper or user shares.
std::string uniquePipe();

// The arguments that give a started office a private profile in `folder`, headless.
std::vector<std::string> privateOfficeArguments(const std::string& folder);

// Kills every process whose command line names `marker` (a private profile's
// folder), by process group, and waits until they are gone; returns how many.
int killOfficesNaming(const std::string& marker, int signal);

// The settings items of a profile that make the office Russian: its locale setting,
// which the documents' number formats and charts follow.
extern const char kRussianOfficeSettings[];

// A headless office listening on its own pipe, with its own profile; stopped (its
// whole session killed) and its profile removed at the end. `settings`: items of the
// profile's registrymodifications.xcu, written before the office starts.
class HeadlessOffice {
  public:
    explicit HeadlessOffice(const std::string& settings = {});
    ~HeadlessOffice();
    HeadlessOffice(const HeadlessOffice&) = delete;
    HeadlessOffice& operator=(const HeadlessOffice&) = delete;

    const std::string& pipe() const { return pipe_; }
    std::string connection() const { return "pipe,name=" + pipe_; }
    // The options of a live office that uses this office only.
    LiveOfficeOptions options() const;
    void signal(int number);
    void kill();

  private:
    ScratchFolder folder_;
    std::string pipe_;
    OfficeSession session_;
};

}  // namespace verdaxo::test

#pragma once
// An office application whose workbooks are .xlsx files, written as the rows come
// (constant memory: a row is flushed when a later row is touched, so rows must be
// written in ascending order; the column width and the sheet-wide settings may be
// set at any time, except that the sheet is named and its columns wrapped before the
// first row is flushed - std::logic_error otherwise).
// Every formula is stored in the file's invariant form with its cached result.
// The document's author is also its creator (the format's one field for both); the
// creation time is the moment the properties are set.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "office/office.h"
#include "saving/save_target.h"

namespace verdaxo {

class XlsxFileOffice : public OfficeApplication {
  public:
    // Gives the target path (file-system bytes) of each new workbook, asked at
    // addWorkbook() time.
    using PathChooser = std::function<std::string()>;

    // `policy`: how each saved workbook takes its place (saving/save_target.h).
    explicit XlsxFileOffice(PathChooser choosePath,
                            SavePolicy policy = SavePolicy::ReplaceWhenComplete);
    ~XlsxFileOffice() override;  // an unfinished workbook leaves no file behind
    XlsxFileOffice(const XlsxFileOffice&) = delete;
    XlsxFileOffice& operator=(const XlsxFileOffice&) = delete;

    void show() override;
    // Finishes a workbook still open (as finishWorkbook()) before adding the new one.
    OfficeSheet& addWorkbook() override;
    // Also streamed: each sheet's rows in ascending order, sheets in any order.
    OfficeSheet& addSheet(const Text& name) override;

    // Saves the open workbook: written beside the target, then put in place by the
    // policy, so a failure never leaves half a file or destroys an existing one, and a
    // partial workbook never replaces a file. Returns where it was saved (which may
    // differ from the target), or nothing when no workbook is open. Throws SaveError.
    std::optional<std::string> finishWorkbook(Completeness completeness = Completeness::Complete);

  private:
    class Workbook;
    PathChooser choosePath_;
    SavePolicy policy_;
    std::unique_ptr<Workbook> current_;
};

}  // namespace verdaxo

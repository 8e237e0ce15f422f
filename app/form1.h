#pragma once
// The program's only window, Form1: a fixed dialog where the user picks a volume, a
// folder and any set of result files, edits that choice with the file list's popup
// menu, and starts the run, opens the help or quits. The window is the run's view of
// the selection; a good run closes it, which ends the program.

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/volumes.h"
#include "office/live/live_office.h"
#include "office/xlsx/xlsx_file_office.h"
#include "run/analysis_run.h"

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;

namespace verdaxo {

class DialogSeam;
class DirectoryListBox;
class FileListBox;
class LbButton;

using OfficeFactory = std::function<std::unique_ptr<XlsxFileOffice>(XlsxFileOffice::PathChooser)>;
// The live office, or nothing when it cannot be had (then the .xlsx office serves).
using LiveOfficeFactory = std::function<std::unique_ptr<LiveOffice>()>;

// What the window takes from its surroundings; an empty field means the real thing.
struct WindowSetup {
    std::string startFolder;   // file-system bytes; empty: the working folder
    QString documentsFolder;   // where workbooks go; empty: the user's documents folder
    QString programFolder;     // where the help is looked for; empty: the program's folder
    OfficeFactory makeOffice;  // empty: an .xlsx file office
    // Asked once, at the first run; empty: none, the .xlsx office only (the program
    // itself gives the plugin's live office, office/live/live_office.h).
    LiveOfficeFactory makeLiveOffice = {};
};

class Form1 : public QWidget, public RunSelection {
    Q_OBJECT
  public:
    explicit Form1(DialogSeam& dialogs, WindowSetup setup = {}, QWidget* parent = nullptr);
    ~Form1() override;

    // The components, under the names of the design.
    QGroupBox* GroupBox1;
    QComboBox* DriveComboBox1;
    DirectoryListBox* DirectoryListBox1;
    FileListBox* FileListBox1;
    QGroupBox* GroupBox2;
    LbButton* LbButton3;
    LbButton* LbButton2;
    LbButton* LbButton1;
    QMenu* PopupMenu1;
    QAction* N1;
    QAction* N2;
    QAction* N3;

    // Makes `folder` current, refilling both lists; false (and nothing changed) when it
    // cannot be read.
    bool enterFolder(const std::string& folder);
    double layoutScale() const { return scale_; }

    // The run's view of the window.
    Text promptTitle() override;
    std::string folderText() const override;
    int itemCount() const override;
    std::string itemText(int index) const override;
    bool itemSelected(int index) const override;
    void runFinished() override;

  public slots:
    void LbButton3Click();  // "Просмотр результатов"
    void LbButton2Click();  // "Выход"
    void LbButton1Click();  // "Справка"
    void N1Click();         // "Очистить"
    void N2Click();         // "Выделить все"
    void N3Click();         // "Инверсия"

  private:
    void createControls();
    void placeControls();
    void chooseVolume(int index);
    // The run in the live office when there is one (true then): the summary stays
    // open there; a failure's dialog comes up above the office's window.
    bool runInLiveOffice();
    std::string newWorkbookPath();
    // Opens a saved workbook; false (and the user told where it is) when that failed.
    bool openWorkbook(const std::string& path);

    DialogSeam& dialogs_;
    QString documentsFolder_;
    QString programFolder_;
    OfficeFactory makeOffice_;
    std::unique_ptr<XlsxFileOffice> office_;
    LiveOfficeFactory makeLiveOffice_;
    std::unique_ptr<LiveOffice> liveOffice_;  // the connection lives as long as the window
    bool liveOfficeAsked_ = false;
    double scale_ = 1.0;

    std::vector<Volume> volumes_;
    std::map<std::string, std::string> lastFolderOn_;  // mount point -> folder
    std::string currentFolder_;
    Text runTitle_;
    bool runFinished_ = false;
};

}  // namespace verdaxo

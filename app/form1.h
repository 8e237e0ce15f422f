#pragma once
// The program's only window, Form1: a fixed dialog where the user picks a volume, a
// folder and any set of result files, edits that choice with the file list's popup
// menu, and starts the run, opens the help or quits. The window is the run's view of
// the selection; a good run closes it, which ends the program.

#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/volumes.h"
#include "form/form1_design.h"
#include "run/analysis_run.h"
#include "run/run_command.h"

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;

namespace verdaxo {

class DialogSeam;
class DirectoryListBox;
class FileListBox;
class LbButton;

// What the window takes from its surroundings; an empty field means the real thing.
struct WindowSetup {
    std::string startFolder;  // file-system bytes; empty: the working folder
    QString documentsFolder;  // where workbooks go; empty: the user's documents folder
    QString programFolder;    // where the help is looked for; empty: the program's folder
    // The run command (run/run_command.h): its workbooks go to the documents folder
    // unless it says otherwise; by default .xlsx files only (the program itself asks
    // for the live office where it can be had).
    RunCommandSetup run = {};
    // The volumes the drive selector offers; nothing: the mounted ones (listVolumes).
    std::optional<std::vector<Volume>> volumes = std::nullopt;
};

class Form1 : public QWidget, public RunSelection, private RunFront {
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
    void runFinished() override {}

  public slots:
    void LbButton3Click();  // "Просмотр результатов"
    void LbButton2Click();  // "Выход"
    void LbButton1Click();  // "Справка"
    void N1Click();         // "Очистить"
    void N2Click();         // "Выделить все"
    void N3Click();         // "Инверсия"

  protected:
    // A close request while a run goes is not taken: the run holds the window.
    void closeEvent(QCloseEvent* event) override;

  private:
    class BusyCursor;

    void createControls(std::optional<std::vector<Volume>> volumes);
    void placeControls();
    // The widget of a control of the design.
    QWidget* control(form1::Control which) const;
    void chooseVolume(int index);

    // What the window does for the run command.
    std::unique_ptr<BusySign> showBusy() override;
    void keepShowing() override;
    void showError(const std::string& text) override;
    void showInfo(const std::string& text) override;
    std::string openWorkbook(const std::string& path) override;
    void comeForward() override;
    void closeWindow() override;

    DialogSeam& dialogs_;
    QString documentsFolder_;
    QString programFolder_;
    double scale_ = 1.0;

    std::vector<Volume> volumes_;
    std::map<std::string, std::string> lastFolderOn_;  // mount point -> folder
    std::string currentFolder_;
    bool busy_ = false;  // from the prompt's answer to the run's end
    // Holds the run's target, and with it the office connection, as long as the window.
    std::unique_ptr<RunCommand> runCommand_;
};

}  // namespace verdaxo

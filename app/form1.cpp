#include "app/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <filesystem>
#include <system_error>

#include "app/dialog_seam.h"
#include "app/directory_list_box.h"
#include "app/documents_folder.h"
#include "app/file_list_box.h"
#include "app/folder_path.h"
#include "app/help_location.h"
#include "app/lb_button.h"
#include "app/list_row_delegate.h"
#include "app/widget_dialogs.h"
#include "app/window_metrics.h"
#include "core/failure.h"
#include "form/form1_design.h"
#include "run/error_text.h"
#include "run/result_folder.h"

namespace verdaxo {
namespace {

using form1::Control;

QString designText(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A control of the design as its widget: named and captioned as the design has it.
template <typename Widget, typename... Arguments>
Widget* designed(Control control, Arguments&&... arguments) {
    const form1::ControlDesign& design = form1::design(control);
    Widget* widget = new Widget(std::forward<Arguments>(arguments)...);
    widget->setObjectName(designText(design.name));
    return widget;
}

// Framed groups with the caption set into the top line of the frame. The font is
// named here too: under a style sheet the children do not take the window's font.
constexpr char kWindowLook[] =
    "* { font-family: \"%1\"; font-size: %2pt; }"
    "QGroupBox { border: 2px groove palette(mid); border-radius: 0px; margin-top: 0.5em; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0px 2px; }";

std::string workingFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string("/") : folder.native();
}

// Absolute, "/" at the root, no trailing "/" elsewhere.
std::string normalisedFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() || folder.front() != '/' ? std::string("/") : folder;
}

// The window takes no input while the desktop's opener is awaited (it only redraws
// meanwhile), and is as before afterwards, its keyboard focus included.
class InputPause {
  public:
    explicit InputPause(QWidget& window) : window_(window), focus_(window.focusWidget()) {
        window_.setEnabled(false);
    }
    ~InputPause() {
        window_.setEnabled(true);
        if (focus_) focus_->setFocus();
    }
    InputPause(const InputPause&) = delete;
    InputPause& operator=(const InputPause&) = delete;

  private:
    QWidget& window_;
    QPointer<QWidget> focus_;
};

}  // namespace

Form1::Form1(DialogSeam& dialogs, WindowSetup setup, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      documentsFolder_(std::move(setup.documentsFolder)),
      programFolder_(setup.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                   : std::move(setup.programFolder)) {
    if (!setup.run.workbookFolder) {
        setup.run.workbookFolder = [this] {
            return QFile::encodeName(workbookFolder(documentsFolder_)).toStdString();
        };
    }
    runCommand_ = std::make_unique<RunCommand>(std::move(setup.run));
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(designText(form1::kCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    setStyleSheet(QString::fromLatin1(kWindowLook).arg(font().family()).arg(font().pointSize()));
    scale_ = verdaxo::layoutScale(font(), this);

    createControls(std::move(setup.volumes));
    placeControls();

    const std::string start =
        normalisedFolder(setup.startFolder.empty() ? workingFolder() : setup.startFolder);
    if (!enterFolder(start)) enterFolder("/");

    const QRect screenArea = screen()->availableGeometry();
    move(screenArea.center() - rect().center());
}

Form1::~Form1() = default;

void Form1::createControls(std::optional<std::vector<Volume>> volumes) {
    const auto caption = [](Control control) { return designText(form1::design(control).caption); };
    GroupBox1 = designed<QGroupBox>(Control::GroupBox1, caption(Control::GroupBox1), this);

    DriveComboBox1 = designed<QComboBox>(Control::DriveComboBox1, GroupBox1);
    volumes_ = volumes ? std::move(*volumes) : listVolumes();
    for (const Volume& volume : volumes_) DriveComboBox1->addItem(volume.caption);
    connect(DriveComboBox1, &QComboBox::activated, this, &Form1::chooseVolume);

    const int entryHeight = qRound(form1::kEntryHeight * scale_);
    DirectoryListBox1 = designed<DirectoryListBox>(Control::DirectoryListBox1, GroupBox1);
    DirectoryListBox1->setItemDelegate(
        new ListRowDelegate(entryHeight, qRound(form1::kFolderIndent * scale_), DirectoryListBox1));
    connect(DirectoryListBox1, &DirectoryListBox::folderChosen, this,
            [this](const std::string& folder) {
                if (folder != currentFolder_) enterFolder(folder);
            });

    FileListBox1 = designed<FileListBox>(Control::FileListBox1, GroupBox1);
    FileListBox1->setItemDelegate(new ListRowDelegate(entryHeight, 0, FileListBox1));
    for (QListWidget* list :
         {static_cast<QListWidget*>(DirectoryListBox1), static_cast<QListWidget*>(FileListBox1)}) {
        list->setIconSize(QSize(entryHeight - 2, entryHeight - 2));
    }

    GroupBox2 = designed<QGroupBox>(Control::GroupBox2, caption(Control::GroupBox2), this);
    LbButton3 = designed<LbButton>(Control::LbButton3, caption(Control::LbButton3), GroupBox2);
    LbButton2 = designed<LbButton>(Control::LbButton2, caption(Control::LbButton2), GroupBox2);
    LbButton1 = designed<LbButton>(Control::LbButton1, caption(Control::LbButton1), GroupBox2);
    connect(LbButton3, &QPushButton::clicked, this, &Form1::LbButton3Click);
    connect(LbButton2, &QPushButton::clicked, this, &Form1::LbButton2Click);
    connect(LbButton1, &QPushButton::clicked, this, &Form1::LbButton1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(designText(form1::kPopupMenuName));
    QAction** items[] = {&N1, &N2, &N3};
    static_assert(std::size(items) == form1::kPopupMenu.size());
    for (std::size_t i = 0; i < form1::kPopupMenu.size(); ++i) {
        *items[i] = PopupMenu1->addAction(designText(form1::kPopupMenu[i].caption));
        (*items[i])->setObjectName(designText(form1::kPopupMenu[i].name));
    }
    connect(N1, &QAction::triggered, this, &Form1::N1Click);
    connect(N2, &QAction::triggered, this, &Form1::N2Click);
    connect(N3, &QAction::triggered, this, &Form1::N3Click);
    FileListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FileListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!PopupMenu1->isVisible()) PopupMenu1->popup(FileListBox1->viewport()->mapToGlobal(at));
    });

    for (std::size_t i = 1; i < form1::kTabOrder.size(); ++i) {
        setTabOrder(control(form1::kTabOrder[i - 1]), control(form1::kTabOrder[i]));
    }
}

QWidget* Form1::control(Control which) const {
    QWidget* const controls[] = {GroupBox1, DriveComboBox1, DirectoryListBox1, FileListBox1,
                                 GroupBox2, LbButton3,      LbButton2,         LbButton1};
    static_assert(std::size(controls) == form1::kControls.size());
    return controls[static_cast<std::size_t>(which)];
}

void Form1::placeControls() {
    const auto place = [this](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(qRound(left * scale_), qRound(top * scale_), qRound(width * scale_),
                            qRound(height * scale_));
    };
    // Each in its parent: the lists and the selector in GroupBox1 (at the window's
    // corner), the buttons in GroupBox2.
    for (const form1::ControlDesign& design : form1::kControls) {
        const form1::Rectangle& at = design.place;
        place(control(design.control), at.left, at.top, at.width, at.height);
    }
    setFixedSize(qRound(form1::kClientWidth * scale_), qRound(form1::kClientHeight * scale_));
}

bool Form1::enterFolder(const std::string& folder) {
    FolderContents contents;
    try {
        contents = readFolderContents(folder);
    } catch (const Failure&) {
        return false;  // a folder that cannot be read, to the last entry, is not entered
    }
    currentFolder_ = folder;
    DirectoryListBox1->showFolder(folder, contents.subFolders);
    FileListBox1->setEntries(contents.resultFiles);
    const int volume = volumeHolding(volumes_, folder);
    if (volume >= 0) lastFolderOn_[volumes_[static_cast<std::size_t>(volume)].mountPoint] = folder;
    DriveComboBox1->setCurrentIndex(volume);
    return true;
}

void Form1::chooseVolume(int index) {
    if (index < 0 || index >= static_cast<int>(volumes_.size())) return;
    if (volumeHolding(volumes_, currentFolder_) == index) return;
    const std::string& root = volumes_[static_cast<std::size_t>(index)].mountPoint;
    const auto remembered = lastFolderOn_.find(root);
    if (remembered != lastFolderOn_.end() && enterFolder(remembered->second)) return;
    // A volume that cannot be entered leaves both lists alone; the selector keeps
    // showing the chosen volume.
    enterFolder(root);
}

Text Form1::promptTitle() { return dialogs_.askTitle(this).toStdU16String(); }

std::string Form1::folderText() const { return currentFolder_; }

int Form1::itemCount() const { return FileListBox1->count(); }

std::string Form1::itemText(int index) const { return FileListBox1->entryName(index); }

bool Form1::itemSelected(int index) const {
    const QListWidgetItem* entry = FileListBox1->item(index);
    return entry != nullptr && entry->isSelected();
}

void Form1::LbButton3Click() { runCommand_->run(*this, *this); }

void Form1::LbButton2Click() { close(); }

void Form1::LbButton1Click() {
    const QUrl page = helpLocation(programFolder_);
    QString failure;
    {
        const InputPause pause(*this);
        failure = dialogs_.openUrl(page);
    }
    if (failure.isEmpty()) return;
    const std::string text = "Не удалось открыть справку «" + page.toLocalFile().toStdString() +
                             "»: " + failure.toStdString();
    dialogs_.showError(this, QString::fromStdString(errorDialogText(text)));
}

void Form1::N1Click() { FileListBox1->clearAll(); }

void Form1::N2Click() { FileListBox1->selectEverything(); }

void Form1::N3Click() { FileListBox1->invertSelection(); }

// The busy cursor over every window of the program while a run goes, taken away on
// every way out of the run.
class Form1::BusyCursor : public RunFront::BusySign {
  public:
    explicit BusyCursor(bool& busy) : busy_(busy) {
        busy_ = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() override {
        QGuiApplication::restoreOverrideCursor();
        busy_ = false;
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    bool& busy_;
};

std::unique_ptr<RunFront::BusySign> Form1::showBusy() {
    auto sign = std::make_unique<BusyCursor>(busy_);
    // The prompt has just closed: the window system takes it off the screen and the
    // window draws itself where it was, before the run holds the thread.
    keepShowing();
    repaint();
    return sign;
}

void Form1::keepShowing() {
    // Drawing and the window system's news only: input waits for the run's end, so no
    // second command can start meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Form1::closeEvent(QCloseEvent* event) {
    if (busy_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Form1::showError(const std::string& text) {
    dialogs_.showError(this, QString::fromStdString(text));
}

void Form1::showInfo(const std::string& text) {
    dialogs_.showInfo(this, QString::fromStdString(text));
}

std::string Form1::openWorkbook(const std::string& path) {
    // No second command while the opener is asked: the window only redraws meanwhile.
    setEnabled(false);
    const QString failure =
        dialogs_.openWorkbook(QFile::decodeName(QByteArray::fromStdString(path)));
    setEnabled(true);
    return failure.toStdString();
}

void Form1::comeForward() {
    // The office's window came to the front with the document: come back above it.
    raise();
    activateWindow();
}

void Form1::closeWindow() { close(); }

}  // namespace verdaxo

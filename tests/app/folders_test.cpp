// Moving between folders: the folder list, the file list it fills, the folder text the
// run takes, and the volume selector's entries.

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "app/directory_list_box.h"
#include "app/file_list_box.h"
#include "app/form1.h"
#include "app/list_row_delegate.h"
#include "app/volumes.h"
#include "tests/app/app_tests.h"

namespace verdaxo::test {
namespace {

// Texts come back in row order, so an index into the result is also a row of the list;
// folderListShowsTheWayAndSubFolders relies on this when it cuts the list at the current row.
QStringList entryTexts(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
    return texts;
}

// Takes the first exact, case-sensitive match. Callers pass the row straight on to item() without
// testing for -1, so the text they ask for has to be in the list.
int rowOf(const QListWidget& list, const QString& text) {
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->text() == text) return row;
    }
    return -1;
}

void doubleClick(QListWidget& list, int row) {
    // The click position is in viewport coordinates, so the row is scrolled into view first;
    // otherwise its centre could lie outside the viewport and the click would miss it.
    list.scrollToItem(list.item(row));
    doubleClickAt(list.viewport(), list.visualItemRect(list.item(row)).center());
}

// Qt Test runs init and cleanup around each slot, and around each row of a _data table, so a slot
// may delete folders or change the selection without affecting the next. The folder and selector
// slots that need another start folder or mount table build their own windows beside the one from
// init.
class FoldersTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        // Starts with empty records, so messages left by an earlier slot cannot reach the check
        // that no error or info was shown.
        dialogs_ = ScriptedDialogs();
        QVERIFY(temporary_.emplace().isValid());
        top_ = bytes(temporary_->path()) + "/класс";
        // Four of these seven belong in the file list: the extension counts in either case, while
        // the hidden file, the .doc and the .bak stay out. The last name is not valid UTF-8.
        for (const char* name :
             {"b.txt", "A.TXT", "c.Txt", ".hidden.txt", "notes.doc", "x.txt.bak", "\xFF\xFE.txt"}) {
            makeFile(top_ + "/" + name);
        }
        // "d.txt" is a folder named like a result file: it must appear among the folders and not
        // among the files. ".git" must appear in neither list.
        for (const char* name : {"Zeta", "alpha", "Beta", ".git", "d.txt"}) {
            makeFolder(top_ + "/" + name);
        }
        makeFile(top_ + "/alpha/pupil.txt");
        // The tree has to be complete by now, because a window whose start folder is missing falls
        // back to the root.
        window_.emplace(dialogs_, WindowSetup{top_, {}, {}, {}});
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(&*window_));
    }
    void cleanup() {
        // The window goes before the folder it shows. The directory object goes last, since its
        // path is still needed for the removal.
        window_.reset();
        // A name that is not UTF-8 is beyond QDir's removal.
        std::filesystem::remove_all(bytes(temporary_->path()));
        temporary_.reset();
    }

    void fileListShowsResultFilesInOrder() {
        const Form1& window = *window_;
        QCOMPARE(window.itemCount(), 4);
        const std::vector<std::string> expected{"A.TXT", "b.txt", "c.Txt", "\xFF\xFE.txt"};
        for (int i = 0; i < window.itemCount(); ++i) {
            QCOMPARE(window.itemText(i), expected[static_cast<std::size_t>(i)]);
            QVERIFY(!window.itemSelected(i));
        }
        // The shown text cannot carry the two invalid bytes unchanged, so just its ending is
        // compared; the loop above has checked the raw bytes.
        QCOMPARE(window.FileListBox1->item(3)->text().right(4), QString(".txt"));
    }

    void folderListShowsTheWayAndSubFolders() {
        const DirectoryListBox& list = *window_->DirectoryListBox1;
        const QStringList texts = entryTexts(list);
        QCOMPARE(texts.front(), QString("/"));
        const int current = rowOf(list, "класс");
        // The order ignores case: by plain byte values "Beta" and "Zeta" would come before
        // "alpha".
        QCOMPARE(texts.mid(current), (QStringList{"класс", "alpha", "Beta", "d.txt", "Zeta"}));
        QCOMPARE(list.currentRow(), current);
        QVERIFY(list.item(current)->font().bold());
        const int depth = list.item(current)->data(kDepthRole).toInt();
        // Each folder on the way down takes one row and one level. For /tmp/x/класс the rows are
        // "/" 0, "tmp" 1, "x" 2 and "класс" 3, so row and depth agree, and the sub-folders below
        // have depth 4.
        QCOMPARE(depth, current);
        QCOMPARE(list.item(current + 1)->data(kDepthRole).toInt(), depth + 1);
    }

    void enteringAFolderRefillsWithNothingSelected() {
        Form1& window = *window_;
        // Selected beforehand so that a selection carried over into the refilled list would show
        // up.
        window.FileListBox1->item(1)->setSelected(true);
        doubleClick(*window.DirectoryListBox1, rowOf(*window.DirectoryListBox1, "alpha"));
        QCOMPARE(window.folderText(), top_ + "/alpha");
        QCOMPARE(window.itemCount(), 1);
        QCOMPARE(window.itemText(0), std::string("pupil.txt"));
        window.FileListBox1->item(0)->setSelected(true);

        window.DirectoryListBox1->setFocus();
        // Inside "alpha" the parent is a row on the way above the current one, so this goes back
        // up, by keyboard instead of mouse.
        window.DirectoryListBox1->setCurrentRow(rowOf(*window.DirectoryListBox1, "класс"));
        QTest::keyClick(window.DirectoryListBox1, Qt::Key_Return);
        QCOMPARE(window.folderText(), top_);
        QCOMPARE(window.itemCount(), 4);
        QCOMPARE(selectedRows(*window.FileListBox1), QString());
    }

    void aFolderThatCannotBeOpenedChangesNothing() {
        Form1& window = *window_;
        window.FileListBox1->item(2)->setSelected(true);
        // The folder vanishes behind the window's back while its row is still listed.
        std::filesystem::remove(top_ + "/Beta");
        doubleClick(*window.DirectoryListBox1, rowOf(*window.DirectoryListBox1, "Beta"));
        QCOMPARE(window.folderText(), top_);
        // "Beta" still following "alpha" shows that the folder list was not read again, as a fresh
        // reading would have dropped it.
        QCOMPARE(rowOf(*window.DirectoryListBox1, "Beta"),
                 rowOf(*window.DirectoryListBox1, "alpha") + 1);
        QCOMPARE(window.itemCount(), 4);
        QCOMPARE(selectedRows(*window.FileListBox1), QString("2"));
        QVERIFY(dialogs_.errors.isEmpty() && dialogs_.infos.isEmpty());
    }

    void folderText_data() {
        QTest::addColumn<QString>("start");  // "~" stands for the test's folder
        QTest::addColumn<QString>("expected");
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("below the root") << "~"
                                        << "~";
        QTest::newRow("trailing separator dropped") << "~/"
                                                    << "~";
        // A start folder that cannot be entered leaves the window at the root.
        QTest::newRow("missing start folder") << "~/gone"
                                              << "/";
        QTest::newRow("start folder is a file") << "~/b.txt"
                                                << "/";
    }
    void folderText() {
        QFETCH(QString, start);
        QFETCH(QString, expected);
        const QString top = QString::fromStdString(top_);
        ScriptedDialogs dialogs;
        const Form1 window(dialogs, {bytes(start.replace('~', top)), {}, {}, {}});
        QCOMPARE(QString::fromStdString(window.folderText()), expected.replace('~', top));
        // The replace above changed expected in place, but "/" holds no "~" and a replaced path is
        // longer than "/", so the comparison still tells the two cases apart.
        QCOMPARE(window.DirectoryListBox1->item(window.DirectoryListBox1->currentRow())->text(),
                 expected == "/" ? QString("/") : QString("класс"));
    }

    // The window offers the volumes of its mount table, in its order, and shows the one
    // whose mount point holds the start folder most closely.
    void selectorShowsTheVolumeHoldingTheFolder() {
        const std::string temporary = bytes(temporary_->path());
        // Both "/" and the temporary folder hold the start folder, and the longer one wins, giving
        // index 1. "alpha" lies below the start folder and "класс-2" beside it, so neither holds
        // it.
        const std::vector<Volume> table{{"/", "/"},
                                        {temporary, "временная [диск]"},
                                        {top_ + "/alpha", "alpha"},
                                        {temporary + "/класс-2", "соседний"}};
        ScriptedDialogs dialogs;
        const Form1 window(dialogs, {top_, {}, {}, {}, table});
        QCOMPARE(window.DriveComboBox1->count(), 4);
        QCOMPARE(window.DriveComboBox1->itemText(0), QString("/"));
        QCOMPARE(window.DriveComboBox1->itemText(1), QString("временная [диск]"));
        QCOMPARE(window.DriveComboBox1->itemText(3), QString("соседний"));
        QCOMPARE(window.DriveComboBox1->currentIndex(), 1);
        // Without a volume holding it, none is shown as current.
        const Form1 apart(dialogs, {top_, {}, {}, {}, std::vector<Volume>{{"/srv", "/srv"}}});
        QCOMPARE(apart.DriveComboBox1->currentIndex(), -1);
    }

    // The machine's own mount table lists at least the volume of the root.
    void theMachinesVolumesAreListed() {
        const std::vector<Volume> volumes = listVolumes();
        QVERIFY2(!volumes.empty(), "no volume of a listed kind on this machine");
        QVERIFY(volumeHolding(volumes, top_) >= 0);
    }

    void volumeCaption_data() {
        QTest::addColumn<QString>("mountPoint");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no label") << "/"
                                  << ""
                                  << "ext4"
                                  << "/dev/sda1"
                                  << "/";
        QTest::newRow("label") << "/media/usb"
                               << "ФЛЕШКА 9А"
                               << "vfat"
                               << "/dev/sdb1"
                               << "/media/usb [флешка 9а]";
        // A network volume without a label is told apart by its source, in lower case; the ext4
        // row above leaves its source out.
        QTest::newRow("network") << "/mnt/school"
                                 << ""
                                 << "cifs"
                                 << "//Server/Pupils"
                                 << "/mnt/school //server/pupils";
        QTest::newRow("network, no source") << "/mnt/n"
                                            << "Share"
                                            << "nfs4"
                                            << ""
                                            << "/mnt/n [share]";
    }
    void volumeCaption() {
        QFETCH(QString, mountPoint);
        QFETCH(QString, label);
        QFETCH(QString, type);
        QFETCH(QString, source);
        QFETCH(QString, caption);
        // The qualification is needed: inside the class the plain name means this slot, not the
        // function under test.
        QCOMPARE(verdaxo::volumeCaption(mountPoint, label, type.toStdString(), source), caption);
    }

    void listedFileSystems() {
        for (const char* pseudo : {"proc", "sysfs", "tmpfs", "cgroup2", "devpts", "squashfs", ""}) {
            QVERIFY2(!isListedFileSystem(pseudo), pseudo);
        }
        for (const char* real : {"ext4", "overlay", "vfat", "nfs4", "fuse.sshfs", "btrfs"}) {
            QVERIFY2(isListedFileSystem(real), real);
        }
    }

    void volumeHoldingPicksTheLongestMountPoint() {
        const std::vector<Volume> volumes{{"/", {}}, {"/home", {}}, {"/home/user/usb", {}}};
        QCOMPARE(volumeHolding(volumes, "/"), 0);
        // "/homework" starts with the text "/home" but is not inside it, so a match must end at a
        // whole path component.
        QCOMPARE(volumeHolding(volumes, "/homework"), 0);
        QCOMPARE(volumeHolding(volumes, "/home"), 1);
        QCOMPARE(volumeHolding(volumes, "/home/user/usb/9А"), 2);
        QCOMPARE(volumeHolding({{"/home", {}}}, "/srv"), -1);
    }

  private:
    // Members are destroyed in reverse order, so the window goes before the dialogs it was given
    // and before the folder, even if cleanup did not run.
    std::optional<QTemporaryDir> temporary_;
    std::string top_;
    ScriptedDialogs dialogs_;
    std::optional<Form1> window_;
};

VERDAXO_APP_TEST_CLASS(FoldersTest);

}  // namespace

}  // namespace verdaxo::test

#include "folders_test.moc"

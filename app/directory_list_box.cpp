#include "app/directory_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "app/folder_path.h"
#include "app/list_row_delegate.h"
#include "form/folder_entries.h"

namespace verdaxo {
namespace {

constexpr int kFolderBytesRole = Qt::UserRole;

QListWidgetItem* folderEntry(const std::string& path, const std::string& name, int depth,
                             const QIcon& icon) {
    auto* item = new QListWidgetItem(icon, QString::fromUtf8(name.data(), qsizetype(name.size())));
    item->setData(kFolderBytesRole, QByteArray(path.data(), qsizetype(path.size())));
    item->setData(kDepthRole, depth);
    return item;
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void DirectoryListBox::showFolder(const std::string& folder,
                                  const std::vector<std::string>& subFolders) {
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirIcon);
    clear();
    QFont bold = font();
    bold.setBold(true);
    QListWidgetItem* current = nullptr;
    for (const FolderEntry<std::string>& entry : folderEntries(
             foldersOnTheWay(folder), subFolders,
             [](const std::string& step) { return folderName(step); },
             [&](const std::string& name) { return childFolder(folder, name); })) {
        QListWidgetItem* item =
            folderEntry(entry.path, entry.name, entry.depth,
                        entry.mark == FolderMark::Closed ? closedIcon : openIcon);
        if (entry.mark == FolderMark::Current) {
            item->setFont(bold);
            current = item;
        }
        addItem(item);
    }
    setCurrentItem(current);
}

std::string DirectoryListBox::entryFolder(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(kFolderBytesRole).toByteArray().toStdString() : std::string();
}

void DirectoryListBox::chooseCurrentEntry() {
    if (currentRow() >= 0) emit folderChosen(entryFolder(currentRow()));
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr) {
        chooseCurrentEntry();
    }
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        chooseCurrentEntry();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace verdaxo

#include "app/file_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace verdaxo {
namespace {

constexpr int kNameBytesRole = Qt::UserRole;

}  // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::MultiSelection);
    setUniformItemSizes(true);
}

void FileListBox::setEntries(const std::vector<std::string>& names) {
    clear();
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(QString::fromUtf8(name.data(), qsizetype(name.size())));
        item->setData(kNameBytesRole, QByteArray(name.data(), qsizetype(name.size())));
        addItem(item);
    }
    clearSelection();
}

std::string FileListBox::entryName(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(kNameBytesRole).toByteArray().toStdString() : std::string();
}

void FileListBox::clearAll() {
    if (count() == 0) return;
    clearSelection();
}

void FileListBox::selectEverything() {
    if (count() == 0) return;
    selectAll();
}

void FileListBox::invertSelection() {
    if (count() == 0) return;
    const QItemSelection everything(model()->index(0, 0), model()->index(count() - 1, 0));
    selectionModel()->select(everything, QItemSelectionModel::Toggle);
}

QItemSelectionModel::SelectionFlags FileListBox::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    if (event == nullptr) return QItemSelectionModel::NoUpdate;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // A right click opens the popup menu and leaves the selection alone.
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            return index.isValid() && mouse->button() == Qt::LeftButton
                       ? QItemSelectionModel::Toggle
                       : QItemSelectionModel::NoUpdate;
        }
        case QEvent::KeyPress:
            return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Space
                       ? QItemSelectionModel::Toggle
                       : QItemSelectionModel::NoUpdate;
        default:
            // Mouse moves (dragging) and releases select nothing.
            return QItemSelectionModel::NoUpdate;
    }
}

// The platform delivers the second press of a double-click as this event in place of
// the press: it is a click like any other, and toggles its entry.
void FileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
    mousePressEvent(&press);
    event->setAccepted(press.isAccepted());
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        event->accept();
        return;
    }
    // The keyboard's ways to the popup menu. Some window systems turn the menu key into
    // a context menu request of their own first; the popup is up then and takes the key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        event->accept();
        emit customContextMenuRequested(popupPosition());
        return;
    }
    QListWidget::keyPressEvent(event);
}

QPoint FileListBox::popupPosition() const {
    const QRect entry = visualItemRect(currentItem());
    if (currentItem() == nullptr || !viewport()->rect().intersects(entry)) return QPoint(0, 0);
    return entry.center();
}

}  // namespace verdaxo

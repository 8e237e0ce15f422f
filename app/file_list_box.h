#pragma once
// The file list: result file names of one folder in multiple selection where every
// left click (and Space on the focused entry) toggles that one entry; no range
// selection by dragging, Shift or Ctrl, no select-all key. Each entry keeps the
// name's own bytes, which need not be valid UTF-8 (the shown text then carries
// replacement characters). The menu key and Shift+F10 ask for the popup menu at the
// focused entry, as a right click does where it is made (customContextMenuRequested,
// in the viewport's coordinates).

#include <QListWidget>
#include <string>
#include <vector>

namespace verdaxo {

class FileListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit FileListBox(QWidget* parent = nullptr);

    // Fills the list anew, in the given order, with nothing selected.
    void setEntries(const std::vector<std::string>& names);
    std::string entryName(int index) const;

    void clearAll();
    void selectEverything();
    void invertSelection();

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    // In the viewport: the focused entry's centre when it is in view, else the corner.
    QPoint popupPosition() const;
};

}  // namespace verdaxo

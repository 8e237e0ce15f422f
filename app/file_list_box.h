#pragma once
// The file list: result file names of one folder in multiple selection where every
// left click (and Space on the focused entry) toggles that one entry; no range
// selection by dragging, Shift or Ctrl, no select-all key. Each entry keeps the
// name's own bytes, which need not be valid UTF-8 (the shown text then carries
// replacement characters).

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
};

}  // namespace verdaxo

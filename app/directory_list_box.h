#pragma once
// The folder list: its entries as both windows show them (form/folder_entries.h),
// indented by depth. A click only highlights; a double-click or Enter asks for the highlighted
// folder, and the owner decides whether it can be entered.

#include <QListWidget>
#include <string>
#include <vector>

namespace verdaxo {

class DirectoryListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    void showFolder(const std::string& folder, const std::vector<std::string>& subFolders);
    // The full path of an entry.
    std::string entryFolder(int index) const;

  signals:
    void folderChosen(const std::string& folder);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void chooseCurrentEntry();
};

}  // namespace verdaxo

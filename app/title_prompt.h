#pragma once
// The run's heading prompt: a modal box captioned "Название" with one line of at most
// 255 characters, Qt's standard "OK" (the default button) and "Отмена" (also Esc and
// the close box), in Qt's Russian when its translations are installed.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace verdaxo {

class TitlePrompt : public QDialog {
    Q_OBJECT
  public:
    explicit TitlePrompt(QWidget* parent = nullptr);

    // The typed text when the box was confirmed, else the empty text.
    QString answer() const;

    QLineEdit* titleEdit() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  private:
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// Shows the prompt and waits for the answer.
QString askRunTitle(QWidget* parent);

}  // namespace verdaxo

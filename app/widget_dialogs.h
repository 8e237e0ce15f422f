#pragma once
// The dialogs of the real program: the heading prompt, message boxes captioned with
// the application title, and the desktop's opener for files.

#include <QMessageBox>
#include <memory>

#include "app/dialog_seam.h"

namespace verdaxo {

inline constexpr char kApplicationTitle[] = "Verdaxo";

// A modal box captioned "Verdaxo" with one OK button, showing `text` as plain text.
std::unique_ptr<QMessageBox> makeMessageBox(QMessageBox::Icon icon, const QString& text,
                                            QWidget* parent);

class WidgetDialogs : public DialogSeam {
  public:
    QString askTitle(QWidget* parent) override;
    void showError(QWidget* parent, const QString& text) override;
    void showInfo(QWidget* parent, const QString& text) override;
    QString openUrl(const QUrl& url) override;
    QString openWorkbook(const QString& path) override;
};

}  // namespace verdaxo

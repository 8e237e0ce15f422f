#pragma once
// Everything the window asks of the user or of the desktop, behind one interface so
// that tests can answer in place of a person.

#include <QString>
#include <QUrl>

class QWidget;

namespace verdaxo {

class DialogSeam {
  public:
    virtual ~DialogSeam() = default;
    // The run's heading prompt; an empty text when it is cancelled.
    virtual QString askTitle(QWidget* parent) = 0;
    // The error dialog with a text already in dialog form.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    virtual void showInfo(QWidget* parent, const QString& text) = 0;
    // Opens a file location (the help page) in the desktop's program for it, waiting for
    // the opener's verdict as openWorkbook() does: empty when it was opened, else why
    // not (Russian, no full stop).
    virtual QString openUrl(const QUrl& url) = 0;
    // Opens a saved workbook (a full path) in the desktop's program for it and waits,
    // a few seconds at most and with the window still answering, for the opener's
    // verdict: empty when it was opened, else why not (Russian, no full stop).
    virtual QString openWorkbook(const QString& path) = 0;
};

}  // namespace verdaxo

#include "app/documents_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace verdaxo {

QString workbookFolder(const QString& chosen) {
    const QString folder = chosen.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : chosen;
    if (!folder.isEmpty() && QDir().mkpath(folder)) return folder;
    return QDir::homePath();
}

}  // namespace verdaxo

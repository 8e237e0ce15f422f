#include "app/help_location.h"

#include <QDir>
#include <QFileInfo>

namespace verdaxo {

QUrl helpLocation(const QString& programFolder) {
    const QString beside = QDir::cleanPath(programFolder + "/help/index.htm");
    const QString installed = QDir::cleanPath(programFolder + "/../share/verdaxo/help/index.htm");
    for (const QString& page : {beside, installed}) {
        if (QFileInfo(page).isFile()) return QUrl::fromLocalFile(page);
    }
    return QUrl::fromLocalFile(beside);
}

}  // namespace verdaxo

#pragma once
// The folder that receives the workbooks: the chosen one, else the user's documents
// folder, made when it is missing; the home folder when that cannot be had.

#include <QString>

namespace verdaxo {

QString workbookFolder(const QString& chosen);

}  // namespace verdaxo

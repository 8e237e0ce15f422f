#pragma once
// Where the help's start page is: the "help" folder beside the program, or in an
// installed layout ("bin/verdaxo" with "share/verdaxo/help"), the shared one.

#include <QString>
#include <QUrl>

namespace verdaxo {

// A file location, properly escaped, so that blanks, "#", "%" and non-Latin letters in
// the folder survive the trip to the browser. The first of the two places that holds
// "index.htm" wins; when neither does, the one beside the program is given all the
// same (the desktop then reports the missing page).
QUrl helpLocation(const QString& programFolder);

}  // namespace verdaxo

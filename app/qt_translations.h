#pragma once
// Qt's own texts - standard buttons, a text field's context menu, the standard
// dialogs - in Russian whatever the system's locale, as every other text of the
// program is.

class QCoreApplication;

namespace verdaxo {

// Loads Qt's Russian translations from the folder Qt keeps them in and installs them
// into the application, which owns them from then on. False when they could not be
// loaded (Qt's texts then stay English).
bool installQtTranslations(QCoreApplication& application);

}  // namespace verdaxo

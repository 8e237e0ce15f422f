#pragma once
// What the window program sets up once its application object exists, before any
// window is made: the locale its files are written under, Qt's own texts in Russian,
// its name and icon. The tests of the window use the same setup.

namespace verdaxo {

// False when Qt's Russian translations could not be loaded (Qt's own texts then stay
// English; the program runs all the same).
bool setUpApplication();

}  // namespace verdaxo

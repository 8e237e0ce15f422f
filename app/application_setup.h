#pragma once
// What the window program sets up once its application object exists, before any
// window is made: its name and icon, and the locale its files are written under.
// The tests of the window use the same setup.

namespace verdaxo {

void setUpApplication();

}  // namespace verdaxo

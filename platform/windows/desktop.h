#pragma once
// What a Windows program needs of the desktop: the user's own folders and opening
// a saved workbook with the program Windows has for it, with an honest verdict. Paths
// are UTF-8, as platform/file_system.h takes them. (The Qt window has its own, from
// Qt, in app/.)

#include <string>

namespace verdaxo::windows {

// The user's Documents folder (FOLDERID_Documents, wherever the user moved it), made
// when missing; empty when Windows names none.
std::string documentsFolder();

// The user's local application data (FOLDERID_LocalAppData), where a program keeps
// what is its own, not the user's; empty when Windows names none.
std::string localAppDataFolder();

// How the opening program's window is first shown.
enum class ShownAs { Normal, Maximised };

// Opens the file with the program registered for its type ("open"), without waiting
// for that program. Empty when Windows started it; otherwise why not, in Russian and
// without a full stop ("на компьютере не назначена программа для файлов этого типа").
std::string openWithItsProgram(const std::string& path, ShownAs shown = ShownAs::Normal);

}  // namespace verdaxo::windows

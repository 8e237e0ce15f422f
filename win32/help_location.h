#pragma once
// Where the help's start page is: "Help\index.htm" in the program's folder, as a plain
// path (C:\Мои программы\Verdaxo\Help\index.htm, \\server\share\...\Help\index.htm).
// The shell opens a path with any letters in it; a file location would have to escape
// letters beyond ASCII as UTF-8 bytes, which not every shell decodes back.

#include <string>

namespace verdaxo::win32 {

// `programPath` is the program's own file as the system reports it (a "\\?\" prefix for
// long paths is left out: it is no path a user or a browser knows).
std::wstring helpLocation(const std::wstring& programPath);

// The running program's own file.
std::wstring programPath();

}  // namespace verdaxo::win32

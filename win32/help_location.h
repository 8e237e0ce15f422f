#pragma once
// Where the help's start page is: "Help\index.htm" in the program's folder, as a
// location of the file scheme. Every character that a location cannot carry as it is
// (blanks, "#", "%", "?", letters beyond ASCII as their UTF-8 bytes...) is escaped, so
// that any folder reaches the browser intact. A program on a network share gives the
// server as the location's host: file://server/share/....

#include <string>

namespace verdaxo::win32 {

// `programPath` is the program's own file as the system reports it.
std::wstring helpLocation(const std::wstring& programPath);

// The running program's own file.
std::wstring programPath();

}  // namespace verdaxo::win32

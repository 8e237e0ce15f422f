#pragma once
// Standard output and error as the user's terminal shows them. On POSIX the bytes go
// out as written (the terminal decodes the locale's charset). On Windows, text for a
// console goes through the console's own UTF-16 call, right whatever its code page,
// and text for a file or pipe goes out as the bytes written, "\n" staying "\n" (the C
// runtime's text mode would add "\r"). Called once at start, before anything is
// written to std::cout or std::cerr.

namespace verdaxo {

void prepareStandardStreams();

}  // namespace verdaxo

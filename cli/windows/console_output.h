#pragma once
// Standard output and error of the Windows program as the user's console shows them:
// to a console, text goes as UTF-16 through WriteConsoleW (right whatever the console's
// code page); to a file or pipe, as the bytes written (UTF-8 under our manifest),
// unchanged, "\n" staying "\n". The bytes written are text in the process's ANSI code
// page, as platform/locale.h makes it.

#include <streambuf>
#include <string>

namespace verdaxo {

class ConsoleOutput : public std::streambuf {
  public:
    // `handle` is GetStdHandle()'s, taken as a void* so that no Windows header leaks.
    explicit ConsoleOutput(void* handle);
    ~ConsoleOutput() override;

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    bool flush(bool whole);
    void* handle_;
    bool console_;
    std::string pending_;
};

}  // namespace verdaxo

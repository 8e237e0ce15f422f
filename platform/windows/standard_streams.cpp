// The Windows body of platform/standard_streams.h: std::cout and std::cerr write
// through a buffer of ours, which sends a console's text to WriteConsoleW (decoded
// from the ANSI code page, UTF-8 under our manifest) and a file's or pipe's bytes to
// WriteFile unchanged. Lines go out as they end.
#include "platform/standard_streams.h"

#include <windows.h>

#include <iostream>
#include <streambuf>
#include <string>

namespace verdaxo {
namespace {

class ConsoleOutput : public std::streambuf {
  public:
    explicit ConsoleOutput(HANDLE handle);
    ~ConsoleOutput() override;

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    bool flush(bool whole);
    HANDLE handle_;
    bool console_;
    std::string pending_;
};

// How many bytes at the end of `text` begin a UTF-8 sequence not yet complete.
std::size_t incompleteTail(const std::string& text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

ConsoleOutput::ConsoleOutput(HANDLE handle) : handle_(handle) {
    DWORD mode = 0;
    console_ =
        handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle_, &mode);
}

ConsoleOutput::~ConsoleOutput() { flush(true); }

ConsoleOutput::int_type ConsoleOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n' || c == '\r' || pending_.size() >= 4096) {
        if (!flush(false)) return traits_type::eof();
    }
    return c;
}

std::streamsize ConsoleOutput::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    // Lines go out as they end, so that a progress line and a message show at once.
    if (pending_.find_first_of("\n\r") != std::string::npos || pending_.size() >= 4096) {
        if (!flush(false)) return 0;
    }
    return count;
}

int ConsoleOutput::sync() { return flush(true) ? 0 : -1; }

bool ConsoleOutput::flush(bool whole) {
    if (pending_.empty()) return true;
    const HANDLE handle = handle_;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        pending_.clear();
        return false;
    }
    if (!console_) {
        DWORD written = 0;
        for (std::size_t done = 0; done < pending_.size(); done += written) {
            if (!::WriteFile(handle, pending_.data() + done,
                             static_cast<DWORD>(pending_.size() - done), &written, nullptr)) {
                pending_.clear();
                return false;
            }
        }
        pending_.clear();
        return true;
    }
    // A character cut in two by the buffer waits for its second half.
    const std::size_t keep = whole || ::GetACP() != CP_UTF8 ? 0 : incompleteTail(pending_);
    const std::string text = pending_.substr(0, pending_.size() - keep);
    pending_.erase(0, pending_.size() - keep);
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (length <= 0) return true;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
    DWORD written = 0;
    for (std::size_t done = 0; done < wide.size(); done += written) {
        if (!::WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(wide.size() - done),
                             &written, nullptr) ||
            written == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

void prepareStandardStreams() {
    // Never freed: the streams may be flushed by the runtime after every destructor.
    static ConsoleOutput* const output = new ConsoleOutput(::GetStdHandle(STD_OUTPUT_HANDLE));
    static ConsoleOutput* const error = new ConsoleOutput(::GetStdHandle(STD_ERROR_HANDLE));
    std::cout.rdbuf(output);
    std::cerr.rdbuf(error);
}

}  // namespace verdaxo

// SPDX-License-Identifier: MIT
#include "platform/locale.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>

#include "core/text.h"

namespace verdaxo {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

class Converter {
  public:
    Converter(const std::string& to, const std::string& from)
        : handle_(::iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (usable()) ::iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // False for a charset the C library cannot convert; the text then passes unchanged,
    // which is all that can be done with it (and a message must never fail to go out).
    bool usable() const { return handle_ != kNoConverter; }

    // Converts `input`; `skip` tells how many bytes of a sequence that cannot be
    // converted to pass over, `replacement` what to put in their place.
    template <typename Skip>
    std::string convert(std::string_view input, std::string_view replacement, Skip skip) {
        std::string output;
        char buffer[1024];
        std::size_t at = 0;
        while (at < input.size()) {
            char* in = const_cast<char*>(input.data() + at);
            std::size_t inLeft = input.size() - at;
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t done = ::iconv(handle_, &in, &inLeft, &out, &outLeft);
            const int failure = done == static_cast<std::size_t>(-1) ? errno : 0;
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            at = input.size() - inLeft;
            // E2BIG: the buffer is full, go on. Anything else (EILSEQ, EINVAL at a cut-off
            // sequence) stops at a sequence that cannot be converted: replace it.
            if (failure != 0 && failure != E2BIG && at < input.size()) {
                output += replacement;
                at += skip(input, at);
                ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        // Whatever a stateful charset needs to return to its initial state.
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        ::iconv(handle_, nullptr, nullptr, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        return output;
    }

  private:
    iconv_t handle_;
};

bool needsNoConversion(const std::string& charset) {
    return charset == "UTF-8" || charset == "ANSI_X3.4-1968";
}

}  // namespace

void useUserLocaleExceptNumbers() {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

std::string localeCharset() { return ::nl_langinfo(CODESET); }

std::string localeToUtf8(std::string_view bytes) {
    const std::string charset = localeCharset();
    if (needsNoConversion(charset)) return std::string(bytes);
    Converter converter("UTF-8", charset);
    if (!converter.usable()) return std::string(bytes);
    return converter.convert(bytes, kReplacementCharacter,
                             [](std::string_view, std::size_t) -> std::size_t { return 1; });
}

std::string utf8ToLocale(std::string_view utf8) {
    const std::string charset = localeCharset();
    if (needsNoConversion(charset)) return std::string(utf8);
    Converter converter(charset + "//TRANSLIT", "UTF-8");
    if (!converter.usable()) return std::string(utf8);
    return converter.convert(utf8, "?", [](std::string_view input, std::size_t at) {
        return utf8SequenceAt(input, at).length;
    });
}

}  // namespace verdaxo

// SPDX-License-Identifier: MIT
#include "results/locale_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <stdexcept>

#include "results/text.h"

namespace verdaxo {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

class Converter {
  public:
    Converter(const std::string& to, const std::string& from)
        : handle_(::iconv_open(to.c_str(), from.c_str())) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("iconv_open " + from + " -> " + to);
        }
    }
    ~Converter() { ::iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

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
            if (failure == EILSEQ || failure == EINVAL) {
                output += replacement;
                at += skip(input, at);
                ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);
            } else if (failure != 0 && failure != E2BIG) {
                throw std::runtime_error("iconv: error " + std::to_string(failure));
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

std::string localeCharset() { return ::nl_langinfo(CODESET); }

std::string localeToUtf8(std::string_view bytes) {
    const std::string charset = localeCharset();
    if (needsNoConversion(charset)) return std::string(bytes);
    Converter converter("UTF-8", charset);
    return converter.convert(bytes, kReplacementCharacter,
                             [](std::string_view, std::size_t) -> std::size_t { return 1; });
}

std::string utf8ToLocale(std::string_view utf8) {
    const std::string charset = localeCharset();
    if (needsNoConversion(charset)) return std::string(utf8);
    Converter converter(charset + "//TRANSLIT", "UTF-8");
    return converter.convert(utf8, "?", [](std::string_view input, std::size_t at) {
        return utf8SequenceAt(input, at).length;
    });
}

}  // namespace verdaxo

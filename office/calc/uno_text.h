#pragma once
// Our texts and the office's strings: both UTF-16, so a copy either way.

#include <rtl/ustring.hxx>
#include <string>

#include "core/text.h"

namespace verdaxo {

using rtl::OString;
using rtl::OUString;

inline OUString toUno(TextView text) {
    // sal_Unicode is a 16-bit integer outside the office's own code: same layout.
    return OUString(reinterpret_cast<const sal_Unicode*>(text.data()),
                    static_cast<sal_Int32>(text.size()));
}

inline Text fromUno(const OUString& text) {
    return Text(reinterpret_cast<const char16_t*>(text.getStr()),
                static_cast<std::size_t>(text.getLength()));
}

inline OUString fromUtf8ToUno(const std::string& utf8) {
    return OUString(utf8.data(), static_cast<sal_Int32>(utf8.size()), RTL_TEXTENCODING_UTF8);
}

inline std::string unoToUtf8(const OUString& text) {
    const OString utf8 = OUStringToOString(text, RTL_TEXTENCODING_UTF8);
    return std::string(utf8.getStr(), static_cast<std::size_t>(utf8.getLength()));
}

}  // namespace verdaxo

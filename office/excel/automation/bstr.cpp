#include "office/excel/automation/bstr.h"

#include <new>

namespace verdaxo::automation {

Bstr::Bstr(TextView text)
    : value_(::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                 static_cast<UINT>(text.size()))) {
    if (value_ == nullptr) throw std::bad_alloc();
}

Text textOf(BSTR value) {
    if (value == nullptr) return {};
    return Text(reinterpret_cast<const char16_t*>(value), ::SysStringLen(value));
}

}  // namespace verdaxo::automation

#include "win32/window_font.h"

#include <cmath>

namespace verdaxo::win32 {

WindowFont::WindowFont(UINT dpi, bool bold)
    : font_(CreateFontW(-MulDiv(8, static_cast<int>(dpi), 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                        FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial")) {
}

WindowFont::~WindowFont() {
    if (font_ != nullptr) DeleteObject(font_);
}

int WindowFont::lineHeight() const {
    HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

double layoutScale(UINT dpi) {
    if (dpi == kDesignDpi) return 1.0;
    const int design = WindowFont(kDesignDpi).lineHeight();
    const int screen = WindowFont(dpi).lineHeight();
    return design > 0 && screen > 0 ? static_cast<double>(screen) / design
                                    : static_cast<double>(dpi) / kDesignDpi;
}

int scaled(int designPixels, double scale) {
    return static_cast<int>(std::lround(designPixels * scale));
}

}  // namespace verdaxo::win32

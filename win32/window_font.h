#pragma once
// The window's font, Arial 8 points, made for a screen's dots per inch, and the scale
// of the layout: the window and its controls are drawn at 96 dpi, where a line of that
// font is 14 pixels high, and grow with the font's line height on another screen.

#include <windows.h>

namespace verdaxo::win32 {

inline constexpr int kDesignDpi = 96;

class WindowFont {
  public:
    explicit WindowFont(UINT dpi, bool bold = false);
    ~WindowFont();
    WindowFont(const WindowFont&) = delete;
    WindowFont& operator=(const WindowFont&) = delete;

    HFONT handle() const { return font_; }
    // The height of a line of text: the cell height and the leading.
    int lineHeight() const;

  private:
    HFONT font_;
};

// The ratio of the font's line height at `dpi` to its height at 96 dpi.
double layoutScale(UINT dpi);

// A design length in pixels at the scale.
int scaled(int designPixels, double scale);

}  // namespace verdaxo::win32

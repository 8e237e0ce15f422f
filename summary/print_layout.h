#pragma once
// The page every sheet of the summary prints on, whichever target writes it: the
// parts of the print layout that do not depend on the sheet's content.

#include "core/text.h"
#include "office/office.h"

namespace verdaxo {

inline constexpr bool kPrintLandscape = true;  // on A4
inline constexpr int kPrintPagesWide = 1;      // fitted to the width; height free

// Margins in millimetres.
inline constexpr double kPrintMarginLeftRight = 15.0;
inline constexpr double kPrintMarginTopBottom = 20.0;
inline constexpr double kPrintMarginHeaderFooter = 8.0;

// The page footer, centred: "Страница N из M".
inline constexpr TextView kPageFooterBeforeNumber = u"Страница ";
inline constexpr TextView kPageFooterBeforeCount = u" из ";

// The above, as the office interface takes it.
inline PageSetup summaryPage() {
    return {kPrintLandscape,
            kPrintPagesWide,
            kPrintMarginLeftRight,
            kPrintMarginTopBottom,
            kPrintMarginHeaderFooter,
            Text(kPageFooterBeforeNumber),
            Text(kPageFooterBeforeCount)};
}

}  // namespace verdaxo

#include "app/window_metrics.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

namespace verdaxo {
namespace {

// 96 dots per inch in dots per metre, rounded as the image formats store it.
constexpr int kDesignDotsPerMetre = 3780;

}  // namespace

QFont windowFont() {
    const QStringList families = QFontDatabase::families();
    QFont font(families.contains(QStringLiteral("Arial")) ? QStringLiteral("Arial")
                                                          : QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    return font;
}

double layoutScale(const QFont& font, QPaintDevice* screenDevice) {
    QImage designDevice(1, 1, QImage::Format_RGB32);
    designDevice.setDotsPerMeterX(kDesignDotsPerMetre);
    designDevice.setDotsPerMeterY(kDesignDotsPerMetre);
    const double designHeight = QFontMetricsF(font, &designDevice).height();
    const double screenHeight = QFontMetricsF(font, screenDevice).height();
    return designHeight > 0 ? screenHeight / designHeight : 1.0;
}

}  // namespace verdaxo

/*
 * Sets the style first, then the font and the palette, all application-wide, so widgets made later
 * start from them.
 */
#include "ui/Appearance.h"

#include "raster/ImageSurface.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

namespace Tessarin {

void ApplyAppearance()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Metric-compatible with the common sans-serif fonts, so captions keep their widths.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    QPalette colors = QApplication::palette();
    // The palette in hand is a copy: the two roles changed here count only once it is set again,
    // and all other roles stay as they were.
    const QColor face = Tessarin::ToQColor(Tessarin::clBtnFace);
    colors.setColor(QPalette::Window, face);
    colors.setColor(QPalette::Button, face);
    QApplication::setPalette(colors);
}

} // namespace Tessarin

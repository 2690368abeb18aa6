/*
 * Builds the interface font from a family list in order of preference, with a sans-serif hint when
 * none is installed.
 */
#include "frontends/qt/ui_font.h"

#include <QStringList>

namespace nq {

QFont UiFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arimo",
                      "Nimbus Sans", "Helvetica", "DejaVu Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace nq

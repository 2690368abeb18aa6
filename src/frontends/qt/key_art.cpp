#include "frontends/qt/key_art.h"

#include <QPainter>
#include <QPainterPath>

#include "frontends/qt/ui_font.h"

namespace nq {

namespace {

QPixmap TransparentPixmap(int width, int height, qreal ratio) {
    QPixmap pixmap(QSize(qRound(width * ratio), qRound(height * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap PaintKeyPicture(const KeyPicture& key, bool lit, qreal ratio) {
    QPixmap pixmap = TransparentPixmap(key.width, key.height, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A 1 px transparent margin, so that neighbours overlapping by 2 px just touch.
    const QRectF body(1.5, 1.5, key.width - 3.0, key.height - 3.5);
    constexpr qreal radius = 6.0;

    // Soft shadow under the key.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 50, 120, lit ? 30 : 55));
    p.drawRoundedRect(body.translated(0, 1.0), radius, radius);

    // The key's edge, deeper at the bottom while raised, even while pressed.
    const QColor edge = lit ? QColor(98, 88, 204) : QColor(160, 154, 226);
    p.setBrush(edge);
    p.drawRoundedRect(body, radius, radius);

    const QRectF face =
        lit ? body.adjusted(1.5, 2.5, -1.5, -1.5) : body.adjusted(1.5, 1.0, -1.5, -3.5);
    p.setBrush(lit ? kKeyFaceLit : kKeyFace);
    p.drawRoundedRect(face, radius - 1.5, radius - 1.5);

    // Light from above on a raised key; a shade of depth on a pressed one.
    QPainterPath rim;
    rim.addRoundedRect(face, radius - 1.5, radius - 1.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(lit ? QColor(70, 60, 170, 90) : QColor(255, 255, 255, 200), 1.0));
    p.save();
    p.setClipRect(QRectF(face.left(), face.top(), face.width(), 4.0));
    p.drawPath(rim);
    p.restore();

    p.setPen(Qt::black);
    p.setFont(UiFont(10));
    const QRectF symbolBox = face.adjusted(3.5, 0.5, 0, 0);
    p.drawText(symbolBox, Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(key.symbol));

    p.setFont(UiFont(11));
    const QRectF roleBox = key.height > key.width ? face : face.adjusted(0, 8, 0, 0);
    p.drawText(roleBox, Qt::AlignCenter, QString::fromLatin1(key.role));
    return pixmap;
}

QPixmap PaintTrayPicture(const QColor& colour, int size, qreal ratio) {
    QPixmap pixmap = TransparentPixmap(size, size, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);

    p.setPen(QPen(colour.darker(170), 1.0));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15.0, 15.0), 3.5, 3.5);

    // The emblem: the nine keys of a phone pad, light on the mode's colour.
    p.setPen(QPen(QColor(0, 0, 0, 90), 0.6));
    p.setBrush(QColor(255, 255, 255));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            p.drawRoundedRect(QRectF(3.0 + column * 3.6, 3.0 + row * 3.6, 2.8, 2.8), 0.7, 0.7);
        }
    }
    return pixmap;
}

}  // namespace nq

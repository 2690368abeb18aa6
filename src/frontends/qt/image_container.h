#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <map>

namespace nq {

// The picture store of the keypad window: 35 pictures found by name. Thirty key
// pictures ("key0a", "key0b", ... "keyadda", "keyaddb") and five 16 x 16 tray
// pictures, one per typing mode ("trayBlue", "trayGreen", "trayOlive",
// "trayYellow", "trayGray"), all painted when the store is made.
class ImageContainer {
  public:
    explicit ImageContainer(qreal devicePixelRatio = 1.0);

    // A null pixmap for a name the store does not hold.
    QPixmap Picture(const QString& name) const;
    // A tray picture as an icon, sharp at the sizes trays use.
    QIcon Icon(const QString& name) const;
    QStringList Names() const;

    // The tray picture of a typing mode; empty for a value that is no mode.
    static QString TrayPictureName(int mode);
    // The colour of a typing mode's tray picture.
    static QColor ModeColour(int mode);

  private:
    std::map<QString, QPixmap> pictures;
    std::map<QString, QIcon> icons;
};

}  // namespace nq

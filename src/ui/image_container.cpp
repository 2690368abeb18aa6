/*
 * Paints the program's pictures once, in the constructor, and afterwards hands them out by name.
 * Key pictures and tray pictures share one map, while the tray looks also get an icon under the
 * same name. The static methods turn a mode number into that name or its colour, reading
 * kTypeModeLooks by position, so the order of that table has to match the mode numbers.
 */
#include "ui/image_container.h"

#include <array>

#include "keys/type_modes.h"
#include "ui/key_art.h"
#include "ui/key_layout.h"

namespace nq {

namespace {

QColor Colour(const TypeModeLook& look) {
    return QColor(look.red, look.green, look.blue);
}

constexpr int kTraySize = 16;
constexpr std::array<int, 6> kIconSizes = {16, 22, 24, 32, 48, 64};

}  // namespace

ImageContainer::ImageContainer(qreal ratio) {
    for (const KeyPicture& key : kKeyPictures) {
        const QString base = QString::fromLatin1(key.base);
        // Two pictures a key, told apart by the last letter: "a" is painted with the flag false,
        // "b" with it true.
        pictures[base + "a"] = PaintKeyPicture(key, false, ratio);
        pictures[base + "b"] = PaintKeyPicture(key, true, ratio);
    }
    for (const TypeModeLook& tray : kTypeModeLooks) {
        const QString name = QString::fromLatin1(tray.picture);
        pictures[name] = PaintTrayPicture(Colour(tray), kTraySize, ratio);
        QIcon icon;
        for (int size : kIconSizes) {
            // Painted at ratio 1.0 whatever the container's own ratio; QIcon picks the pixmap that
            // suits the size asked for.
            icon.addPixmap(PaintTrayPicture(Colour(tray), size, 1.0));
        }
        icons[name] = icon;
    }
}

QPixmap ImageContainer::Picture(const QString& name) const {
    // An unknown name gives a null pixmap and adds nothing to the map.
    const auto found = pictures.find(name);
    return found == pictures.end() ? QPixmap() : found->second;
}

QIcon ImageContainer::Icon(const QString& name) const {
    const auto found = icons.find(name);
    return found == icons.end() ? QIcon() : found->second;
}

QStringList ImageContainer::Names() const {
    QStringList names;
    for (const auto& [name, picture] : pictures) {
        names << name;
    }
    return names;
}

QString ImageContainer::TrayPictureName(int mode) {
    // The check comes before the cast: -1 as a std::size_t would be a huge index. A mode out of
    // range gets an empty name, for which Picture finds nothing unless that name is in the map.
    if (mode < 0 || mode >= static_cast<int>(kTypeModeLooks.size())) {
        return {};
    }
    return QString::fromLatin1(kTypeModeLooks[static_cast<std::size_t>(mode)].picture);
}

QColor ImageContainer::ModeColour(int mode) {
    if (mode < 0 || mode >= static_cast<int>(kTypeModeLooks.size())) {
        // A default QColor is invalid, which a caller can test with isValid().
        return {};
    }
    return Colour(kTypeModeLooks[static_cast<std::size_t>(mode)]);
}

}  // namespace nq

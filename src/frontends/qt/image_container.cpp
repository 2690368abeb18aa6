/*
 * Paints the key and tray pictures once, in the constructor, and afterwards answers from two maps
 * by name. A mode number leads through TrayPictureName to Picture or Icon, since the same name is
 * the key in both maps. Unknown names and modes give null or empty results.
 */
#include "frontends/qt/image_container.h"

#include <array>

#include "frontends/qt/key_art.h"
#include "shell/key_layout.h"
#include "shell/mode_look.h"

namespace nq {

namespace {

constexpr int kTraySize = 16;
constexpr std::array<int, 6> kIconSizes = {16, 22, 24, 32, 48, 64};

}  // namespace

ImageContainer::ImageContainer(qreal ratio) {
    for (const KeyPicture& key : kKeyPictures) {
        const QString base = QString::fromLatin1(key.base);
        pictures[base + "a"] = PaintKeyPicture(key, false, ratio);
        pictures[base + "b"] = PaintKeyPicture(key, true, ratio);
    }
    // Mode numbers must run from 0 without a gap: the first one that has no look ends the loop.
    for (int mode = 0; const ModeLook* look = FindModeLook(mode); ++mode) {
        const QString name = QString::fromLatin1(look->trayPicture);
        const QColor colour = ModeColour(mode);
        pictures[name] = PaintTrayPicture(colour, kTraySize, ratio);
        QIcon icon;
        for (int size : kIconSizes) {
            icon.addPixmap(PaintTrayPicture(colour, size, 1.0));
        }
        icons[name] = icon;
    }
}

QPixmap ImageContainer::Picture(const QString& name) const {
    const auto found = pictures.find(name);
    return found == pictures.end() ? QPixmap() : found->second;
}

// Only tray names are stored here, so a key picture's name, such as "key0a", gives a null icon.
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
    const ModeLook* look = FindModeLook(mode);
    return look == nullptr ? QString() : QString::fromLatin1(look->trayPicture);
}

QColor ImageContainer::ModeColour(int mode) {
    const ModeLook* look = FindModeLook(mode);
    return look == nullptr ? QColor() : QColor(look->colour.r, look->colour.g, look->colour.b);
}

}  // namespace nq

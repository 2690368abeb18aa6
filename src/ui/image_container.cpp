#include "ui/image_container.h"

#include <array>

#include "ui/key_art.h"
#include "ui/key_layout.h"

namespace nq {

namespace {

struct TrayPicture {
    const char* name;
    QColor colour;
};

// By typing mode: MultiTap, SingleTap, SingleTap+, Numbers, Off.
const std::array<TrayPicture, 5> kTrayPictures = {{
    {"trayBlue", QColor(103, 92, 244)},
    {"trayGreen", QColor(16, 245, 124)},
    {"trayOlive", QColor(28, 173, 49)},
    {"trayYellow", QColor(237, 245, 15)},
    {"trayGray", QColor(195, 193, 196)},
}};

constexpr int kTraySize = 16;
constexpr std::array<int, 6> kIconSizes = {16, 22, 24, 32, 48, 64};

}  // namespace

ImageContainer::ImageContainer(qreal ratio) {
    for (const KeyPicture& key : kKeyPictures) {
        const QString base = QString::fromLatin1(key.base);
        pictures[base + "a"] = PaintKeyPicture(key, false, ratio);
        pictures[base + "b"] = PaintKeyPicture(key, true, ratio);
    }
    for (const TrayPicture& tray : kTrayPictures) {
        const QString name = QString::fromLatin1(tray.name);
        pictures[name] = PaintTrayPicture(tray.colour, kTraySize, ratio);
        QIcon icon;
        for (int size : kIconSizes) {
            icon.addPixmap(PaintTrayPicture(tray.colour, size, 1.0));
        }
        icons[name] = icon;
    }
}

QPixmap ImageContainer::Picture(const QString& name) const {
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
    if (mode < 0 || mode >= static_cast<int>(kTrayPictures.size())) {
        return {};
    }
    return QString::fromLatin1(kTrayPictures[static_cast<std::size_t>(mode)].name);
}

QColor ImageContainer::ModeColour(int mode) {
    if (mode < 0 || mode >= static_cast<int>(kTrayPictures.size())) {
        return {};
    }
    return kTrayPictures[static_cast<std::size_t>(mode)].colour;
}

}  // namespace nq

#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tarvik::services {

// The icon catalogue the server publishes at "/api/icons".
struct IconsResponse {
    // A named group of icon names.
    struct IconCategory {
        QString name;
        std::vector<QString> icons;

        TK_RECORD(IconCategory, TK_FIELD(name, required), TK_FIELD(icons, required))
    };
    // A named tint colour.
    struct TintColor {
        QString hex;
        QString name;

        TK_RECORD(TintColor, TK_FIELD(hex, required), TK_FIELD(name, required))
    };

    std::optional<std::vector<IconCategory>> organizationIcons; // for worlds
    std::optional<std::vector<IconCategory>> sceneIcons;
    std::vector<TintColor> tintColors;

    TK_RECORD(IconsResponse, TK_FIELD(organizationIcons, optional), TK_FIELD(sceneIcons, optional),
              TK_FIELD(tintColors, required))
};

// A group of the icon picker; a new id whenever one is built.
struct IconCategory {
    QUuid id;
    QString name;
    std::vector<QString> icons;
};

// A tint colour offered to the user. Identified by `hex`.
struct TintColor {
    QString hex; // as the server sends it
    QString name;

    friend bool operator==(const TintColor&, const TintColor&) = default;
};

} // namespace tarvik::services

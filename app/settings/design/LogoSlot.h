#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::settings::design {

// The three logo slots of a brand.
struct Slot {
    QString id; // "light", "dark", "mark"
    QString title;
    QString tileColor;
    QString plusColor;
};
const std::vector<Slot>& logoSlotList();
std::optional<Slot> slotNamed(const QString& id);

// What the logo editor is opened with: the slot it fills, the file and an optional tint.
struct LogoEditing {
    QString slot;
    QString name;
    QByteArray data;
    QString type;
    std::optional<QString> tint;
};

} // namespace tarvik::settings::design

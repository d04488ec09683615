#pragma once
// The code a widget cell keeps in its own fields, and what opens its code sheet.
#include "model/assets/Asset.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace tarvik::cells {

struct WidgetCode {
    QString language;
    QString code;
    QString fieldName;
    friend bool operator==(const WidgetCode&, const WidgetCode&) = default;
};

// ("html", the text, "html") when the cell's "html" field holds a text of at least one character;
// nothing otherwise (no fields, no "html", a value that is no text, an empty text).
std::optional<WidgetCode> widgetCodeSource(const model::Asset& asset);

// Opens the code sheet of a cell; each one is a new sheet.
struct WidgetCodeContext {
    QUuid id = QUuid::createUuid();
    model::Asset asset;
    QString sceneId;
    QString language;
    QString fieldName;
};

} // namespace tarvik::cells

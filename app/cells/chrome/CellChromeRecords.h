#pragma once
// What a cell page shown in the detail sheet tells the sheet's chrome, read out of the untyped
// payloads of its "toolbar", "keyboard" and "taps" messages, and the toolbar entry the sheet draws
// for both the page's items and the cell's own actions. Lengths count user-perceived characters.
#include "model/assets/AnyCodable.h"
#include "model/widgets/CellToolbar.h"

#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tarvik::cells {

struct CellToolbarItem {
    enum class Source { cell, page };

    Source source = Source::cell;
    QString actionId;
    QString title;
    std::optional<QString> icon;
    bool disabled = false;
    bool wantsClipboardText = false;
    std::optional<QString> confirm;
    bool destructive = false;

    // "page:<action id>" for a page item, "cell:<action id>" for a cell's own action.
    QString id() const;

    // A cell's own action as a toolbar entry (never disabled, never asks for the clipboard).
    static CellToolbarItem fromAction(const model::CellToolbarAction& action);

    friend bool operator==(const CellToolbarItem&, const CellToolbarItem&) = default;
};

// The text field of a page that has the keyboard focus. `id` is new on every parse.
struct LiveKeyboardField {
    QUuid id;
    std::optional<QString> autocomplete; // at most 60 characters
    std::optional<QString> inputType;    // at most 30
    std::optional<QString> label;        // at most 80

    friend bool operator==(const LiveKeyboardField&, const LiveKeyboardField&) = default;
};

// At most the first 8 entries of an array of objects are read; anything else gives no items.
std::vector<CellToolbarItem> parsePageToolbar(const std::optional<model::AnyCodable>& payload);
std::optional<CellToolbarItem> parsePageToolbarItem(const model::AnyCodable& entry);
// None unless the payload is an object.
std::optional<LiveKeyboardField> parseKeyboardField(const std::optional<model::AnyCodable>& payload);
// A non-empty text under `key`, cut to its first `maximum` characters; else none.
std::optional<QString> boundedField(const model::AnyCodable& object, const char* key, qsizetype maximum);
// Rectangles {"x","y","w","h"} with a positive width and height, of the first 40 entries.
std::vector<QRectF> parseGrabRegions(const std::optional<model::AnyCodable>& payload);

} // namespace tarvik::cells

#pragma once
// What a cell's menu and sheets ask of the cell, by name: the one list of those names, read once
// where a menu entry's text comes back from QML and written once where an entry goes to it. QML
// names an action of its own through the enum (CellAction.DeleteAsset).
#include "model/coding/Coding.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tarvik::cells {

namespace CellActionNS {
Q_NAMESPACE
QML_NAMED_ELEMENT(CellAction)

enum class CellAction {
    None, // an info row, a separator or a heading
    // The cell's own sheets.
    Facts,
    History,
    Share,
    Code,
    // The presenter's callbacks.
    EditAsset,
    Select,
    Annotate,
    AddView,
    SetSize,
    MoveToTop,
    MoveToBottom,
    SetHideTitle,
    SetInteractive,
    Transfer,
    TransferElsewhere,
    SetAssetLayer,
    NewLayer,
    OpenScene,
    DeleteAsset,
    RemoveAsset,
    // What the menu does itself: the cell's address, its share link, its page's language.
    OpenLink,
    CopyLink,
    ShareByLink,
    CopyShareLink,
    OpenShareLink,
    ResetShareLink,
    Unshare,
    Translate,
};
Q_ENUM_NS(CellAction)
} // namespace CellActionNS
using CellActionNS::CellAction;

// The action a menu entry's text names; none for a text that names none (an empty one included).
std::optional<CellAction> cellActionFromText(const QString& text);
// The text of a menu entry for `action` (empty for None).
QString cellActionText(CellAction action);

// What a sheet that closes hands on to the page that showed it: the removal and the edit of a cell.
struct ClosingSheetRuns {
    std::function<void(const QString&)> deleteAsset;
    std::function<void(const QString&)> removeAsset;
    std::function<void(const QString&)> editAsset;
};
// Closes the sheet (`close`), then runs the one of `runs` that `action` names on `cellId`, owned by
// `owner` (which outlives the sheet). Any other action does nothing, and the sheet stays.
void closeSheetThenRun(QObject* owner, CellAction action, const QString& cellId, std::function<void()> close,
                       const ClosingSheetRuns& runs);

} // namespace tarvik::cells

namespace tarvik::model {
template <> struct EnumTraits<cells::CellAction> {
    using A = cells::CellAction;
    static constexpr std::array<EnumText<A>, 29> table{{
        {A::None, ""},
        {A::Facts, "facts"},
        {A::History, "history"},
        {A::Share, "share"},
        {A::Code, "code"},
        {A::EditAsset, "editAsset"},
        {A::Select, "select"},
        {A::Annotate, "annotate"},
        {A::AddView, "addView"},
        {A::SetSize, "setSize"},
        {A::MoveToTop, "moveToTop"},
        {A::MoveToBottom, "moveToBottom"},
        {A::SetHideTitle, "setHideTitle"},
        {A::SetInteractive, "setInteractive"},
        {A::Transfer, "transfer"},
        {A::TransferElsewhere, "transferElsewhere"},
        {A::SetAssetLayer, "setAssetLayer"},
        {A::NewLayer, "newLayer"},
        {A::OpenScene, "openScene"},
        {A::DeleteAsset, "deleteAsset"},
        {A::RemoveAsset, "removeAsset"},
        {A::OpenLink, "openLink"},
        {A::CopyLink, "copyLink"},
        {A::ShareByLink, "shareByLink"},
        {A::CopyShareLink, "copyShareLink"},
        {A::OpenShareLink, "openShareLink"},
        {A::ResetShareLink, "resetShareLink"},
        {A::Unshare, "unshare"},
        {A::Translate, "translate"},
    }};
    static constexpr std::optional<A> fallback = std::nullopt;
};
} // namespace tarvik::model

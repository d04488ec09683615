#pragma once
// What a job's menus ask of a job, by name: the job page's menu, the all-jobs sheet's card menu and
// its bulk bar. Each entry goes to QML with its action's text and comes back with it; the text is
// read once, where it comes back.
#include "model/coding/Coding.h"

#include <QString>

#include <optional>

namespace tarvik::jobs::browser {

enum class JobAction {
    Open,
    Schedule,
    MoveLayer,
    MarkDone,
    MarkOpen,
    Archive,
    Unarchive,
    Approval,
    Share,
    CopyMarkdown,
    Report,
    OpenInBrowser,
    ViewScene,
    Move,
    Delete,
};

} // namespace tarvik::jobs::browser

namespace tarvik::model {
template <> struct EnumTraits<jobs::browser::JobAction> {
    using A = jobs::browser::JobAction;
    static constexpr std::array<EnumText<A>, 15> table{{
        {A::Open, "open"},
        {A::Schedule, "schedule"},
        {A::MoveLayer, "moveLayer"},
        {A::MarkDone, "markDone"},
        {A::MarkOpen, "markOpen"},
        {A::Archive, "archive"},
        {A::Unarchive, "unarchive"},
        {A::Approval, "approval"},
        {A::Share, "share"},
        {A::CopyMarkdown, "copyMarkdown"},
        {A::Report, "report"},
        {A::OpenInBrowser, "openInBrowser"},
        {A::ViewScene, "viewScene"},
        {A::Move, "move"},
        {A::Delete, "delete"},
    }};
    static constexpr std::optional<A> fallback = std::nullopt;
};
} // namespace tarvik::model

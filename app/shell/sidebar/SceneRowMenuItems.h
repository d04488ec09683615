#pragma once

#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

namespace tarvik::shell {

// What a world or scene row's context menu may do; an action left empty leaves its item out.
struct RowMenuActions {
    std::function<void()> primary;
    QString primaryTitle;
    QString primaryIcon; // a symbol name
    std::function<void()> share;
    std::function<void()> move;
    std::function<void()> copy;
    std::function<void()> unarchive;
    std::function<void()> archive;
};

// One item of a row's menu: its slot, title, symbol, whether it is destructive and what it runs.
struct RowMenuItem {
    enum class Slot { Primary, Share, Move, Copy, Unarchive, Archive };
    Slot slot;
    QString title;
    QString symbol;
    bool destructive = false;
    std::function<void()> run;
};

// The items of a row's menu, always in the order of the slots, each only when its action is given.
std::vector<RowMenuItem> sceneRowMenuItems(const RowMenuActions& actions);

} // namespace tarvik::shell

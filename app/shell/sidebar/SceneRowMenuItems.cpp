/*
 * Turns a set of optional actions into the list of menu items, where the order of the add calls is
 * the order of the menu and an empty function drops its item.
 */
#include "shell/sidebar/SceneRowMenuItems.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("SceneRowMenuItems", text);
}

} // namespace

std::vector<RowMenuItem> sceneRowMenuItems(const RowMenuActions& actions) {
    using Slot = RowMenuItem::Slot;
    std::vector<RowMenuItem> items;
    const auto add = [&items](Slot slot, QString title, QString symbol, bool destructive,
                              const std::function<void()>& action) {
        // The item keeps its own copy of the function, so the list stays usable after the
        // RowMenuActions it was built from is gone.
        if (action)
            items.push_back({slot, std::move(title), std::move(symbol), destructive, action});
    };
    add(Slot::Primary, actions.primaryTitle, actions.primaryIcon, false, actions.primary);
    add(Slot::Share, tr("Share"), u"link"_s, false, actions.share);
    add(Slot::Move, tr("Move to World"), u"arrowshape.turn.up.right"_s, false, actions.move);
    add(Slot::Copy, tr("Copy to World"), u"doc.on.doc"_s, false, actions.copy);
    add(Slot::Unarchive, tr("Unarchive"), u"arrow.uturn.backward"_s, false, actions.unarchive);
    add(Slot::Archive, tr("Archive"), u"archivebox"_s, true, actions.archive);
    return items;
}

} // namespace tarvik::shell

#pragma once

#include <QObject>

#include <functional>

namespace tarvik::kit {

// An entry that closes its sheet and then acts (Delete, Remove, Schedule this, Edit). The sheet
// closes on the next turn, once the entry's own code has returned, and the action runs on the turn
// after, when what the close tore down (the sheet, its loader, its menu) has gone. Both belong to
// `owner`, a model that outlives the sheet: nothing the close destroys takes the action with it,
// and neither runs once the owner has gone.
void closeThenRun(QObject* owner, std::function<void()> close, std::function<void()> run);

} // namespace tarvik::kit

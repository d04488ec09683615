/*
 * Announces an inclusive range of changed rows to the views.
 */
#include "KeyedListModel.h"

namespace tarvik::store {

void KeyedListModel::changed(int first, int last) {
    Q_EMIT dataChanged(index(first), index(last));
}

} // namespace tarvik::store

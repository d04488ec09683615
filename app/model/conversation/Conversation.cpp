/*
 * Makes new conversations; both times come from the caller, so they start out equal.
 */
#include "Conversation.h"

#include <QUuid>

namespace tarvik::model {

Conversation Conversation::empty(TKDate now) {
    Conversation c;
    c.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    c.createdAt = now;
    c.updatedAt = now;
    return c;
}

} // namespace tarvik::model

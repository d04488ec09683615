/*
 * Reads a refusal's error text through the shared model helper.
 */
#include "AuthRecords.h"

#include "model/coding/WireHelpers.h"

namespace tarvik::services {

std::optional<QString> refusalText(const QByteArray& body) {
    return model::serverErrorMessage(body);
}

} // namespace tarvik::services

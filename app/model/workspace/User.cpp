/*
 * Copies a user without the API key; fields added later pass through unless reset here.
 */
#include "User.h"

namespace tarvik::model {

User User::storedCopy() const {
    User copy = *this;
    copy.apiKey.reset();
    return copy;
}

} // namespace tarvik::model

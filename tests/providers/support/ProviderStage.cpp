/*
 * Decodes a JSON literal into a typed provider record through the decoder the models share.
 */
#include "support/ProviderStage.h"

#include "model/coding/Coding.h"

namespace tarvik::providers::testing {

api::Provider providerFrom(const char* text) {
    return model::sharedJSONDecoder().decode<api::Provider>(QByteArray(text));
}

} // namespace tarvik::providers::testing

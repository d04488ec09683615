/*
 * Reads and writes the flags as a bare map, with no key around it.
 */
#include "FeatureFlags.h"

namespace tarvik::model {

FeatureFlags FeatureFlags::decode(const ValueReader& v) {
    // One value that is not a boolean drops all the flags.
    if (auto flags = v.tryDecode<std::map<QString, bool>>())
        return FeatureFlags{std::move(*flags)};
    return {};
}

void FeatureFlags::encode(ValueWriter& w) const {
    Codec<std::map<QString, bool>>::encode(flags, w);
}

const FeatureFlags& FeatureFlags::empty() {
    static const FeatureFlags value{};
    return value;
}

} // namespace tarvik::model

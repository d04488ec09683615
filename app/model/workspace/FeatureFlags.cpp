#include "FeatureFlags.h"

namespace tarvik::model {

FeatureFlags FeatureFlags::decode(const ValueReader& v) {
    if (auto flags = v.tryDecode<std::map<QString, bool>>())
        return FeatureFlags{std::move(*flags)};
    return {};
}

boost::json::value FeatureFlags::encode(const EncoderOptions& options) const {
    return Codec<std::map<QString, bool>>::encode(flags, options);
}

const FeatureFlags& FeatureFlags::empty() {
    static const FeatureFlags value{};
    return value;
}

} // namespace tarvik::model

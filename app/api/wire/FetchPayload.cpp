#include "FetchPayload.h"

#include "model/core/Log.h"

namespace tarvik::api {

ServerFetchPayload::AssetsBag ServerFetchPayload::AssetsBag::decode(const model::KeyedReader& r) {
    AssetsBag bag;
    // A cell nested past the readers' bound (its free-form fields, say) is left out alone, with one
    // line; any other broken cell fails the answer.
    bag.changed =
        r.at("changed").array().decodeAllOnceDropping<ServerAsset>([](const model::DecodingError& error) {
            if (!error.isNestedTooDeeply())
                return false;
            const QString text = QString::fromUtf8(error.what());
            model::log({model::LogLevel::error,
                        QStringLiteral("[ServerAsset] cell left out: ") + text,
                        QStringLiteral("APIService"),
                        text,
                        {}});
            return true;
        });
    bag.removed = r.decode<std::vector<QString>>("removed");
    return bag;
}

} // namespace tarvik::api

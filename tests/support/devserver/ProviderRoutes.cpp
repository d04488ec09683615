// The provider routes of the development server: each provider's items by type from the seed
// ("providerItems"), their creates, edits and deletes for the run. The provider list and the scene's
// cells are the content routes', the world's account assets the connection routes'.

#include "DevRoutes.h"
#include "DevServer.h"

#include <boost/json.hpp>

namespace tarvik::devserver {

namespace json = boost::json;

void installProviderRoutes(DevServer& dev) {
    auto& routes = dev.providers();
    const json::object& content = dev.seed().content();
    if (const auto* listed = content.if_contains("providerItems"); listed && listed->is_object()) {
        for (const auto& [provider, types] : listed->as_object()) {
            if (!types.is_object())
                continue;
            for (const auto& [type, listing] : types.as_object()) {
                if (!listing.is_object())
                    continue;
                const auto& object = listing.as_object();
                const auto* items = object.if_contains("items");
                const auto* accounts = object.if_contains("accounts");
                const auto* needs = object.if_contains("needsConnection");
                routes.setItems(QString::fromUtf8(provider.data(), qsizetype(provider.size())),
                                QString::fromUtf8(type.data(), qsizetype(type.size())),
                                items && items->is_array() ? items->as_array() : json::array(),
                                accounts && accounts->is_array() ? std::optional(accounts->as_array())
                                                                 : std::nullopt,
                                needs && needs->is_bool() && needs->as_bool());
            }
        }
    }
    routes.installItems(dev.server());
}

} // namespace tarvik::devserver

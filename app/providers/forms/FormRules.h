#pragma once

#include "api/wire/ProviderRecords.h"
#include "model/assets/ConfigFieldDefinition.h"

#include <QString>

#include <boost/json/object.hpp>

#include <map>
#include <optional>
#include <vector>

// The item form's rules: which fields it shows, its titles, who may use an account, whether it may
// be sent, what is sent, and the small tables of its file field. Pure functions of the provider,
// the asset type, the mode and the typed values.
namespace tarvik::providers::forms {

using Fields = std::vector<model::ConfigFieldDefinition>;
using Values = std::map<QString, QString>; // field id → text
using Kind = model::ConfigFieldType::Kind;

// Create, or edit of one item with the values it has now.
struct AssetFormMode {
    bool isEdit = false;
    QString itemId;
    Values values;

    static AssetFormMode create() { return {}; }
    static AssetFormMode edit(QString itemId, Values values) {
        return {true, std::move(itemId), std::move(values)};
    }
    bool operator==(const AssetFormMode&) const = default;
};

// The edit definition's fields in edit mode when it has a list, else the create definition's.
Fields formFields(const api::ProviderAssetType& type, const AssetFormMode& mode);
bool hasOAuthField(const Fields& fields);
const model::ConfigFieldDefinition* firstOAuthField(const Fields& fields);
// Without the oauth, header, icon and provider-icon fields.
Fields inputFields(const Fields& fields);
// The header, icon and provider-icon fields.
Fields displayFields(const Fields& fields);
// A field with a condition shows only while the named field's value equals it exactly.
bool passesCondition(const model::ConfigFieldDefinition& field, const Values& values);
// The input fields that show; beside a sign-in in create mode only the required ones.
Fields visibleFields(const Fields& fields, const Values& values, const AssetFormMode& mode);

QString formTitle(const api::ProviderAssetType& type, const AssetFormMode& mode);
QString headerTitle(const api::Provider& provider, const api::ProviderAssetType& type,
                    const AssetFormMode& mode);
std::optional<QString> headerSubtitle(const api::Provider& provider, const api::ProviderAssetType& type,
                                      const AssetFormMode& mode, bool hasOAuth);
QString effectiveAudience(const QString& picked, const std::optional<QString>& loaded,
                          const api::Provider& provider);

// The form values at first showing: defaults (or a select's first option) in create mode, and the
// computer's name (without ".local") for the device provider; the item's values in edit mode.
Values prefill(const Fields& fields, const AssetFormMode& mode, const QString& providerId,
               const QString& hostName);

// Whether the confirm button may send: required values present (a secret may stay blank in edit
// mode), url values that parse as a URL reference.
bool isValid(const Fields& fields, const Values& values, const AssetFormMode& mode);
// The visible input fields' trimmed, non-empty values as JSON strings, in field order.
boost::json::object gather(const Fields& fields, const Values& values);
// Takes "displayName", else "display_name", out of the gathered values: its text is the name.
std::optional<QString> takeDisplayName(boost::json::object& gathered);

// The device provider's id ("macos": the device fields of the item form go with it).
inline constexpr const char* kDeviceProvider = "macos";

// The content type of a file name by its last extension, in lower case.
QString mimeType(const QString& fileName);
// The symbol of a file field's value, by the piece after its last "." up to a "?".
QString fileIcon(const QString& value);
// The last non-empty "/" piece of the value, "File" when there is none.
QString fileName(const QString& value);
// "42%" for 0.425: the fraction as a whole percentage, truncated; "0%" for what is not a number.
QString percentText(double fraction);
// "Choose Media" is offered when the accept text names images or videos (case-sensitive).
bool offersMedia(const std::optional<QString>& accept);
// The file dialog's name filters for "Choose Media": images, videos or both.
std::vector<QString> mediaNameFilters(const std::optional<QString>& accept);

} // namespace tarvik::providers::forms

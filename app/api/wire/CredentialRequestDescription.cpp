/*
 * Reads a request for user input top down: the request decodes its list of forms, and each form
 * its list of fields. A required key goes through decode and an optional one through optional, so
 * an absent text stays distinct from an empty one.
 */
#include "CredentialRequestDescription.h"

namespace tarvik::api {

using model::KeyedReader;

CredentialRequestDescription::SceneLabel
CredentialRequestDescription::SceneLabel::decode(const KeyedReader& r) {
    // The braces fill the members by position; both are texts, so a swap would still compile.
    return {r.decode<QString>("id"), r.decode<QString>("name")};
}

CredentialRequestDescription::FieldSpec
CredentialRequestDescription::FieldSpec::decode(const KeyedReader& r) {
    FieldSpec f;
    f.key = r.decode<QString>("key");
    f.label = r.decode<QString>("label");
    f.hidden = r.decode<bool>("hidden");
    f.required = r.decode<bool>("required");
    f.placeholder = r.optional<QString>("placeholder");
    f.autocomplete = r.optional<QString>("autocomplete");
    // The key on the wire is "default", a C++ keyword, so the member needs another name.
    f.defaultValue = r.optional<QString>("default");
    return f;
}

CredentialRequestDescription::FormSpec CredentialRequestDescription::FormSpec::decode(const KeyedReader& r) {
    FormSpec f;
    f.kind = r.decode<QString>("kind");
    f.title = r.decode<QString>("title");
    f.why = r.optional<QString>("why");
    f.provider = r.optional<QString>("provider");
    f.audience = r.optional<QString>("audience");
    f.fields = r.decode<std::vector<FieldSpec>>("fields");
    return f;
}

CredentialRequestDescription CredentialRequestDescription::decode(const KeyedReader& r) {
    CredentialRequestDescription d;
    d.status = r.decode<QString>("status");
    d.why = r.optional<QString>("why");
    d.scene = r.optional<SceneLabel>("scene");
    d.forms = r.decode<std::vector<FormSpec>>("forms");
    return d;
}

} // namespace tarvik::api

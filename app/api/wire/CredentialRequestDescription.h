#pragma once

#include "model/coding/Record.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// What an agent asks the user to provide: the forms to fill in. Read with the plain decoder: only
// the keys exactly as written count. Read only.
struct CredentialRequestDescription {
    struct SceneLabel {
        QString id;
        QString name;

        TK_RECORD(SceneLabel, TK_FIELD(id, required), TK_FIELD(name, required))
    };

    // One field of a form; its start value travels under "default".
    struct FieldSpec {
        QString key;
        QString label;
        bool hidden = false;
        bool required = false;
        std::optional<QString> placeholder;
        std::optional<QString> defaultValue;
        std::optional<QString> autocomplete;

        TK_RECORD(FieldSpec, TK_FIELD(key, required), TK_FIELD(label, required), TK_FIELD(hidden, required),
                  TK_FIELD(required, required), TK_FIELD(placeholder, optional),
                  TK_FIELD(autocomplete, optional), TK_FIELD_AS(defaultValue, "default", optional))
    };

    struct FormSpec {
        QString kind;
        QString title;
        std::optional<QString> why;
        std::optional<QString> provider;
        std::optional<QString> audience;
        std::vector<FieldSpec> fields;

        TK_RECORD(FormSpec, TK_FIELD(kind, required), TK_FIELD(title, required), TK_FIELD(why, optional),
                  TK_FIELD(provider, optional), TK_FIELD(audience, optional), TK_FIELD(fields, required))
    };

    QString status;
    std::optional<QString> why;
    std::optional<SceneLabel> scene;
    std::vector<FormSpec> forms;

    TK_RECORD(CredentialRequestDescription, TK_FIELD(status, required), TK_FIELD(why, optional),
              TK_FIELD(scene, optional), TK_FIELD(forms, required))
};

} // namespace tarvik::api

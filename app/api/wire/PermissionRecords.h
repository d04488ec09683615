#pragma once

#include "model/coding/Record.h"

#include <QString>

#include <vector>

namespace tarvik::api {

// One permission of the signed-in account's GitHub authorisation. Identified by `id`.
struct Permission {
    QString id;
    QString name;
    QString description;
    bool required = false;
    bool granted = false;

    TK_RECORD(Permission, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(description, required),
              TK_FIELD(required, required), TK_FIELD(granted, required))
};

// What the account has granted, and where to grant what is missing.
struct PermissionsResponse {
    std::vector<Permission> permissions;
    bool allRequiredGranted = false;
    QString reauthUrl;

    TK_RECORD(PermissionsResponse, TK_FIELD(permissions, required), TK_FIELD(allRequiredGranted, required),
              TK_FIELD(reauthUrl, required))
};

} // namespace tarvik::api

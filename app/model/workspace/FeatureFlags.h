#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>

#include <map>

namespace tarvik::model {

// The feature switches of a world or scene. Its JSON form is the bare object of booleans; flag keys
// are data and are never converted.
struct FeatureFlags {
    std::map<QString, bool> flags;

    TK_RECORD_FIELDS(FeatureFlags, flags)

    // Never fails: anything but an object of booleans gives no flags.
    static FeatureFlags decode(const ValueReader& v);
    void encode(ValueWriter& w) const;

    // No flags; shared for the whole run.
    static const FeatureFlags& empty();
};

// One flag that the server offers. Identified by `key`.
struct FeatureFlagDefinition {
    QString key;
    QString name;
    QString description;

    TK_RECORD(FeatureFlagDefinition, TK_FIELD(key, required), TK_FIELD(name, required),
              TK_FIELD(description, required))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::FeatureFlags)
TK_STD_HASH(tarvik::model::FeatureFlagDefinition)

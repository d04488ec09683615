#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace tarvik::model {

// One labelled value of the key-value, list-item, table-row, record and status payloads. A decoded
// pair takes its key as its id, so two pairs with the same key share one identity.
struct KeyValuePair {
    QString id;
    QString key;
    QString value;
    std::optional<QString> icon;
    std::optional<QString> type;
    std::optional<QString> color;

    TK_RECORD_FIELDS(KeyValuePair, id, key, value, icon, type, color)

    static KeyValuePair decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    // The text drawn for the value: a relative time when the kind allows a date ("timestamp",
    // "text" or no kind) and the value reads as an internet date-time; the value unchanged otherwise.
    QString displayValue() const;
    QString displayValue(TKDate now, const QLocale& locale = QLocale(),
                         const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::KeyValuePair)

#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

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

    // `id` is the key, never read or written on its own.
    TK_RECORD(KeyValuePair, TK_FIELD(key, required), TK_FIELD(value, required), TK_FIELD(icon, optional),
              TK_FIELD(type, optional), TK_FIELD(color, optional))
    static void tkAfterDecode(const KeyedReader&, KeyValuePair& p) { p.id = p.key; }

    // The text drawn for the value: a relative time when the kind allows a date ("timestamp",
    // "text" or no kind) and the value reads as an internet date-time; the value unchanged otherwise.
    QString displayValue() const;
    QString displayValue(TKDate now, const QLocale& locale = QLocale(),
                         const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::KeyValuePair)

#pragma once

#include "ListRecords.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

// The records' own JSON form: camel-case keys, absent optionals left out. Reading is strict: a
// missing required key or a value of the wrong type (also for an optional key) fails the whole
// record; a JSON null reads as absent; keys not known are ignored. Item and pair ids are derived,
// never read or written.
namespace panewright {

class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

template <class T> T fromJson(const QByteArray& json); // throws JsonError
template <class T> QByteArray toJson(const T& record);

template <> ListData fromJson<ListData>(const QByteArray& json);
template <> ListItem fromJson<ListItem>(const QByteArray& json);
template <> ListBadge fromJson<ListBadge>(const QByteArray& json);
template <> ListItemAction fromJson<ListItemAction>(const QByteArray& json);
template <> KeyValuePair fromJson<KeyValuePair>(const QByteArray& json);

template <> QByteArray toJson<ListData>(const ListData& record);
template <> QByteArray toJson<ListItem>(const ListItem& record);
template <> QByteArray toJson<ListBadge>(const ListBadge& record);
template <> QByteArray toJson<ListItemAction>(const ListItemAction& record);
template <> QByteArray toJson<KeyValuePair>(const KeyValuePair& record);

} // namespace panewright

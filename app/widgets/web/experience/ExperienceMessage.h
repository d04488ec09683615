#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tarvik::widgets::web {

// One message an experience page posted ("type" and the keys its receivers read). A value of the
// wrong kind under a key leaves that field empty; it never rejects the message.
struct ExperienceMessage {
    QString type;
    std::optional<QString> content;
    std::optional<QString> title;
    std::optional<QString> command;
    std::optional<double> height;
    boost::json::object body; // the whole object, "type" included
};

// The message of a page's JSON text; none for text that is not an object, an empty object, or one
// without a text "type".
std::optional<ExperienceMessage> readExperienceMessage(QByteArrayView json);
// The same from a posted value.
std::optional<ExperienceMessage> experienceMessage(const boost::json::value& posted);

} // namespace tarvik::widgets::web

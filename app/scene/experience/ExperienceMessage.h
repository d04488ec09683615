#pragma once

#include <boost/json/object.hpp>

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tarvik::scene::experience {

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

} // namespace tarvik::scene::experience

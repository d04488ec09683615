#include "widgets/web/bridge/ScriptText.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"

namespace tarvik::widgets::web {

QString scriptString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return QString::fromUtf8(model::JSONEncoder::serialize(
        boost::json::string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))));
}

} // namespace tarvik::widgets::web

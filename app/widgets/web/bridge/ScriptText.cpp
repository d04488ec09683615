#include "widgets/web/bridge/ScriptText.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"

namespace tarvik::widgets::web {

QString scriptString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QString literal = QString::fromUtf8(model::JSONEncoder::serialize(
        boost::json::string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))));
    // JSON keeps the line and paragraph separators raw; older script engines end a literal at them.
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"))
        .replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

} // namespace tarvik::widgets::web

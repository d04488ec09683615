#include "ServerDate.h"

#include <QString>
#include <QVarLengthArray>

namespace tarvik::api {

ServerDate ServerDate::decode(const model::ValueReader& v) {
    const std::string_view utf8 = v.utf8();
    // A time is ASCII. Any other byte, read one for one, is a character no time holds, so the parse
    // fails for it as it does for the text it belongs to.
    QVarLengthArray<char16_t, 40> text(static_cast<qsizetype>(utf8.size()));
    for (std::size_t i = 0; i < utf8.size(); ++i)
        text[static_cast<qsizetype>(i)] = static_cast<unsigned char>(utf8[i]);
    return {model::parseISO8601Flexible(QStringView(text.data(), text.size()))};
}

} // namespace tarvik::api

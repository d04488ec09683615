#include "widgets/web/bridge/ScriptText.h"

#include "model/coding/Coding.h"
#include "model/coding/CodingJSON.h"

namespace tarvik::widgets::web {

namespace {

// A run of whole characters as the inside of a JSON string literal (no quotes).
void appendEscapedRun(QString& out, QStringView run) {
    if (run.isEmpty())
        return;
    const QByteArray utf8 = run.toUtf8();
    const QByteArray quoted = model::JSONEncoder::serialize(
        boost::json::string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
    out += QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
}

} // namespace

QString scriptString(const QString& text) {
    // A surrogate without its partner has no UTF-8 form: it is written as its own escape, so the
    // page reads back exactly the UTF-16 text that was given.
    QString literal = QStringLiteral("\"");
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!c.isSurrogate())
            continue;
        appendEscapedRun(literal, QStringView(text).mid(runStart, i - runStart));
        literal += QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0');
        runStart = i + 1;
    }
    appendEscapedRun(literal, QStringView(text).mid(runStart));
    literal += u'"';
    // JSON keeps the line and paragraph separators raw; older script engines end a literal at them.
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"))
        .replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

} // namespace tarvik::widgets::web

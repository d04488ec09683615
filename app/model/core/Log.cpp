#include "Log.h"

#include <QDebug>
#include <QRegularExpression>

#include <mutex>
#include <utility>

namespace tarvik::model {

namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<LogSink>& sinkSlot() {
    static std::shared_ptr<LogSink> sink;
    return sink;
}
} // namespace

void setLogSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

std::shared_ptr<LogSink> logSink() {
    std::lock_guard lock(sinkMutex());
    return sinkSlot();
}

// The names of secrets, in the forms servers and programs write them (matched regardless of case, so
// "accessToken" as well as "access_token").
#define TARVIK_SECRET_NAMES                                                                                  \
    "token|access_token|accesstoken|refresh_token|refreshtoken|id_token|idtoken|client_secret|"              \
    "clientsecret|x-amz-signature|x-amz-security-token|x-amz-credential|sig|signature|password|api_key|"     \
    "apikey"

QString maskSecrets(const QString& text) {
    constexpr auto options =
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    // A secret's name and "=" (or ":") wherever it stands as a parameter: in a query or a fragment
    // ("#access_token=") and in free text ("password=…", "password: …"), but not inside a longer name
    // ("mytoken=").
    static const QRegularExpression queryToken(QStringLiteral(R"(((?<![\w-])(?:)" TARVIK_SECRET_NAMES
                                                              R"()(?:=|\s*:\s*)))"
                                                              R"([^&#\s]+)"),
                                               options);
    // The same inside an address that is itself percent-encoded in another ("next=%2Fcb%3Ftoken%3D…"):
    // the value runs to the encoded "&" or "#".
    static const QRegularExpression encodedToken(
        QStringLiteral(R"(((?:%3F|%26|%23|%2F|(?<![\w-]))(?:)" TARVIK_SECRET_NAMES R"()%3D))"
                       R"((?:(?!%26|%23)[^&#\s])+)"),
        options);
    // The same names as JSON members with a text value: {"token": "…"}, and in JSON quoted inside a
    // text ({\"token\":\"…\"}).
    static const QRegularExpression jsonToken(QStringLiteral(R"re(("(?:)re" TARVIK_SECRET_NAMES
                                                             R"re(|authorization)")re"
                                                             R"re(\s*:\s*")(?:[^"\\]|\\.)+)re"),
                                              options);
    static const QRegularExpression quotedJSONToken(QStringLiteral(R"re((\\"(?:)re" TARVIK_SECRET_NAMES
                                                                   R"re(|authorization)\\")re"
                                                                   R"re(\s*:\s*\\")[^"\\]+)re"),
                                                    options);
    // The credentials of an Authorization header, whatever their scheme ("Token …", "Bearer …").
    static const QRegularExpression authorization(
        QStringLiteral(R"(((?<![\w-])authorization\s*[:=]\s*(?:[A-Za-z][\w-]*\s+)?)[^\s,;]+)"), options);
    static const QRegularExpression bearer(QStringLiteral(R"((bearer\s+)[A-Za-z0-9._~+/=-]+)"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::UseUnicodePropertiesOption);
    // Basic credentials are the Base64 form of "user:password"; a word that does not decode to one
    // ("basic setup") is left alone.
    static const QRegularExpression basic(
        QStringLiteral(R"(\b(basic\s+)([A-Za-z0-9+/]+={0,2})(?![A-Za-z0-9+/=]))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // The password of user information in a URL ("https://user:secret@host").
    static const QRegularExpression userInfo(QStringLiteral(R"((://[^/?#@\s:]*:)[^/?#@\s]+@)"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    QString out = text;
    out.replace(queryToken, QStringLiteral("\\1<redacted>"));
    out.replace(encodedToken, QStringLiteral("\\1<redacted>"));
    out.replace(jsonToken, QStringLiteral("\\1<redacted>"));
    out.replace(quotedJSONToken, QStringLiteral("\\1<redacted>"));
    out.replace(bearer, QStringLiteral("\\1<redacted>"));
    out.replace(authorization, QStringLiteral("\\1<redacted>"));
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch m = basic.match(out, from);
        if (!m.hasMatch())
            break;
        const auto decoded =
            QByteArray::fromBase64Encoding(m.captured(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded && decoded.decoded.contains(':')) {
            out.replace(m.capturedStart(2), m.capturedLength(2), QStringLiteral("<redacted>"));
            from = m.capturedStart(2) + 10;
        } else {
            from = m.capturedEnd(0);
        }
    }
    out.replace(userInfo, QStringLiteral("\\1<redacted>@"));
    return out;
}

#undef TARVIK_SECRET_NAMES

namespace {

QString escaped(const QString& text, bool backslashes) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out += backslashes ? QLatin1String("\\\\") : QLatin1String("\\");
            continue;
        case u'\n':
            out += QLatin1String("\\n");
            continue;
        case u'\r':
            out += QLatin1String("\\r");
            continue;
        case u'\t':
            out += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        // C0, DEL and C1 controls, the line and paragraph separators and the direction controls
        // that reorder what a terminal shows.
        const bool control = u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 ||
                             (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
        if (control)
            out += (u <= 0xff ? QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'))
                              : QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')));
        else
            out += c;
    }
    return out;
}

} // namespace

QString escapedForLog(const QString& text) {
    return escaped(text, true);
}

QString escapedControlCharacters(const QString& text) {
    return escaped(text, false);
}

namespace {

thread_local HeldLog* t_held = nullptr;

} // namespace

HeldLog::HeldLog(std::vector<LogEntry>& entries)
    : m_entries(entries)
    , m_before(std::exchange(t_held, this)) {}

HeldLog::~HeldLog() {
    t_held = m_before;
}

void log(LogEntry entry) {
    if (HeldLog* const held = t_held) {
        held->m_entries.push_back(std::move(entry));
        return;
    }
    if (auto sink = logSink()) {
        sink->write(entry);
        return;
    }
    // Without a logging service only the message itself is written, masked like every line.
    qInfo().noquote() << escapedControlCharacters(maskSecrets(entry.message));
}

} // namespace tarvik::model

/*
 * Turns a web font family into a font usable in this process, in two requests: a style sheet from
 * the server's font proxy, then the font file it names. ensureRegistered() drives the chain
 * through fetchFontCSS(), get() and registerFontData(), and remembers the outcome, failure
 * included. Each step reports failure as an empty result, which ends the chain early. The registry
 * can be destroyed while a request is pending, so the coroutines take care over what they touch
 * after an await.
 */
#include "FontRegistry.h"

#include "api/ReplyHandling.h"
#include "kit/KitServices.h"

#include <QCoro/QCoroNetworkReply>
#include <QFontDatabase>
#include <QJSEngine>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>

namespace tarvik::kit {

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts time without any data moving, not the length of the whole download.
constexpr int kTimeoutMs = 60'000;
// A style sheet or a font file: a few megabytes at most.
constexpr qint64 kMaxFontBytes = qint64(16) << 20;
// The proxy answers old desktop browsers with TrueType files, which the font database reads.
constexpr auto kBrowserAgent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_6_8) AppleWebKit/533.21.1 (KHTML, like "
    "Gecko) Version/5.0.5 Safari/533.21.1";

// The port is compared as written: an address that spells out its default port differs from one
// that leaves it out.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

bool isWeb(const QUrl& url) {
    const QString s = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (s == "http"_L1 || s == "https"_L1);
}

} // namespace

// Either the network or the function may be null; fetches then end with no font. The function is
// called anew for each fetch, so a changed server address is picked up.
FontRegistry::FontRegistry(QNetworkAccessManager* network, std::function<QString()> serverURL,
                           QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_serverURL(std::move(serverURL)) {}

FontRegistry::~FontRegistry() {
    // A coroutine resumed by abort() takes its reply out of the shared set, so the loop walks a
    // copy.
    const auto replies = *m_inFlight;
    for (QNetworkReply* reply : replies)
        reply->abort();
}

FontRegistry* FontRegistry::create(QQmlEngine*, QJSEngine*) {
    auto* f = &KitServices::installed().fonts();
    QJSEngine::setObjectOwnership(f, QJSEngine::CppOwnership);
    return f;
}

QString FontRegistry::familyParameter(const QString& family) {
    if (family == "Inter"_L1)
        return u"Inter:wght@600"_s;
    if (family == "Fraunces"_L1)
        return u"Fraunces:wght@460"_s;
    if (family == "Instrument Serif"_L1)
        return u"Instrument+Serif"_s;
    // The values after "@" follow the order of the axes before it: width 118, weight 760.
    if (family == "Archivo"_L1)
        return u"Archivo:wdth,wght@118,760"_s;
    // Any other family only has its spaces changed: "Open Sans" is sent as "Open+Sans".
    QString p = family;
    return p.replace(u' ', u'+');
}

QFont FontRegistry::substituteFont(const QString& family, double pointSize) {
    QFont font;
    font.setPointSizeF(pointSize);
    if (family == "Fraunces"_L1) {
        font.setFamilies({u"serif"_s});
        font.setStyleHint(QFont::Serif);
        font.setWeight(QFont::Normal);
    } else if (family == "Instrument Serif"_L1) {
        font.setFamilies({u"serif"_s});
        font.setStyleHint(QFont::Serif);
        font.setWeight(QFont::Normal);
        font.setStretch(QFont::Condensed);
    } else if (family == "Archivo"_L1) {
        font.setWeight(QFont::Black);
        font.setStretch(QFont::Expanded);
    } else {
        font.setWeight(QFont::DemiBold);
    }
    return font;
}

std::optional<QString> FontRegistry::knownName(const QString& family) const {
    auto it = m_names.find(family);
    // The stored value is itself optional, so a failed family and one never fetched look alike
    // here; isKnown() tells them apart.
    return it == m_names.end() ? std::nullopt : it.value();
}

QCoro::Task<std::optional<QString>> FontRegistry::ensureRegistered(QString family) {
    if (auto it = m_names.find(family); it != m_names.end())
        co_return it.value();
    // The registry may be gone when the fetch ends. The caller then still gets the name, but
    // nothing is stored or signalled.
    QPointer<FontRegistry> self(this);
    std::optional<QString> name = co_await fetchFontCSS(family);
    if (!self)
        co_return name;
    m_names.insert(family, name);
    // Raised before the signal, so a binding that reads the revision in response sees the new
    // number.
    ++m_revision;
    Q_EMIT registered(family);
    co_return name;
}

void FontRegistry::request(const QString& family) {
    if (family.isEmpty() || m_names.contains(family))
        return;
    // The task is dropped on purpose: it runs on without being awaited, and its outcome arrives
    // through the registered signal.
    ensureRegistered(family);
}

QCoro::Task<QByteArray> FontRegistry::get(QUrl url, bool browserAgent) {
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    // Redirects stay on the origin too; otherwise the origin check in fetchFontCSS() would say
    // nothing about where the bytes really came from.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (browserAgent)
        request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kBrowserAgent));
    QNetworkReply* reply = m_network->get(request);
    const auto tooLarge = api::abortPast(reply, kMaxFontBytes);
    // A copy of the shared pointer keeps the set alive in this coroutine: after the await the
    // registry, and with it the member, may no longer exist.
    const auto inFlight = m_inFlight;
    inFlight->insert(reply);
    co_await reply;
    inFlight->remove(reply);
    reply->deleteLater();
    // The status is not examined: an error page simply holds no font, and nor does a reply past
    // any font's size.
    if (*tooLarge ||
        (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied))
        co_return QByteArray();
    // Also reached with errors from ContentAccessDenied up, such as a 404: their body is passed on
    // and fails later, for want of a url(...) or as unreadable font data.
    QByteArray body = reply->readAll();
    if (body.size() > kMaxFontBytes)
        co_return QByteArray();
    co_return body;
}

QCoro::Task<std::optional<QString>> FontRegistry::fetchFontCSS(QString family) {
    if (!m_network || !m_serverURL)
        co_return std::nullopt;
    const QUrl cssURL(m_serverURL() + "/_fonts/css2?family="_L1 + familyParameter(family));
    if (!isWeb(cssURL))
        co_return std::nullopt;
    const QByteArray body = co_await get(cssURL, true);
    auto decode = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when the result becomes a QString, so hasError() has a meaning
    // only after this line.
    const QString css = decode(body);
    if (body.isEmpty() || decode.hasError())
        co_return std::nullopt;
    static const QRegularExpression urlPattern(u"url\\([^)]+\\)"_s);
    const auto match = urlPattern.match(css);
    if (!match.hasMatch())
        co_return std::nullopt;
    // Strips "url(" and ")": "url(/f/a.ttf)" leaves "/f/a.ttf", which is then resolved against the
    // style sheet's address.
    const QString address = match.captured().mid(4).chopped(1);
    const QUrl fontURL = cssURL.resolved(QUrl(address));
    // Fonts come from the account's own server only, never from an address the CSS points at
    // elsewhere.
    if (!isWeb(fontURL) || !sameOrigin(fontURL, cssURL))
        co_return std::nullopt;
    const QByteArray data = co_await get(fontURL, false);
    if (data.isEmpty())
        co_return std::nullopt;
    co_return registerFontData(data);
}

std::optional<QString> registerFontData(const QByteArray& data) {
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0)
        return std::nullopt;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return std::nullopt;
    // The name comes from the font file and may differ from the family asked for, so callers must
    // use this one to select the font.
    return families.first();
}

} // namespace tarvik::kit

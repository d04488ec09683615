/*
 * Decides whether a link from an embedded page leads back into the workspace, and opens it if so.
 * isAddressLink compares host and port first, then tries the decoded path as an id, a colon
 * address and finally a slug path, which alone depends on the known worlds. open turns the link
 * into a reference, awaits the resolver and drives the navigator with the answer. Nothing is kept
 * between calls except constant tables.
 */
#include "AddressLinks.h"

#include "api/APIError.h"
#include "model/core/Log.h"

#include <QRegularExpression>

namespace tarvik::api::AddressLinks {

namespace {
bool matches(const QString& pattern, const QString& text) {
    return QRegularExpression(pattern).match(text).hasMatch();
}

// Captures world, optional scene and name. For "/lab/my_cell" the scene group first tries "my",
// finds no "/" or "@" after it and gives way, so the name is "my_cell".
const QRegularExpression& slugPathRegex() {
    static const QRegularExpression re(QStringLiteral("^/([a-z0-9-]+)(?:/([a-z0-9-]+))?(?:@[^/]+)?/([^/]+)"));
    return re;
}
} // namespace

const QSet<QString>& reservedSegments() {
    static const QSet<QString> segments{QStringLiteral("openai"), QStringLiteral("v1"),
                                        QStringLiteral("share"),  QStringLiteral("embed"),
                                        QStringLiteral("oauth"),  QStringLiteral("mcp")};
    return segments;
}

bool isAddressLink(const QUrl& link, const QString& serverAddress, const QSet<QString>& worldSlugs) {
    const QUrl server(serverAddress, QUrl::StrictMode);
    if (!server.isValid() || serverAddress.isEmpty())
        return false;
    if (link.host() != server.host())
        return false;
    if (link.port() != server.port())
        return false;
    const QString path = link.path(QUrl::FullyDecoded);
    if (matches(QStringLiteral("^/(ast|scn)_[A-Za-z0-9]+/?$"), path))
        return true;
    // The colon must be followed by something other than "/". "/lab/main@x:rest" passes, whether
    // or not "lab" is a known world.
    if (matches(QStringLiteral("^/[a-z0-9-]+(/[a-z0-9-]+)?(@[^/:]+(/[^/:]+)?)?:[^/]"), path))
        return true;
    return matchesSlugPath(path, worldSlugs);
}

bool matchesSlugPath(const QString& path, const QSet<QString>& worldSlugs) {
    const auto match = slugPathRegex().match(path);
    if (!match.hasMatch())
        return false;
    if (!worldSlugs.contains(match.captured(1)))
        return false;
    // A group that took no part in the match starts at -1, which tells a missing scene from a
    // captured one.
    const bool hasScene = match.capturedStart(2) >= 0;
    if (hasScene && reservedSegments().contains(match.captured(2)))
        return false;
    const QString name = match.captured(3);
    if (!matches(QStringLiteral("^[a-z0-9][a-z0-9_]*$"), name))
        return false;
    if (reservedSegments().contains(name))
        return false;
    // Two bare words are too ambiguous to claim: with "lab" known, "/lab/notes" is refused, while
    // "/lab/my_cell" and "/lab/main/notes" are accepted.
    return hasScene || name.contains(u'_');
}

QString addressRef(const QUrl& link) {
    QString ref = link.path(QUrl::FullyDecoded);
    qsizetype slashes = 0;
    while (slashes < ref.size() && ref.at(slashes) == u'/')
        ++slashes;
    ref.remove(0, slashes);
    // The path is decoded but the query stays encoded, so an escaped "&" or "=" inside a value is
    // not mistaken for a separator.
    const QString query = link.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        ref += u'?' + query;
    return ref;
}

QUrl urlWithFragment(const QUrl& url, const std::optional<QString>& fragment) {
    if (!fragment || fragment->isEmpty())
        return url;
    QUrl out = url;
    out.setFragment(*fragment);
    return out.isValid() ? out : url;
}

QCoro::Task<void> open(QUrl link, AddressNavigator& navigator, AddressResolver resolve) {
    // Kept in a local because the resolver takes it by reference and it must live until the await
    // is over.
    const QString ref = addressRef(link);
    OpenedAddress address;
    try {
        address = co_await resolve(ref);
    } catch (const std::exception& e) {
        model::logWarn(QStringLiteral("[AddressLinks] Address link opened nothing: %1 — %2")
                           .arg(link.path(QUrl::FullyDecoded), describeError(e)),
                       QStringLiteral("AddressLinks"));
        co_return;
    }
    // An answer without a world, or with an empty one, uses the scene id as the world id.
    const QString world = address.worldId && !address.worldId->isEmpty() ? *address.worldId : address.sceneId;
    if (address.assetId && !address.assetId->isEmpty()) {
        navigator.navigateToAsset(*address.assetId, address.sceneId, world);
        if (link.hasFragment())
            navigator.setPendingViewFragment(
                ViewFragment{*address.assetId, link.fragment(QUrl::FullyDecoded)});
        else
            navigator.setPendingViewFragment(std::nullopt);
    } else {
        // A scene leaves the pending view fragment as it was; only the cell branch replaces it.
        navigator.navigateToScene(address.sceneId, world);
    }
}

} // namespace tarvik::api::AddressLinks

#pragma once

#include "api/OpenedAddress.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarvik::api {

// A fragment of a cell's page, carried to the view that shows the cell.
struct ViewFragment {
    QString assetId;
    QString fragment;
    bool operator==(const ViewFragment&) const = default;
};

// Where an opened address link leads. The navigation coordinator implements it; it must outlive
// every open() it is given to.
class AddressNavigator {
  public:
    virtual ~AddressNavigator() = default;
    virtual void navigateToScene(const QString& sceneId, const QString& worldId) = 0;
    virtual void navigateToAsset(const QString& assetId, const QString& sceneId, const QString& worldId) = 0;
    // Replaces the pending fragment; nothing clears it.
    virtual void setPendingViewFragment(const std::optional<ViewFragment>& fragment) = 0;
};

// Links inside embedded pages that point back into the workspace: a cell or scene by id
// ("/ast_…", "/scn_…"), a colon address ("/world/scene@x:rest"), or a slug path
// ("/world[/scene]/name") of a known world. Stateless; everything runs on the main thread.
namespace AddressLinks {

// Path segments that never name a scene or an address.
const QSet<QString>& reservedSegments();

// Is `link` an address link of the server at `serverAddress`? Host and port must be the server's
// exactly (an explicit default port differs from none); scheme, query and fragment do not count.
// `worldSlugs` are the slugs of the worlds the store holds now.
bool isAddressLink(const QUrl& link, const QString& serverAddress, const QSet<QString>& worldSlugs);

// "/<world>[/<scene>][@…]/<name>" with a known world, no reserved segment, a lower-case name, and
// either a scene segment or a "_" in the name.
bool matchesSlugPath(const QString& path, const QSet<QString>& worldSlugs);

// The text the server resolves: the path without its leading slashes, then "?query" when the link has
// a non-empty query.
QString addressRef(const QUrl& link);

// `url` with its fragment replaced by `fragment`; unchanged when the fragment is absent or empty.
QUrl urlWithFragment(const QUrl& url, const std::optional<QString>& fragment);

using AddressResolver = std::function<QCoro::Task<OpenedAddress>(const QString& ref)>;

// Resolves the link on the server and navigates to what it names. A cell also sets the pending view
// fragment (the link's fragment, or none so that an older one does not survive). A failed
// resolution is logged and otherwise ignored. Never throws.
QCoro::Task<void> open(QUrl link, AddressNavigator& navigator, AddressResolver resolve);

} // namespace AddressLinks

} // namespace tarvik::api

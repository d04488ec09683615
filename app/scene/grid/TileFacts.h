#pragma once

#include "model/assets/Asset.h"
#include "model/widgets/ListWidgetBadge.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace tarvik::scene::grid {

// Short facts a tile header takes from its cell's payload. Each reads only the name and the payload,
// so the same cell always gives the same texts; a cell without a payload gets none of them.
std::optional<QString> tileSubtitle(const model::Asset& asset);
// "<n> places", "<n> events" or "<n> points" for maps, calendars and charts, 0 included.
std::optional<QString> tileCountSummary(const model::Asset& asset);
std::vector<model::ListWidgetBadge> tileBadges(const model::Asset& asset);

// The title block: the title, its tint and the icon beside it.
struct TileTitle {
    QString title;         // a document's own title when it has one, else the cell's name
    QString tintHex;       // the cell's colour, or grey
    bool showsIcon = true; // widget cells show none
    bool personLike = false;
    std::optional<QUrl> avatarURL; // a person's "image_url" field
    QString symbol;                // the icon, or the chip's / avatar's default
};
TileTitle tileTitle(const model::Asset& asset);
// Its title alone.
QString tileTitleText(const model::Asset& asset);

// The card of a linked scene larger than an icon.
struct LinkedSceneLook {
    QString symbol;  // the cell's icon, else "cube"
    QString tintHex; // the cell's colour, else grey
    // The description, unless it says no more than the name (blanks and letter case aside).
    std::optional<QString> description;
    struct Metric {
        QString id;
        QString value; // as a key-value grid shows it
        QString key;
    };
    std::vector<Metric> metrics; // one per pair of a key-value payload
};
LinkedSceneLook linkedSceneLook(const model::Asset& asset);

// How big the content tile of a cell is and what its parts show.
struct ContentTileLook {
    int cols = 1;
    int rows = 1;
    double tileHeight = 0;
    double contentHeight = 0; // room under a header
    bool compact = false;     // row and small tiles
    bool noteOrTodo = false;
    bool hideTitle = false;
    bool experience = false; // drawn by the to-do experience, not the renderer
    bool headerHidden = false;
    bool floatingMenu = false;   // the menu button floats over the top-trailing corner
    bool tapPassThrough = false; // taps belong to the page inside the tile
    bool webviewInteractive = false;
    bool headerDivider = true;   // none under a table's header
    double rendererInset = 4;    // 0 for tables and web views
    double rendererTrailing = 0; // room for a floating menu over a note
    bool showsSubtitle = true;   // medium tiles have none
    bool showsHeaderMenu = true; // small tiles float theirs
    // The renderer's limits, from the tile's own height.
    int maxVisibleListItems = 0;
    int maxVisibleTableRows = 0;
    int maxVisiblePlanSteps = 0;
    int maxVisibleDocumentBlocks = 4;

    bool operator==(const ContentTileLook&) const = default;
};
ContentTileLook contentTileLook(const model::Asset& asset, model::WidgetSize size, double rowUnitHeight,
                                double spacing);

// Which tile a grid cell draws.
enum class TileKind { content, icon, linkedScene, linkedSceneExpanded, runner };
TileKind tileKind(const model::Asset& asset, model::WidgetSize size);

// Whether a cell's tile records its frame whether or not it is hovered: interactive web pages.
bool alwaysCapturesFrame(const model::Asset& asset);

} // namespace tarvik::scene::grid

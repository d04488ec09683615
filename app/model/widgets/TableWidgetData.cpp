/*
 * Maps the table payload to and from its keys, one field at a time. Reading and writing each name
 * the keys by hand, so the two lists have to stay in step.
 */
#include "TableWidgetData.h"

namespace tarvik::model {

TableWidgetData TableWidgetData::decode(const KeyedReader& r) {
    TableWidgetData d;
    d.headers = r.decode<std::vector<QString>>("headers");
    d.rows = r.decode<std::vector<std::vector<QString>>>("rows");
    // From here on a missing key leaves its field unset, so callers must check before using it.
    d.title = r.optional<QString>("title");
    d.totalRows = r.optional<qint64>("totalRows");
    d.sheetNames = r.optional<std::vector<QString>>("sheetNames");
    d.url = r.optional<QString>("url");
    d.rowIds = r.optional<std::vector<QString>>("rowIds");
    d.rowTargetAssetIds = r.optional<std::vector<QString>>("rowTargetAssetIds");
    d.rowLabels = r.optional<std::vector<QString>>("rowLabels");
    d.contentColumn = r.optional<qint64>("contentColumn");
    return d;
}

// A field left out here would be lost when a table is written and read back.
void TableWidgetData::encode(KeyedWriter& w) const {
    w.encode("headers", headers);
    w.encode("rows", rows);
    w.encode("title", title);
    w.encode("totalRows", totalRows);
    w.encode("sheetNames", sheetNames);
    w.encode("url", url);
    w.encode("rowIds", rowIds);
    w.encode("rowTargetAssetIds", rowTargetAssetIds);
    w.encode("rowLabels", rowLabels);
    w.encode("contentColumn", contentColumn);
}

} // namespace tarvik::model

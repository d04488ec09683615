#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/widgets/TextRows.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// The payload of the "table" kind: text cells under column titles. The per-row lists are parallel
// to `rows` and may be shorter; nothing ties their lengths together.
struct TableWidgetData {
    std::vector<QString> headers;
    TextRows rows;
    std::optional<QString> title;
    std::optional<qint64> totalRows;
    std::optional<std::vector<QString>> sheetNames;
    std::optional<QString> url;
    std::optional<std::vector<QString>> rowIds;
    std::optional<std::vector<QString>> rowTargetAssetIds;
    std::optional<std::vector<QString>> rowLabels;
    std::optional<qint64> contentColumn;

    TK_RECORD(TableWidgetData, TK_FIELD(headers, required), TK_FIELD(rows, required),
              TK_FIELD(title, optional), TK_FIELD(totalRows, optional), TK_FIELD(sheetNames, optional),
              TK_FIELD(url, optional), TK_FIELD(rowIds, optional), TK_FIELD(rowTargetAssetIds, optional),
              TK_FIELD(rowLabels, optional), TK_FIELD(contentColumn, optional))
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::TableWidgetData)

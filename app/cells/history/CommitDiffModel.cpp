/*
 * Fetches the diff of one commit and shows it as a flat list, with the diff's three vectors laid
 * end to end: changed, then added, then removed. setCommit only stores which commit is meant; load
 * starts the request, fetch waits for the answer and apply puts it in place. The row count, the
 * row data and the state text are all worked out from the held diff and the loading flag, with no
 * separate copy of the rows.
 */
#include "cells/history/CommitDiffModel.h"

#include "api/APIService.h"
#include "api/endpoints/History.h"
#include "cells/history/TimelineRules.h"
#include "model/async/Launch.h"

#include <QPointer>

namespace tarvik::cells {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::size_t kShownChanges = 3;
constexpr std::size_t kShownLines = 24;

QVariant optionalText(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

} // namespace

CommitDiffModel::CommitDiffModel(api::APIService* api, QObject* parent)
    : QAbstractListModel(parent)
    , m_api(api) {}

// Starts no request and drops no diff: the ids take effect with the next load.
void CommitDiffModel::setCommit(const QString& sceneId, const QString& commit) {
    m_sceneId = sceneId;
    m_commit = commit;
}

// The loading flag is tested first, so a reload reports "loading" even while an older diff is
// held. A failed reload over an older diff reports that diff's state, not "none".
QString CommitDiffModel::state() const {
    if (m_isLoading)
        return u"loading"_s;
    if (!m_diff)
        return u"none"_s;
    if (m_diff->changed.empty() && m_diff->added.empty() && m_diff->removed.empty())
        return u"empty"_s;
    return u"sections"_s;
}

void CommitDiffModel::load() {
    m_isLoading = true;
    Q_EMIT stateChanged();
    // The new number makes a fetch already under way stale: after two quick loads the first
    // carries 1, the member is 2, and only the second answer is applied.
    model::launch(this, fetch(++m_generation), u"commit diff"_s);
}

QCoro::Task<void> CommitDiffModel::fetch(quint64 generation) {
    // Taken before the wait, since the model can be destroyed while the request is out.
    QPointer self(this);
    std::optional<api::CommitDiff> diff;
    if (m_api) {
        try {
            diff = co_await api::fetchSceneDiff(*m_api, m_sceneId, m_commit, std::nullopt);
        } catch (const std::exception&) {
            // Nothing is said: the view keeps what it had.
        }
    }
    // The pointer is tested first, because m_generation can't be read once the model is gone. A
    // stale fetch leaves the loading flag alone: the newer one clears it.
    if (!self || generation != m_generation)
        co_return;
    if (diff) {
        apply(std::move(*diff));
        co_return;
    }
    m_isLoading = false;
    Q_EMIT stateChanged();
}

void CommitDiffModel::apply(api::CommitDiff diff) {
    beginResetModel();
    // Diff and flag both change inside the reset because rowCount reads both; a view that asks for
    // rows when the reset ends gets the new count.
    m_diff = std::move(diff);
    m_isLoading = false;
    endResetModel();
    Q_EMIT stateChanged();
}

int CommitDiffModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and the rows of this flat list have no children.
    if (parent.isValid() || !m_diff || m_isLoading)
        return 0;
    return int(m_diff->changed.size() + m_diff->added.size() + m_diff->removed.size());
}

QVariantList CommitDiffModel::changeRows(const api::CommitDiff::DiffAssetChange& cell) {
    QVariantList rows;
    for (std::size_t i = 0; i < cell.changes.size() && i < kShownChanges; ++i) {
        const auto& c = cell.changes[i];
        // A "diff" without lines doesn't become a block; it falls through and ends as a plain
        // label row.
        if (c.type == u"diff"_s && c.lines && !c.lines->empty()) {
            QVariantList lines;
            for (std::size_t l = 0; l < c.lines->size() && l < kShownLines; ++l) {
                const auto& line = (*c.lines)[l];
                const QString sign =
                    line.type == u"added"_s ? u"+"_s : (line.type == u"removed"_s ? u"-"_s : u" "_s);
                lines.append(QVariantMap{{u"sign"_s, sign},
                                         {u"type"_s, line.type},
                                         {u"text"_s, line.text.isEmpty() ? u" "_s : line.text}});
            }
            rows.append(QVariantMap{{u"kind"_s, u"block"_s},
                                    {u"label"_s, c.label},
                                    {u"truncated"_s, c.truncated.value_or(false)},
                                    {u"lines"_s, lines}});
            continue;
        }
        QString type = c.type;
        // A "changed" row needs both its old and its new text; with either missing it becomes a
        // label, as does a type outside the three known ones. The texts still go along, null where
        // absent.
        if (type == u"changed"_s && !(c.old && c.new_))
            type = u"label"_s;
        else if (type != u"changed"_s && type != u"added"_s && type != u"removed"_s)
            type = u"label"_s;
        rows.append(QVariantMap{{u"kind"_s, u"line"_s},
                                {u"type"_s, type},
                                {u"label"_s, c.label},
                                {u"old"_s, optionalText(c.old)},
                                {u"new"_s, optionalText(c.new_)}});
    }
    return rows;
}

QVariant CommitDiffModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_diff || index.row() >= rowCount())
        return {};
    std::size_t row = std::size_t(index.row());
    if (row < m_diff->changed.size()) {
        const auto& cell = m_diff->changed[row];
        switch (role) {
        case KindRole:
            return u"changed"_s;
        case AssetIdRole:
            return cell.assetId;
        case NameRole:
            return cell.name;
        case SubtitleRole:
            return cell.summary;
        case SymbolRole:
            return diffSymbolForWidgetType(cell.widgetType);
        case ChangesRole:
            return changeRows(cell);
        case MoreTextRole:
            // Five changes with three shown give "+ 2 more". The sizes are compared before they
            // are subtracted, since an unsigned difference would wrap below three.
            return cell.changes.size() > kShownChanges
                       ? u"+ "_s + QString::number(qint64(cell.changes.size() - kShownChanges)) + u" more"_s
                       : QString();
        default:
            return {};
        }
    }
    // The row now counts from the first added cell. With 2 changed, 1 added and 2 removed cells,
    // row 3 becomes 1, which is past the one added cell, so it reads removed[0].
    row -= m_diff->changed.size();
    const bool added = row < m_diff->added.size();
    const auto& cell = added ? m_diff->added[row] : m_diff->removed[row - m_diff->added.size()];
    switch (role) {
    case KindRole:
        return added ? u"added"_s : u"removed"_s;
    case AssetIdRole:
        return cell.assetId;
    case NameRole:
        return cell.name;
    case SubtitleRole:
        return added ? u"Added"_s : u"Removed"_s;
    case SymbolRole:
        return added ? u"plus.circle.fill"_s : u"minus.circle.fill"_s;
    case ChangesRole:
        return QVariantList();
    case MoreTextRole:
        return QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> CommitDiffModel::roleNames() const {
    return {{KindRole, "kind"},         {AssetIdRole, "assetId"}, {NameRole, "name"},
            {SubtitleRole, "subtitle"}, {SymbolRole, "symbol"},   {ChangesRole, "changes"},
            {MoreTextRole, "moreText"}};
}

} // namespace tarvik::cells

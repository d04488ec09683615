/*
 * Matches types, fields and records by reduced text: crudTypeKey() for type names, crudFieldKey()
 * for field names and itemNumber() for ids written in different ways. On these keys rest the
 * choice of editable types, the parent id, the browse match, the record id and the values the form
 * starts with. Nothing is kept between calls, so the functions can run in whatever order the
 * caller needs.
 */
#include "WidgetItemEdit.h"

#include <QStringList>

namespace tarvik::scene::itemedit {

namespace {

bool hasEdit(const api::ProviderAssetType& type) {
    return type.crud && type.crud->edit;
}

QString trimmedSpacesAndTabs(const QString& text) {
    qsizetype start = 0, end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

// Text made only of dots has no piece and comes back as it is, so ".." stays ".." and does not
// count as missing.
QString crudTypeKey(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return {};
    const QStringList pieces = text->split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? text->toLower() : pieces.last().toLower();
}

QString typeSuffix(const QString& type) {
    const qsizetype slash = type.indexOf(QLatin1Char('/'));
    return slash < 0 ? type : type.mid(slash + 1);
}

std::vector<api::ProviderAssetType> editableCrudTypes(const api::Provider& provider,
                                                      const model::Asset& asset) {
    std::vector<api::ProviderAssetType> editable;
    for (const auto& t : provider.assetTypes)
        if (hasEdit(t))
            editable.push_back(t);
    if (editable.empty())
        return {};
    // A type such as "github/github.Repository" becomes "github.Repository" and then "repository".
    // Without an asset type the key is "", which equals the parent key of the types that name no
    // parent, so those are returned as the children.
    const QString k = crudTypeKey(asset.type ? std::optional(typeSuffix(*asset.type)) : std::nullopt);
    std::vector<api::ProviderAssetType> children, same;
    for (const auto& t : editable) {
        if (crudTypeKey(t.parentType) == k)
            children.push_back(t);
        if (crudTypeKey(t.id) == k)
            same.push_back(t);
    }
    if (!children.empty())
        return children;
    if (!same.empty())
        return same;
    return editable;
}

std::optional<QString> crudParentId(const api::ProviderAssetType& type, const model::Asset& asset) {
    const QString p = crudTypeKey(type.parentType);
    // Leaving here keeps two missing types from matching: an asset without a type also has the key
    // "".
    if (p.isEmpty())
        return std::nullopt;
    const QString k = crudTypeKey(asset.type ? std::optional(typeSuffix(*asset.type)) : std::nullopt);
    return p == k ? asset.externalId : std::nullopt;
}

// Without a "#" the whole text is searched, and digits that stand apart are joined:
// "owner/repo#12" gives 12, "issue-7" gives 7 and "a1b2" gives 12.
std::optional<qint64> itemNumber(const QString& text) {
    const QStringList pieces = text.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    const QString last = pieces.isEmpty() ? text : pieces.last();
    QString digits;
    for (const QChar c : last)
        if (c.isNumber())
            digits += c;
    if (digits.isEmpty())
        return std::nullopt;
    // QChar::isNumber() also accepts digits of other scripts and characters such as "½". One of
    // these makes the whole text count as having no number, rather than being dropped from it.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// The exact id is looked for in the whole list before numbers are tried, so an item further down
// with the same id wins over an earlier one with the same number.
std::optional<api::BrowsableItem>
matchBrowsableItem(const model::ListWidgetItem& item,
                   const std::optional<std::vector<api::BrowsableItem>>& items) {
    const auto externalId = item.externalId();
    if (!externalId || !items || items->empty())
        return std::nullopt;
    for (const auto& b : *items)
        if (b.id == *externalId)
            return b;
    const auto n = itemNumber(*externalId);
    if (!n)
        return std::nullopt;
    // Metadata is compared as text with the plain decimal form: an id ending in "#007" gives 7,
    // which matches a metadata number of "7" but not "007".
    const QString written = QString::number(*n);
    for (const auto& b : *items) {
        if (b.metadata && !b.metadata->empty()) {
            const auto found = b.metadata->find(QStringLiteral("number"));
            if (found != b.metadata->end() && found->second == written)
                return b;
        }
        if (itemNumber(b.id) == n)
            return b;
    }
    return std::nullopt;
}

QString strippedItemTitle(const QString& title) {
    const qsizetype colon = title.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return title;
    // Only the first colon splits, so "#12: Fix: login" gives "Fix: login". A title with nothing
    // on one side, such as "#12:", stays whole.
    const QString first = title.left(colon), second = title.mid(colon + 1);
    if (first.isEmpty() || second.isEmpty())
        return title;
    const QString label = trimmedSpacesAndTabs(first).toLower();
    if (label.startsWith(QLatin1Char('#')) || label.startsWith(QLatin1String("issue")) ||
        label.startsWith(QLatin1String("pr")))
        return trimmedSpacesAndTabs(second);
    return title;
}

// For example, " Due-Date" becomes "due_date".
QString crudFieldKey(const QString& text) {
    QString key = text.trimmed().toLower();
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    key.replace(QLatin1Char('-'), QLatin1Char('_'));
    return key;
}

// Each field takes the first non-empty value in this order: the matched record's metadata, the
// item's detail rows, then the item's own title, subtitle, content or badge, chosen by the field's
// key. The form's edit fields are used when present, even as an empty list; the create fields
// stand in only when there are none.
std::map<QString, QString> existingCrudFields(const model::ListWidgetItem& item,
                                              const api::ProviderAssetType& type,
                                              const std::optional<api::BrowsableItem>& match) {
    std::vector<model::ConfigFieldDefinition> defs;
    if (type.crud && type.crud->edit && type.crud->edit->fields)
        defs = *type.crud->edit->fields;
    else if (type.crud && type.crud->create && type.crud->create->fields)
        defs = *type.crud->create->fields;
    else
        return {};
    std::map<QString, QString> details; // of two rows with one key, the first is kept
    if (item.details)
        for (const auto& row : *item.details)
            details.emplace(crudFieldKey(row.key()), row.value());
    std::map<QString, QString> metadata;
    if (match && match->metadata)
        metadata = *match->metadata;
    std::map<QString, QString> out;
    for (const auto& def : defs) {
        const QString i = def.id, k = crudFieldKey(i);
        std::optional<QString> value;
        // Once a value is set, later calls change nothing, so the order of the calls below is the
        // order of preference.
        auto take = [&](const std::optional<QString>& v) {
            if (!value && v && !v->isEmpty())
                value = v;
        };
        if (!metadata.empty()) {
            // The id as written is tried first, then its reduced form: "Due-Date" and then
            // "due_date". When the written id is present but empty, the reduced one is not tried
            // and the search goes on to the details.
            if (const auto exact = metadata.find(i); exact != metadata.end())
                take(exact->second);
            else if (const auto normal = metadata.find(k); normal != metadata.end())
                take(normal->second);
        }
        if (const auto d = details.find(k); d != details.end())
            take(d->second);
        if (k == QLatin1String("name") || k == QLatin1String("title"))
            take(strippedItemTitle(item.title()));
        else if (k == QLatin1String("description") || k == QLatin1String("subtitle"))
            take(item.subtitle());
        else if (k == QLatin1String("body") || k == QLatin1String("content") || k == QLatin1String("text"))
            take(item.content());
        else if (k == QLatin1String("state") || k == QLatin1String("status"))
            take(item.badge ? std::optional(item.badge->text) : std::nullopt);
        // A field without a value is left out, so the map has no empty entries.
        if (value)
            out[i] = *value;
    }
    return out;
}

std::optional<QString> recordIdFromItem(const model::ListWidgetItem& item,
                                        const api::ProviderAssetType& candidate, const model::Asset& asset) {
    const QString externalId = item.externalId().value_or(QString());
    if (externalId.contains(QLatin1Char('#')) || externalId.contains(QLatin1Char('/')))
        return externalId;
    // The item's id holds only the number here, and the widget's asset supplies the rest:
    // "issue-7" in a widget for "owner/repo" gives "owner/repo#7". Without a number, or without a
    // "/" in the asset's id, the next rule decides.
    if (crudTypeKey(candidate.id) == QLatin1String("issue") &&
        externalId.startsWith(QLatin1String("issue-"))) {
        const auto n = itemNumber(externalId);
        if (n && asset.externalId && asset.externalId->contains(QLatin1Char('/')))
            return *asset.externalId + QLatin1Char('#') + QString::number(*n);
    }
    // When the widget's own kind is the candidate type, the item's id is the record's. It is ""
    // for an item that has none, so a result does not imply a usable id.
    if (asset.type && crudTypeKey(candidate.id) == crudTypeKey(typeSuffix(*asset.type)))
        return externalId;
    return std::nullopt;
}

} // namespace tarvik::scene::itemedit

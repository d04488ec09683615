/*
 * Holds one editing session over a cell's configuration: a working copy of its values, the name
 * being typed and the state of its secret fields. Setters feed a single write step, which
 * re-evaluates which fields show and then announces the rows, so each edit can make other rows
 * come or go. Rows are computed from the values on every read, not stored. Opening, cancelling and
 * a successful save each move a showing number; the two coroutines compare it after their wait, so
 * an answer meant for an earlier showing is dropped.
 */
#include "AssetConfigModel.h"

#include "providers/connections/ProviderRecord.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/ArrangementCalls.h"
#include "api/content/SceneAssetCalls.h"
#include "model/async/Launch.h"
#include "model/coding/CodingJSON.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace tarvik::providers {

using config::Kind;

namespace {

// Looks the kind up in the enum's own text table; a kind with no entry there is reported as
// "text", so a row always carries a usable kind.
QString kindName(Kind k) {
    for (const auto& entry : model::EnumTraits<Kind>::table)
        if (entry.value == k)
            return QString::fromLatin1(entry.text);
    return QStringLiteral("text");
}

} // namespace

// Replaces everything the previous showing left behind before any signal goes out, so listeners
// never read a mix of two cells. Values and name are copied out of the asset, which stays unedited
// as the reference for the original name.
void AssetConfigModel::begin(model::Asset asset, config::Fields fields, QString orgId,
                             std::optional<QString> sceneId, SaveHandler onSave) {
    m_asset = std::move(asset);
    m_fields = std::move(fields);
    m_orgId = std::move(orgId);
    m_sceneId = std::move(sceneId);
    m_onSave = std::move(onSave);
    m_values = m_asset.fields.value_or(model::AnyCodableMap{});
    m_name = m_asset.name;
    m_isSaving = false;
    m_error.reset();
    m_live.clear();
    m_secrets.clear();
    m_open = true;
    // Taken before the launch so the load carries this showing's number; a load or save begun
    // earlier no longer matches it.
    const std::uint64_t showing = ++m_showing;
    // Must follow the new values and the cleared secrets: it records each visible secret's stored
    // entry, which rows() needs once the signals below fire.
    followVisibility();
    Q_EMIT inputsChanged();
    Q_EMIT nameChanged();
    rowsMoved();
    Q_EMIT stateChanged();
    model::launch(this, loadLiveOptions(showing), QStringLiteral("field options"));
}

// Does nothing when the services, the store or the cell are absent, leaving the current showing as
// it was. An empty scene id becomes no scene, so no live options load. No save handler is passed,
// so save() takes the updateAsset path, which needs that scene.
void AssetConfigModel::openFor(const QString& assetId, const QVariant& configFields, const QString& orgId,
                               const QString& sceneId) {
    const auto& s = services();
    if (!s || !s->store)
        return;
    const auto cells = s->store->assets(sceneId);
    const auto cell =
        std::find_if(cells.begin(), cells.end(), [&](const auto& a) { return a.id == assetId; });
    if (cell == cells.end())
        return;
    begin(*cell, fieldsFromVariant(configFields).value_or(config::Fields{}), orgId,
          sceneId.isEmpty() ? std::nullopt : std::optional(sceneId));
}

// A declared field with the id "name" already edits the name, so the separate section is hidden;
// nameToSave applies the same test when saving.
bool AssetConfigModel::showsNameSection() const {
    return std::none_of(m_fields.begin(), m_fields.end(),
                        [](const auto& f) { return f.id == QLatin1String("name"); });
}

void AssetConfigModel::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

config::Fields AssetConfigModel::visibleFields() const {
    return config::visibleFields(m_fields, m_values, m_live);
}

// Run after every change to the values and before rowsMoved, because rows() reads the secret
// states kept here. A secret already tracked keeps its first stored entry, even though typing has
// since overwritten that entry in m_values.
void AssetConfigModel::followVisibility() {
    // A secret row that leaves the form forgets what it held; one that comes on screen remembers the
    // entry it found.
    QSet<QString> shown;
    for (const auto& f : visibleFields()) {
        if (f.type.kind != Kind::secret)
            continue;
        shown.insert(f.id);
        if (!m_secrets.count(f.id)) {
            SecretState state;
            if (const auto* entry = m_values.find(f.id))
                state.stored = *entry;
            m_secrets.emplace(f.id, std::move(state));
        }
    }
    // erase returns the next iterator, so the walk goes on correctly after a removal.
    for (auto it = m_secrets.begin(); it != m_secrets.end();)
        it = shown.contains(it->first) ? std::next(it) : m_secrets.erase(it);
}

// Builds each row from the current values: the shared keys first, then those its kind needs. Keys
// of other kinds are absent from the map, not empty.
QVariantList AssetConfigModel::rows() const {
    QVariantList out;
    for (const auto& f : visibleFields()) {
        const model::AnyCodable* entry = m_values.find(f.id);
        // The prompt falls back to the label when the type has no placeholder; the secret case
        // below overwrites it.
        QVariantMap row{{QStringLiteral("id"), f.id},
                        {QStringLiteral("kind"), kindName(f.type.kind)},
                        {QStringLiteral("label"), f.label},
                        {QStringLiteral("description"), f.description.value_or(QString())},
                        {QStringLiteral("prompt"), f.type.placeholder.value_or(f.label)}};
        switch (f.type.kind) {
        case Kind::text:
        case Kind::url:
        case Kind::code:
            row[QStringLiteral("text")] = config::textOf(entry);
            break;
        case Kind::number:
            row[QStringLiteral("number")] = QString::number(config::integerOf(entry));
            row[QStringLiteral("rangeHint")] = config::rangeHint(f.type);
            break;
        case Kind::boolean:
            row[QStringLiteral("checked")] = config::booleanOf(entry);
            break;
        case Kind::select: {
            QVariantList options;
            if (config::offersNone(f))
                options << QVariantMap{{QStringLiteral("value"), QVariant()},
                                       {QStringLiteral("label"), QStringLiteral("None")}};
            // An option with an empty value is handed out as null, like the added "None", so
            // picking either reaches setChoice as null and removes the key.
            for (const auto& o : f.type.options)
                options << QVariantMap{
                    {QStringLiteral("value"), o.value.isEmpty() ? QVariant() : QVariant(o.value)},
                    {QStringLiteral("label"), o.label}};
            row[QStringLiteral("options")] = options;
            // With no entry, or an empty one, the field's default shows as chosen although
            // m_values holds nothing for it.
            const auto choice = config::choiceOf(entry, f.defaultValue);
            row[QStringLiteral("choice")] = choice ? QVariant(*choice) : QVariant();
            break;
        }
        case Kind::viewSelect: {
            const auto choice = config::choiceOf(entry, f.defaultValue);
            row[QStringLiteral("choice")] = choice ? QVariant(*choice) : QVariant();
            row[QStringLiteral("firstSource")] = config::firstDataSource(m_values).value_or(QString());
            break;
        }
        case Kind::asset: {
            const auto item = config::itemOf(entry);
            row[QStringLiteral("provider")] = f.type.provider.value_or(QString());
            row[QStringLiteral("assetType")] = f.type.assetType.value_or(QString());
            row[QStringLiteral("choice")] = item ? QVariant(*item) : QVariant();
            break;
        }
        case Kind::assetMulti: {
            const QStringList ids = config::listOf(entry);
            row[QStringLiteral("itemIds")] = ids;
            row[QStringLiteral("selectionText")] = config::selectionText(ids.size());
            break;
        }
        case Kind::secret: {
            // The stored secret itself is not put in the row, only whether one exists; the text is
            // the draft alone. With a stored entry and no draft, showsSet is true and text is
            // empty; after typing "x", showsSet is false and text is "x", while secretStored stays
            // true.
            const auto found = m_secrets.find(f.id);
            const bool stored = found != m_secrets.end() && found->second.stored &&
                                !found->second.stored->textValue().value_or(QString()).isEmpty();
            const bool typing = found != m_secrets.end() && !found->second.draft.isEmpty();
            row[QStringLiteral("secretStored")] = stored;
            row[QStringLiteral("showsSet")] = stored && !typing;
            row[QStringLiteral("prompt")] = stored ? QStringLiteral("Type a new one to replace it")
                                                   : f.type.placeholder.value_or(f.label);
            row[QStringLiteral("text")] = typing ? found->second.draft : QString();
            break;
        }
        default:
            break;
        }
        out << row;
    }
    return out;
}

// Moves the revision before the signal so that bindings re-read each row. The id list is touched
// only when it differs: typing in a field that controls no other leaves it equal, and the row
// controls stay in place.
void AssetConfigModel::rowsMoved() {
    ++m_revision;
    Q_EMIT rowsChanged();
    if (const QStringList ids = rowIds(); ids != m_rowIds) {
        m_rowIds = ids;
        // The list model is brought up to date before rowIdsChanged, so a listener finds both in
        // step.
        m_rowList->follow(ids);
        Q_EMIT rowIdsChanged();
    }
}

QStringList AssetConfigModel::rowIds() const {
    QStringList ids;
    for (const auto& f : visibleFields())
        ids << f.id;
    return ids;
}

// Builds all rows and picks one; an id that is unknown or currently hidden gives an empty map.
QVariantMap AssetConfigModel::row(const QString& fieldId) const {
    for (const auto& r : rows())
        if (r.toMap().value(QStringLiteral("id")).toString() == fieldId)
            return r.toMap();
    return {};
}

// The one path by which setters change m_values. No value removes the key, which lets the field's
// default apply again. Secrets are updated before the rows are announced, since the edit may have
// shown or hidden a secret field.
void AssetConfigModel::write(const QString& fieldId, std::optional<model::AnyCodable> value) {
    if (value)
        m_values.insert_or_assign(fieldId, std::move(*value));
    else
        m_values.erase(fieldId);
    followVisibility();
    rowsMoved();
}

// Clearing the text stores an empty string and keeps the key.
void AssetConfigModel::setText(const QString& fieldId, const QString& text) {
    write(fieldId, model::AnyCodable(text));
}

void AssetConfigModel::setNumberText(const QString& fieldId, const QString& text) {
    bool ok = false;
    // Parsed by the default locale after trimming: " 42 " writes 42, while "4.5x" or an empty text
    // fails and the previous number stays.
    const qint64 number = QLocale().toLongLong(text.trimmed(), &ok);
    if (!ok)
        return;
    write(fieldId, model::AnyCodable(number));
}

void AssetConfigModel::setChecked(const QString& fieldId, bool on) {
    write(fieldId, model::AnyCodable(on));
}

void AssetConfigModel::setChoice(const QString& fieldId, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        write(fieldId, std::nullopt);
    else
        write(fieldId, model::AnyCodable(value.toString()));
}

// An empty selection is written as an empty list; the key is not removed.
void AssetConfigModel::setList(const QString& fieldId, const QStringList& ids) {
    boost::json::array list;
    for (const auto& id : ids)
        list.emplace_back(id.toStdString());
    write(fieldId, model::AnyCodable(boost::json::value(std::move(list))));
}

// Ignores a field that has no tracked secret, which includes one that is hidden, and a draft that
// has not changed.
void AssetConfigModel::setSecretDraft(const QString& fieldId, const QString& draft) {
    auto found = m_secrets.find(fieldId);
    if (found == m_secrets.end() || found->second.draft == draft)
        return;
    found->second.draft = draft;
    // With "old" stored, typing "n" writes "n" to the values; deleting it writes "old" back. If
    // nothing was stored, the empty draft removes the key.
    if (!draft.isEmpty())
        write(fieldId, model::AnyCodable(draft));
    else
        write(fieldId, found->second.stored);
}

// A second press during a save, or one after the editor has closed, is ignored.
void AssetConfigModel::save() {
    if (m_isSaving || !m_open)
        return;
    m_isSaving = true;
    Q_EMIT stateChanged();
    model::launch(this, runSave(m_showing), QStringLiteral("cell configuration"));
}

// Sends through the owner's handler if there is one, otherwise as an update of the cell in its
// scene. Missing services or scene are thrown inside the try, so they surface as an error message
// like any failed request.
QCoro::Task<void> AssetConfigModel::runSave(std::uint64_t showing) {
    QPointer<AssetConfigModel> self(this);
    // Copied before the wait, so edits made while the save runs do not change what is sent.
    const model::AnyCodableMap values = m_values;
    const std::optional<QString> name = config::nameToSave(m_fields, m_name, m_asset.name);
    std::optional<QString> failure;
    try {
        if (m_onSave) {
            co_await m_onSave(values, name);
        } else {
            const auto& s = services();
            if (!s || !s->api || !m_sceneId)
                throw api::APIError::invalidURL();
            co_await api::updateAsset(*s->api, *m_sceneId, m_asset.id, values, name);
        }
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    // The object may be gone after the wait, so self is tested before any member is read.
    if (!self || showing != m_showing)
        co_return;
    // The showing stays open with its values and drafts, so the user can save again.
    if (failure) {
        m_isSaving = false;
        m_error = failure;
        Q_EMIT stateChanged();
        co_return;
    }
    m_open = false;
    // Options still loading for this showing will no longer match and are dropped.
    ++m_showing;
    m_secrets.clear();
    Q_EMIT finished(true); // isSaving stays on until the editor is gone
}

void AssetConfigModel::clearError() {
    if (!m_error)
        return;
    m_error.reset();
    Q_EMIT stateChanged();
}

void AssetConfigModel::cancel() {
    if (!m_open)
        return;
    m_open = false;
    ++m_showing; // a save still running goes on; its answer is not shown
    // Typed drafts are also in m_values, through write, so both are emptied.
    m_secrets.clear();
    m_values = model::AnyCodableMap{};
    Q_EMIT finished(false);
}

// Without a scene or the API the declared options simply remain.
QCoro::Task<void> AssetConfigModel::loadLiveOptions(std::uint64_t showing) {
    const auto& s = services();
    if (!m_sceneId || !s || !s->api)
        co_return;
    QPointer<AssetConfigModel> self(this);
    config::LiveOptions live;
    try {
        live = co_await api::fetchFieldOptions(*s->api, *m_sceneId, m_asset.id);
    } catch (const std::exception&) {
        live.clear(); // the declared choices stay; nothing is shown
    }
    if (!self || showing != m_showing)
        co_return;
    // Live options replace those of select fields in visibleFields, so the rows have to be
    // announced again.
    m_live = std::move(live);
    followVisibility();
    rowsMoved();
}

} // namespace tarvik::providers

/*
 * Fetches the items of one provider type and turns the outcome into a single content state plus
 * the texts that go with it. Each load clears the previous result, announces the loading state and
 * starts a coroutine tagged with a generation number. Only the answer to the latest load is
 * applied, so quick successive loads cannot show each other's items.
 */
#include "AssetPickerModel.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/ProviderItemCalls.h"
#include "model/assets/AssetTypeRegistry.h"
#include "model/async/Launch.h"
#include "providers/PluralNames.h"

#include <QPointer>
#include <QStringList>

namespace tarvik::providers {

// Lowers the whole text, then raises the first character after each space: "DATA source" becomes
// "Data Source". Only whitespace starts a word, so "data_source" becomes "Data_source".
QString AssetPickerModel::capitalizedWords(const QString& text) {
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return out;
}

void AssetPickerModel::load(const QString& provider, const QString& assetType, const QString& orgId) {
    m_provider = provider;
    m_assetType = assetType;
    m_orgId = orgId;
    m_items.clear();
    m_isLoading = true;
    m_needsConnection = false;
    m_error.reset();
    // Moving the number makes an answer still under way for earlier inputs stale.
    const std::uint64_t generation = ++m_generation;
    Q_EMIT inputsChanged();
    Q_EMIT stateChanged();
    model::launch(this, runLoad(generation), QStringLiteral("asset picker"));
}

// Absent services are thrown inside the try, so they end in the error state like a failed request
// instead of leaving the sheet loading.
QCoro::Task<void> AssetPickerModel::runLoad(std::uint64_t generation) {
    const auto& s = services();
    QPointer<AssetPickerModel> self(this);
    std::optional<api::BrowseResponse> answer;
    QString failure;
    try {
        if (!s || !s->api)
            throw api::APIError::invalidURL();
        answer = co_await api::browseProviderType(*s->api, m_provider, m_orgId, m_assetType);
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    // self comes first: once the object is destroyed, m_generation must not be read.
    if (!self || generation != m_generation)
        co_return;
    m_isLoading = false;
    if (answer) {
        m_items = std::move(answer->items);
        // An answer that does not say whether a connection is needed counts as connected.
        m_needsConnection = answer->needsConnection.value_or(false);
    } else {
        m_error = failure;
    }
    Q_EMIT stateChanged();
}

QString AssetPickerModel::title() const {
    return QStringLiteral("Select ") + capitalizedWords(m_assetType);
}

// The order decides when several conditions hold. Loading hides everything else, and a needed
// connection wins even if the answer also brought items. "empty" is reached only after a load that
// succeeded.
QString AssetPickerModel::content() const {
    if (m_isLoading)
        return QStringLiteral("loading");
    if (m_needsConnection)
        return QStringLiteral("connection");
    if (m_error)
        return QStringLiteral("error");
    return m_items.empty() ? QStringLiteral("empty") : QStringLiteral("list");
}

QString AssetPickerModel::connectionText() const {
    return QStringLiteral("Connect a ") + capitalizedWords(m_provider) +
           QStringLiteral(" account in Settings to continue");
}

QString AssetPickerModel::emptyTitle() const {
    return QStringLiteral("No ") + typePluralName(model::AssetTypeRegistry::shared(), m_provider, m_assetType,
                                                  capitalizedWords(m_assetType));
}

// Uses the registry's plural in lower case. With no registry, an unknown type or a blank plural,
// the plural is formed from the type's own id.
QString AssetPickerModel::emptyText() const {
    const model::AssetTypeRegistry* registry = model::AssetTypeRegistry::shared();
    const auto known = registry ? registry->assetType(m_provider, m_assetType) : std::nullopt;
    const QString plural = known && !known->namePlural.trimmed().isEmpty() ? known->namePlural.toLower()
                                                                           : pluralName(m_assetType);
    return QStringLiteral("No ") + plural + QStringLiteral(" found");
}

QVariantList AssetPickerModel::items() const {
    QVariantList out;
    for (const auto& item : m_items)
        out << QVariantMap{{QStringLiteral("id"), item.id},
                           {QStringLiteral("name"), item.name},
                           {QStringLiteral("description"), item.description.value_or(QString())},
                           {QStringLiteral("accountName"), item.accountName.value_or(QString())}};
    return out;
}

} // namespace tarvik::providers

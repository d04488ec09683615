/*
 * Keeps the state behind a sheet for attaching a place and runs its waits as coroutines: the
 * position fix, the delayed text search and the loading of a place's details. After a wait, each
 * checks through a QPointer that the model still lives before it touches a member. Both ways of
 * choosing, the current fix and a search result, end in useLocation. That closes the model for
 * good: m_closed is never reset, so one model gives at most one choice.
 */
#include "LocationPickerModel.h"

#include "device/location/LocationService.h"

#include "api/APIService.h"
#include "api/content/PlaceCalls.h"
#include "model/async/Launch.h"

#include <QPointer>
#include <QVariantMap>

#include <cmath>

namespace tarvik::jobs::inputs {

using namespace Qt::Literals::StringLiterals;

LocationPickerModel::LocationPickerModel(device::LocationService& location, api::APIService& api,
                                         model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_location(location)
    , m_api(api)
    , m_clock(clock) {
    // currentState reads isDenied live from the service, so a change of permission has to be
    // announced as a change of this model.
    connect(&m_location, &device::LocationService::authorizationStatusChanged, this,
            &LocationPickerModel::changed);
}

LocationPickerModel::~LocationPickerModel() {
    ++m_searchGeneration;
}

void LocationPickerModel::setSelectedTab(int tab) {
    if (m_selectedTab == tab)
        return;
    m_selectedTab = tab;
    Q_EMIT changed();
}

QString LocationPickerModel::currentState() const {
    // The order of the tests decides: a fix under way hides the previous one, and a fix already
    // held outranks a later failure, so a failed retry still shows "located".
    if (m_isGettingLocation)
        return u"locating"_s;
    if (m_current)
        return u"located"_s;
    if (m_location.isDenied())
        return u"denied"_s;
    if (m_errorMessage)
        return u"failed"_s;
    return u"idle"_s;
}

QString LocationPickerModel::searchState() const {
    if (m_isSearching)
        return u"searching"_s;
    if (m_searchResults.empty() && !m_searchText.isEmpty())
        return u"nothingFound"_s;
    if (!m_searchResults.empty())
        return u"results"_s;
    return u"prompt"_s;
}

QVariantList LocationPickerModel::results() const {
    QVariantList out;
    for (const auto& r : m_searchResults)
        out.append(QVariantMap{{u"id"_s, r.id}, {u"name"_s, r.name}, {u"address"_s, r.address}});
    return out;
}

QString LocationPickerModel::locationName() const {
    return m_current ? m_current->name.value_or(QString()) : QString();
}

QString LocationPickerModel::locationAddress() const {
    return m_current ? m_current->address.value_or(QString()) : QString();
}

QString LocationPickerModel::coordinatesText() const {
    return m_current ? QString::asprintf("%.6f, %.6f", m_current->latitude, m_current->longitude) : QString();
}

QString LocationPickerModel::accuracyText() const {
    // An accuracy that is no finite number is not shown.
    if (!m_current || !m_current->accuracy || !std::isfinite(*m_current->accuracy))
        return {};
    // Truncated, not rounded: 12.9 shows as "(12m)". The check for a finite number must come
    // first, since converting NaN or infinity to an integer is undefined.
    return u"("_s + QString::number(qint64(std::trunc(*m_current->accuracy))) + u"m)"_s;
}

QString LocationPickerModel::markerTitle() const {
    return m_current ? m_current->label() : QString();
}

void LocationPickerModel::start() {
    if (m_started)
        return;
    // Set even when another tab is open, so a later call does nothing, and a switch to tab 0
    // starts no fix by itself.
    m_started = true;
    if (m_selectedTab == 0)
        requestCurrentLocation();
}

void LocationPickerModel::requestCurrentLocation() {
    model::launch(this, obtainFix(), u"location fix"_s);
}

QCoro::Task<void> LocationPickerModel::obtainFix() {
    QPointer<LocationPickerModel> self(this);
    m_isGettingLocation = true;
    m_errorMessage.reset();
    Q_EMIT changed();
    // The outcome stays in locals until self is checked, because the model may be destroyed during
    // the wait.
    std::optional<model::LocationAttachment> fix;
    std::optional<QString> failure;
    try {
        fix = co_await m_location.getCurrentLocation();
    } catch (const model::DescribedError& error) {
        failure = error.errorDescription();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (fix)
        m_current = fix;
    else
        m_errorMessage = failure;
    m_isGettingLocation = false;
    Q_EMIT changed();
}

void LocationPickerModel::setSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    // Raised for an empty text too, which stops a search still waiting. Typing "ca" and then "caf"
    // within 300 ms gives, say, generations 1 and 2; the first wait wakes, finds 2 and ends, so
    // only "caf" is searched.
    const quint64 generation = ++m_searchGeneration;
    if (text.isEmpty()) {
        m_searchResults.clear();
        Q_EMIT changed();
        return;
    }
    Q_EMIT changed();
    auto wait = [](QPointer<LocationPickerModel> self, quint64 generation,
                   QString text) -> QCoro::Task<void> {
        // self needs no check yet: a QCoro task runs at once up to its first wait, while the
        // caller is still in setSearchText.
        co_await self->m_clock.sleep(searchDelay);
        if (!self || self->m_searchGeneration != generation)
            co_return;
        co_await self->performSearch(text);
    };
    model::launch(this, wait(this, generation, text), u"place search"_s);
}

QCoro::Task<void> LocationPickerModel::performSearch(QString query) {
    QPointer<LocationPickerModel> self(this);
    m_isSearching = true;
    Q_EMIT changed();
    std::vector<model::PlaceSearchResult> found;
    try {
        found = co_await api::searchPlaces(m_api, query);
    } catch (const std::exception&) {
        found.clear(); // a failed search shows as an empty answer
    }
    if (!self)
        co_return;
    m_searchResults = std::move(found);
    m_isSearching = false;
    Q_EMIT changed();
}

void LocationPickerModel::clearSearch() {
    // setSearchText returns early when the text is already empty, so the results are cleared here
    // as well.
    setSearchText(QString());
    m_searchResults.clear();
    Q_EMIT changed();
}

void LocationPickerModel::selectPlace(int row) {
    if (row < 0 || row >= int(m_searchResults.size()) || m_loadingPlace || m_closed)
        return;
    m_loadingPlace = true;
    model::launch(this, loadPlace(m_searchResults[std::size_t(row)]), u"place details"_s);
}

// Takes the result by value, since a new search can replace m_searchResults while the details
// load.
QCoro::Task<void> LocationPickerModel::loadPlace(model::PlaceSearchResult result) {
    QPointer<LocationPickerModel> self(this);
    std::optional<model::PlaceDetails> details;
    try {
        details = co_await api::fetchPlaceDetails(m_api, result.id);
    } catch (const std::exception&) {
        details.reset();
    }
    if (!self)
        co_return;
    // Cleared before the early exits, or one failed request would block selectPlace from then on.
    m_loadingPlace = false;
    if (m_closed)
        co_return; // the sheet was closed meanwhile: the choice is dropped
    if (!details) {
        m_errorMessage = u"Could not get place details"_s;
        Q_EMIT changed();
        co_return;
    }
    model::LocationAttachment place;
    place.latitude = details->latitude;
    place.longitude = details->longitude;
    place.name = details->name;
    place.address = details->address;
    place.placeId = details->placeId;
    place.source = model::LocationSource::placePicker;
    place.capturedAt = m_clock.now();
    useLocation(place);
}

void LocationPickerModel::useCurrentLocation() {
    if (m_current)
        useLocation(*m_current);
}

void LocationPickerModel::useLocation(const model::LocationAttachment& location) {
    if (m_closed)
        return;
    // Set before the callbacks, so a call to cancel or useCurrentLocation made from inside
    // onSelect does nothing.
    m_closed = true;
    if (onSelect)
        onSelect(location);
    Q_EMIT selected(location);
    Q_EMIT dismissRequested();
}

void LocationPickerModel::cancel() {
    if (m_closed)
        return;
    m_closed = true;
    // Makes a search still in its delay end without asking the server.
    ++m_searchGeneration;
    Q_EMIT dismissRequested();
}

} // namespace tarvik::jobs::inputs

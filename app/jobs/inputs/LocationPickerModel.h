#pragma once

#include "model/core/Clock.h"
#include "model/workspace/LocationAttachment.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::device {
class LocationService;
}

namespace tarvik::jobs::inputs {

// The state of the sheet that attaches a place: "Current" takes one fix of this computer's
// position, "Search" finds a place through the server's place search (0.3 s after the last change
// of the text) and completes it with the place's details. The outcome goes to `onSelect`, then the
// sheet closes. A fresh model for every presentation. GUI thread.
class LocationPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composer makes the location picker")
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)
    Q_PROPERTY(bool isGettingLocation READ isGettingLocation NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    // "locating", "located", "denied", "failed" or "idle".
    Q_PROPERTY(QString currentState READ currentState NOTIFY changed)
    // "searching", "nothingFound", "results" or "prompt".
    Q_PROPERTY(QString searchState READ searchState NOTIFY changed)
    // The results as maps of id, name and address, in the server's order.
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)
    // The fix's texts.
    Q_PROPERTY(QString locationName READ locationName NOTIFY changed)
    Q_PROPERTY(QString locationAddress READ locationAddress NOTIFY changed)
    Q_PROPERTY(QString coordinatesText READ coordinatesText NOTIFY changed)
    Q_PROPERTY(QString accuracyText READ accuracyText NOTIFY changed)
    Q_PROPERTY(QString markerTitle READ markerTitle NOTIFY changed)

  public:
    static constexpr std::chrono::milliseconds searchDelay{300};

    LocationPickerModel(device::LocationService& location, api::APIService& api,
                        model::Clock& clock = model::Clock::system(), QObject* parent = nullptr);
    ~LocationPickerModel() override;

    // Receives the chosen place; the sheet closes right after (dismissRequested).
    std::function<void(const model::LocationAttachment&)> onSelect;

    int selectedTab() const { return m_selectedTab; }
    void setSelectedTab(int tab);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    bool isSearching() const { return m_isSearching; }
    bool isGettingLocation() const { return m_isGettingLocation; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    QString currentState() const;
    QString searchState() const;
    QVariantList results() const;
    const std::vector<model::PlaceSearchResult>& searchResults() const { return m_searchResults; }
    const std::optional<model::LocationAttachment>& currentLocation() const { return m_current; }
    QString locationName() const;
    QString locationAddress() const;
    QString coordinatesText() const;
    QString accuracyText() const;
    QString markerTitle() const;

    // The sheet came on screen: the first fix starts at once.
    Q_INVOKABLE void start();
    // "Get Current Location" and "Try Again".
    Q_INVOKABLE void requestCurrentLocation();
    Q_INVOKABLE void clearSearch();
    // A tapped result. Ignored while the details of another are loading.
    Q_INVOKABLE void selectPlace(int row);
    // "Use This Location".
    Q_INVOKABLE void useCurrentLocation();
    // "Cancel": closes without a choice; a choice that arrives later is dropped.
    Q_INVOKABLE void cancel();

  Q_SIGNALS:
    void changed();
    void searchTextChanged();
    void dismissRequested();
    void selected(const tarvik::model::LocationAttachment& location);

  private:
    QCoro::Task<void> obtainFix();
    QCoro::Task<void> performSearch(QString query);
    QCoro::Task<void> loadPlace(model::PlaceSearchResult result);
    void useLocation(const model::LocationAttachment& location);

    device::LocationService& m_location;
    api::APIService& m_api;
    model::Clock& m_clock;
    int m_selectedTab = 0;
    QString m_searchText;
    std::vector<model::PlaceSearchResult> m_searchResults;
    bool m_isSearching = false;
    bool m_isGettingLocation = false;
    std::optional<model::LocationAttachment> m_current;
    std::optional<QString> m_errorMessage;
    quint64 m_searchGeneration = 0; // a newer text or a clear makes a waiting search stale
    bool m_started = false;
    bool m_loadingPlace = false;
    bool m_closed = false;
};

} // namespace tarvik::jobs::inputs

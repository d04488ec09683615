#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/JobsWidgetData.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// The jobs section of a scene: the JOBS header with the counters' summary, and a strip of job cards
// ended by a "View All" tile when there are more jobs than cards.
class JobsWidgetViewModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading WRITE setLoading NOTIFY changed)
    Q_PROPERTY(bool hasViewAll READ hasViewAll WRITE setHasViewAll NOTIFY changed)
    Q_PROPERTY(int maxVisible READ maxVisible WRITE setMaxVisible NOTIFY changed)

    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(bool headerIsButton READ headerIsButton NOTIFY changed)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY changed)
    // "2 private", or "" when no private job is left out.
    Q_PROPERTY(QString privateText READ privateText NOTIFY changed)
    Q_PROPERTY(int body READ bodyValue NOTIFY changed)
    // [{ id, title, preview, state, running, done, count, agentIcon, agentColor, userName, createdAt }]
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(bool showsViewAllTile READ showsViewAllTile NOTIFY changed)

  public:
    enum class Body { Placeholders, Empty, Strip };
    Q_ENUM(Body)

    explicit JobsWidgetViewModel(QObject* parent = nullptr);

    void setData(model::JobsWidgetData data);
    bool isLoading() const { return m_loading; }
    void setLoading(bool v);
    bool hasViewAll() const { return m_hasViewAll; }
    void setHasViewAll(bool v);
    int maxVisible() const { return m_maxVisible; }
    void setMaxVisible(int n);

    int visibleCount() const;
    qint64 total() const;
    bool isEmpty() const;
    bool headerIsButton() const { return !isEmpty() && m_hasViewAll; }
    QStringList summaryParts() const;
    QString summaryText() const;
    QString privateText() const;
    Body body() const;
    int bodyValue() const { return int(body()); }
    QVariantList cards() const;
    bool showsViewAllTile() const;

  protected:
    void readPayload(const WidgetPayload& payload) override;

  private:
    model::JobsWidgetData m_data;
    bool m_loading = false;
    bool m_hasViewAll = false;
    int m_maxVisible = 10;
};

} // namespace tarvik::widgets

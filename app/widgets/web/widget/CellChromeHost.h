#pragma once
// The one place where a cell page shown at full size and the sheet around it meet: the page's web
// view registered per cell (weakly), the toolbar items, keyboard field and tap regions its page
// reported last (only from that very web view), and the insets the sheet's chrome covers, pushed to
// the page as {"type":"chrome","insets":{"top":..,"right":..}}. Main thread.
//
// The page's payloads are kept as the page sent them; reading them into toolbar items, a keyboard
// field and rectangles belongs to the detail sheet that draws them.
#include "model/assets/AnyCodable.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace tarvik::widgets::web {

class CellChromeHost : public QObject {
    Q_OBJECT
  public:
    // Runs a script in a registered view (the widget bridge installs how).
    using Evaluate = std::function<void(QObject* view, const QString& script)>;

    explicit CellChromeHost(QObject* parent = nullptr);
    static CellChromeHost& shared();

    void setEvaluate(Evaluate evaluate) { m_evaluate = std::move(evaluate); }

    void registerView(QObject* view, const QString& cellId);
    void unregisterView(QObject* view, const QString& cellId);
    QObject* hostedView(const QString& cellId) const;

    void setPageToolbar(const model::AnyCodable& payload, const QString& cellId, QObject* sender);
    void setKeyboardField(const model::AnyCodable& payload, const QString& cellId, QObject* sender);
    void setGrabRegions(const model::AnyCodable& payload, const QString& cellId, QObject* sender);

    std::optional<model::AnyCodable> pageItems(const QString& cellId) const;
    std::optional<model::AnyCodable> keyboardField(const QString& cellId) const;
    std::optional<model::AnyCodable> grabTaps(const QString& cellId) const;

    void setInsets(const QString& cellId, double top, double right);
    void pushInsets(const QString& cellId);
    void sendToolbarAction(const QString& actionId, const std::optional<QString>& text,
                           const QString& cellId);

  Q_SIGNALS:
    void pageItemsChanged(const QString& cellId);
    void keyboardFieldsChanged(const QString& cellId);
    void grabTapsChanged(const QString& cellId);

  private:
    bool fromHostedView(const QString& cellId, QObject* sender) const;
    void clearPublished(const QString& cellId);
    void send(const QByteArray& messageJSON, const QString& cellId);

    Evaluate m_evaluate;
    QHash<QString, QPointer<QObject>> m_hosted;
    QHash<QString, std::pair<double, double>> m_insets;
    QHash<QString, model::AnyCodable> m_pageItems;
    QHash<QString, model::AnyCodable> m_keyboardFields;
    QHash<QString, model::AnyCodable> m_grabTaps;
};

} // namespace tarvik::widgets::web

#pragma once
// A cell's share sheet: recipients chosen from the scene's members or typed as addresses, a note,
// the send, and the cell's public link (copy, e-mail, reset, turn off). QML draws it
// (CellShareSheet.qml).
//
// The link rows wait for each other: while one link request runs they are disabled, and a failed
// request says so in the "Link" section; a failed "Turn Off" keeps the link shown as on.
#include "cells/share/Recipient.h"
#include "kit/toast/ToastState.h"
#include "model/workspace/SceneMember.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::cells {

class CellShareModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CellSheets.makeShareSheet")

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    // Chosen recipients: [{id, label}].
    Q_PROPERTY(QVariantList recipients READ recipientList NOTIFY changed)
    // Suggestions for the draft: [{id, label, handle}].
    Q_PROPERTY(QVariantList suggestions READ suggestionList NOTIFY changed)
    Q_PROPERTY(QString deliveryText READ deliveryText NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool sent READ sent NOTIFY changed)
    Q_PROPERTY(QString sentText READ sentText NOTIFY changed)
    Q_PROPERTY(bool linkShared READ linkShared NOTIFY changed)
    Q_PROPERTY(QString linkUrl READ linkUrl NOTIFY changed)
    Q_PROPERTY(bool linkBusy READ linkBusy NOTIFY changed)
    Q_PROPERTY(QString linkError READ linkError NOTIFY changed)
    Q_PROPERTY(QString linkFooter READ linkFooter NOTIFY changed)
    // What the sheet says of a link nothing on the desktop would open.
    Q_PROPERTY(tarvik::kit::ToastState* toast READ toast CONSTANT)

  public:
    CellShareModel(api::APIService* api, store::DataStore* store, QObject* parent = nullptr);

    Q_INVOKABLE void setContext(const QString& sceneId, const QString& assetId, const QString& assetName,
                                bool linkShared);
    // Each time the sheet is shown.
    Q_INVOKABLE void loadRoster();
    void setRoster(std::vector<model::SceneMember> roster);

    QString title() const;
    QString draft() const { return m_draft; }
    void setDraft(const QString& draft);
    QString note() const { return m_note; }
    void setNote(const QString& note);
    QVariantList recipientList() const;
    QVariantList suggestionList() const;
    std::vector<Recipient> suggestions() const;
    const std::vector<Recipient>& recipients() const { return m_recipients; }
    QString deliveryText() const { return shareDeliveryText(m_recipients); }
    bool sending() const { return m_sending; }
    bool canSend() const;
    QString error() const { return m_error.value_or(QString()); }
    bool sent() const { return m_sentTo.has_value(); }
    QString sentText() const;
    bool linkShared() const { return m_linkShared; }
    QString linkUrl() const { return m_linkUrl ? m_linkUrl->toString() : QString(); }
    bool linkBusy() const { return m_linkBusy; }
    QString linkError() const { return m_linkError.value_or(QString()); }
    QString linkFooter() const;
    kit::ToastState* toast() { return &m_toast; }

    Q_INVOKABLE void commitDraft();
    void addRecipient(const Recipient& recipient);
    Q_INVOKABLE void addSuggestion(const QString& id);
    Q_INVOKABLE void removeRecipient(const QString& id);
    Q_INVOKABLE void send();

    // The link rows.
    Q_INVOKABLE void copyLink();
    // "Send Link…" before the address is known: fetches it.
    Q_INVOKABLE void fetchLink();
    // "Email Link…": a new mail with the link as its body, through the desktop's opener; a toast
    // when nothing takes it.
    Q_INVOKABLE void emailLink();
    Q_INVOKABLE void resetLink();
    Q_INVOKABLE void turnOffLink();

  Q_SIGNALS:
    void changed();

  private:
    enum class Then { nothing, copy };
    QCoro::Task<void> ensureLink(bool reset, Then then);
    QCoro::Task<void> unshare();
    QCoro::Task<void> sendTask(std::vector<QString> to, QString note);
    QCoro::Task<void> fetchRoster();

    api::APIService* m_api;
    store::DataStore* m_store;
    QString m_sceneId;
    QString m_assetId;
    QString m_assetName;
    std::vector<model::SceneMember> m_roster;
    std::vector<Recipient> m_recipients;
    QString m_draft;
    QString m_note;
    bool m_sending = false;
    std::optional<QString> m_error;
    std::optional<QString> m_sentTo;
    bool m_linkShared = false;
    std::optional<QUrl> m_linkUrl;
    bool m_linkBusy = false;
    std::optional<QString> m_linkError;
    kit::ToastState m_toast;
};

} // namespace tarvik::cells

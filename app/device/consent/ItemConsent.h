#pragma once

#include "device/consent/ConsentQuestion.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <map>
#include <memory>

namespace tarvik::model {
class Settings;
}

namespace tarvik::device {

// Whether agents may use one named thing of a kind: run scripts of their own in the page of one cell
// while it is on one site (a browser cell or a web widget, named by its asset id and the page's
// origin), or have one on-device model from outside the offered ones downloaded (named by its
// repository id). The first use asks the person in the window (the sheet follows `kind`, `asking`,
// `assetId`, `site` and `title`); an allowance is kept in the app's settings for that name, a refusal
// for the rest of the run. Questions about several names open one after the other. GUI thread.
class ItemConsent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the device services")
    Q_PROPERTY(QString kind READ kindText CONSTANT)
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
    Q_PROPERTY(QString assetId READ assetId NOTIFY askingChanged)
    Q_PROPERTY(QString site READ site NOTIFY askingChanged)
    Q_PROPERTY(QString title READ title NOTIFY askingChanged)

  public:
    enum class Kind { cellScripts, model };

    ItemConsent(Kind kind, model::Settings* settings, QObject* parent = nullptr);
    ~ItemConsent() override;

    // The app settings key of the allowance for `name`.
    static QString settingsKey(Kind kind, const QString& name);
    // The name of the allowance of scripts in the cell `assetId` on `site` (empty: the cell alone).
    static QString cellScriptsName(const QString& assetId, const QString& site);
    // "cellScripts" or "model".
    QString kindText() const;

    bool asking() const { return !m_open.empty(); }
    // The name of the open question (the cell's asset id, the model's id), the site of the cell's
    // page and what the page is called (empty for a model).
    QString assetId() const;
    QString site() const;
    QString title() const;
    // True when allowed for `assetId` on `site` (cellScriptsName); asks first when nobody has answered
    // for that name yet. An empty asset id is refused.
    QCoro::Task<bool> request(QString assetId, QString title, QString site = {});
    // The person's answer to the open question.
    Q_INVOKABLE void answer(bool allowed);

  Q_SIGNALS:
    void askingChanged();

  private:
    void follow(const QString& assetId);

    Kind m_kind;
    model::Settings* m_settings;
    std::map<QString, std::unique_ptr<ConsentQuestion>> m_questions;
    std::map<QString, QString> m_titles;
    std::deque<QString> m_open; // the cells whose question is open, oldest first
};

} // namespace tarvik::device

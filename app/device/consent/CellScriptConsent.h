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

// Whether agents may run scripts of their own in the page of one cell (a browser cell or a web
// widget). The first script for a cell asks the person in the window (the sheet follows `asking`,
// `assetId` and `title`); an allowance is kept in the app's settings for that cell, a refusal for the
// rest of the run. Questions about several cells open one after the other. GUI thread.
class CellScriptConsent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the device services")
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
    Q_PROPERTY(QString assetId READ assetId NOTIFY askingChanged)
    Q_PROPERTY(QString title READ title NOTIFY askingChanged)

  public:
    explicit CellScriptConsent(model::Settings* settings, QObject* parent = nullptr);
    ~CellScriptConsent() override;

    // The app settings key of the allowance for `assetId`.
    static QString settingsKey(const QString& assetId);

    bool asking() const { return !m_open.empty(); }
    // The cell of the open question, and what its page is called.
    QString assetId() const;
    QString title() const;
    // True when scripts may run in the cell; asks first when nobody has answered for it yet. An
    // empty id is refused.
    QCoro::Task<bool> request(QString assetId, QString title);
    // The person's answer to the open question.
    Q_INVOKABLE void answer(bool allowed);

  Q_SIGNALS:
    void askingChanged();

  private:
    void follow(const QString& assetId);

    model::Settings* m_settings;
    std::map<QString, std::unique_ptr<ConsentQuestion>> m_questions;
    std::map<QString, QString> m_titles;
    std::deque<QString> m_open; // the cells whose question is open, oldest first
};

} // namespace tarvik::device

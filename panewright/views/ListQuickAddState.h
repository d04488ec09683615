#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace panewright {

// The text of a quick-add row and the save it starts. Submitting hands the trimmed text to the host
// with this object as the completion handle: the text stays until the host calls succeed(), and
// fail(message) keeps it and shows why, so a failed save loses nothing.
class ListQuickAddState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY stateChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

  public:
    using QObject::QObject;

    QString text() const { return m_text; }
    void setText(const QString& text);
    QString trimmed() const { return m_text.trimmed(); }
    bool canSubmit() const { return !m_pending && !trimmed().isEmpty(); }
    bool pending() const { return m_pending; }
    QString error() const { return m_error; }

    // Return or the send button: nothing for a blank text or while a save runs.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void succeed();
    Q_INVOKABLE void fail(const QString& message);

  Q_SIGNALS:
    void submitted(const QString& text);
    void textChanged();
    void stateChanged();

  private:
    QString m_text;
    bool m_pending = false;
    QString m_error;
};

} // namespace panewright

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// The text of a list's quick-add row and the save it starts. Submitting hands the trimmed text to
// the owner and waits: the text stays in the field until the owner reports the save done, and a
// failed save keeps it and shows why, so nothing typed is lost.
class QuickAddState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY textChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    // Why the last save failed; empty when it did not (or once the text changes).
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

  public:
    explicit QuickAddState(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // The text without white space and line breaks at either end.
    QString trimmed() const;
    bool canSubmit() const { return !m_pending && !trimmed().isEmpty(); }
    bool pending() const { return m_pending; }
    QString error() const { return m_error; }

    // Return or the send button: nothing for a blank text or while a save runs; otherwise emits
    // submitted with the trimmed text and waits for succeed() or fail().
    Q_INVOKABLE void submit();
    // The save went through: the field empties.
    Q_INVOKABLE void succeed();
    // The save failed: the text stays and the message shows.
    Q_INVOKABLE void fail(const QString& message);

  Q_SIGNALS:
    void submitted(const QString& text);
    void textChanged();
    void pendingChanged();
    void errorChanged();

  private:
    void setPending(bool pending);
    void setError(const QString& error);

    QString m_text;
    bool m_pending = false;
    QString m_error;
};

} // namespace tarvik::widgets

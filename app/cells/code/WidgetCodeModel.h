#pragma once
// A widget cell's code sheet: reading, editing, copying and saving the HTML the cell keeps in its
// fields. QML draws it (WidgetCodeViewerSheet.qml).
//
// `originalCode` is the text last handed to the server: a save sets it before its request, so
// "Done" or closing without further edits sends nothing, also after a failed save, and nothing is
// retried. Saves go through CodeSaves, one at a time per cell. A failure shows in the sheet's alert
// while the sheet is open; one that comes after the sheet closed goes to the log only.
#include "cells/code/WidgetCodeSource.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::cells {

class CodeSaves;

class WidgetCodeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CellSheets.makeCodeSheet")

    Q_PROPERTY(QString title READ title NOTIFY contextChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY editingChanged)
    Q_PROPERTY(bool didCopy READ didCopy NOTIFY didCopyChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorChanged)
    Q_PROPERTY(bool showsError READ showsError NOTIFY errorChanged)

  public:
    WidgetCodeModel(CodeSaves* saves, model::Clock* clock, QObject* parent = nullptr);
    ~WidgetCodeModel() override;

    // Opens the code of `asset` in `sceneId` under `fieldName` ("html").
    void open(WidgetCodeContext context);
    Q_INVOKABLE void setContext(const QString& sceneId, const QVariant& asset);

    QString title() const;
    QString code() const { return m_code; }
    void setCode(const QString& code);
    QString originalCode() const { return m_originalCode; }
    bool isEditing() const { return m_isEditing; }
    bool didCopy() const { return m_didCopy; }
    QString errorMessage() const { return m_error.value_or(QString()); }
    bool showsError() const { return m_error.has_value(); }

    // When the sheet comes on screen: an empty sheet asks for the editor's focus 0.15 s later.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void startEditing();
    Q_INVOKABLE void finishEditing();
    Q_INVOKABLE void copyCode();
    Q_INVOKABLE void save();
    Q_INVOKABLE void dismissError();
    // However the sheet closes: the editor loses focus and the text is saved.
    Q_INVOKABLE void close();

  Q_SIGNALS:
    void contextChanged();
    void codeChanged();
    void editingChanged();
    void didCopyChanged();
    void errorChanged();
    // The editor takes (true) or gives up (false) the keyboard focus.
    void editorFocusRequested(bool focus);

  private:
    QCoro::Task<void> later(std::chrono::milliseconds delay, std::function<void()> then);
    void setDidCopy(bool on);

    CodeSaves* m_saves;
    model::Clock* m_clock;
    std::optional<WidgetCodeContext> m_context;
    QString m_code;
    QString m_originalCode;
    // The text handed to the saves and not yet answered.
    bool m_isEditing = false;
    bool m_didCopy = false;
    bool m_closed = false;
    std::optional<QString> m_error;
};

} // namespace tarvik::cells

#pragma once

#include "settings/design/LogoSlot.h"

#include "kit/logo/LogoImage.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::settings::design {

class LogoSlotsModel;

// The logo editor sheet: background removal, trimming and the room around the drawing, rendered
// on a worker after every change; only the newest render's picture is kept, so the preview and
// the bytes "Use this" hands on always follow the controls. Square for the mark, tinted when
// making the dark logo from the light one.
class LogoEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the logo slots")
    Q_PROPERTY(QString slot READ slot CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString tileColor READ tileColor CONSTANT)
    Q_PROPERTY(bool isMark READ isMark CONSTANT)
    Q_PROPERTY(bool tinted READ tinted CONSTANT)
    Q_PROPERTY(bool removeBackground READ removeBackground WRITE setRemoveBackground NOTIFY editChanged)
    Q_PROPERTY(bool trim READ trim WRITE setTrim NOTIFY editChanged)
    Q_PROPERTY(double padding READ padding WRITE setPadding NOTIFY editChanged)
    // The rendered PNG as a data address for an Image; empty while there is none.
    Q_PROPERTY(QString resultSource READ resultSource NOTIFY resultChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

  public:
    LogoEditorModel(LogoSlotsModel& owner, LogoEditing editing, model::Clock* clock);

    QString slot() const { return m_editing.slot; }
    QString title() const;
    QString tileColor() const;
    bool isMark() const { return m_editing.slot == u"mark"; }
    bool tinted() const { return m_editing.tint.has_value(); }
    bool removeBackground() const { return m_edit.removeBackground; }
    bool trim() const { return m_edit.trim; }
    double padding() const { return m_edit.padding; }
    const kit::LogoImage::Edit& currentEdit() const { return m_edit; }
    const std::optional<QByteArray>& result() const { return m_result; }
    QString resultSource() const;
    bool hasResult() const { return m_result.has_value(); }
    bool saving() const { return m_saving; }
    // A render is still running.
    bool rendering() const { return m_rendersRunning > 0; }
    const LogoEditing& editing() const { return m_editing; }

    void setRemoveBackground(bool on);
    void setTrim(bool on);
    void setPadding(double padding);

    // "Use this": uploads the rendered picture; "Upload it as it is": the picked file.
    Q_INVOKABLE void use();
    Q_INVOKABLE void useOriginal();
    Q_INVOKABLE void cancel();

  Q_SIGNALS:
    void editChanged();
    void resultChanged();
    void savingChanged();
    // For tests: a render ended (kept or dropped).
    void renderEnded();

  private:
    void render();
    QCoro::Task<void> runRender(quint64 generation, QByteArray data, kit::LogoImage::Edit edit);
    QCoro::Task<void> runUpload(bool original);

    LogoSlotsModel& m_slots;
    LogoEditing m_editing;
    kit::LogoImage::Edit m_edit;
    std::optional<QByteArray> m_result;
    bool m_saving = false;
    quint64 m_renderGeneration = 0;
    int m_rendersRunning = 0;
};

} // namespace tarvik::settings::design

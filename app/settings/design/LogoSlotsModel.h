#pragma once

#include "settings/design/LogoEditorModel.h"
#include "settings/design/LogoSlot.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::settings::design {

class DesignPageModel;

// The logo row of "Name and logo": picking a file for a slot (SVG is uploaded as it is, other
// images open the editor), opening a stored logo in the editor, removing it, making the dark logo
// from a single-colour light one, and the upload that hands the stored address to the page.
class LogoSlotsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of a design page")
    // [{slot, title, tileColor, plusColor}] in order.
    Q_PROPERTY(QVariantList slotList READ slotsList CONSTANT)
    Q_PROPERTY(QString uploading READ uploading NOTIFY changed)
    Q_PROPERTY(bool darkFromLight READ darkFromLight NOTIFY changed)
    Q_PROPERTY(QString importSlot READ importSlot NOTIFY changed)
    Q_PROPERTY(tarvik::settings::design::LogoEditorModel* editor READ editor NOTIFY editorChanged)

  public:
    static constexpr const char* kCannotOpen =
        "That logo can't be opened here. Pick the file again to replace it.";

    explicit LogoSlotsModel(DesignPageModel& page);
    ~LogoSlotsModel() override;

    QVariantList slotsList() const;
    QString uploading() const { return m_uploading.value_or(QString()); }
    bool darkFromLight() const { return m_darkFromLight; }
    const QString& importSlot() const { return m_importSlot; }
    LogoEditorModel* editor() const { return m_editor; }

    // "Make from light" is offered on the dark slot.
    Q_INVOKABLE bool offersMake(const QString& slot) const;
    // A tile or "Replace": the file picker for the slot (`pickRequested`).
    Q_INVOKABLE void pick(const QString& slot);
    // A set tile: the stored logo in the editor.
    Q_INVOKABLE void edit(const QString& slot);
    Q_INVOKABLE void remove(const QString& slot);
    Q_INVOKABLE void makeFromLight();
    // The slot the next picked file fills (what a tile or "Replace" sets before the picker opens).
    void setImportSlot(const QString& slot);
    // The picker's file for the import slot.
    Q_INVOKABLE void importPicked(const QUrl& url);
    void importData(const QString& name, const QByteArray& data, const QString& type);
    Q_INVOKABLE void closeEditor();

    QCoro::Task<void> openInEditor(QString slot, std::optional<QString> tint, std::optional<QString> source);
    QCoro::Task<void> upload(QString slot, QString name, QByteArray bytes, QString type);

  Q_SIGNALS:
    void changed();
    void editorChanged();
    // The file picker should open for `importSlot`.
    void pickRequested();
    // For tests.
    void uploadEnded();
    void openEnded();
    void darkCheckEnded();

  private:
    void followLight();
    QCoro::Task<void> checkDark(quint64 generation, std::optional<QString> address);
    void openEditor(LogoEditing editing);

    DesignPageModel& m_page;
    QString m_importSlot = QStringLiteral("light");
    std::optional<QString> m_uploading;
    bool m_darkFromLight = false;
    std::optional<QString> m_lightAddress;
    bool m_lightKnown = false;
    quint64 m_darkGeneration = 0;
    LogoEditorModel* m_editor = nullptr;
};

} // namespace tarvik::settings::design

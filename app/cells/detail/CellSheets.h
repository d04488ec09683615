#pragma once

#include "cells/code/CodeSaves.h"
#include "cells/code/WidgetCodeModel.h"
#include "cells/detail/WidgetDetailSheetModel.h"
#include "cells/edit/WidgetEditSheetModel.h"
#include "cells/facts/CellFactsModel.h"
#include "cells/history/CellTimelineModel.h"
#include "cells/history/CommitDiffModel.h"
#include "cells/menu/NewLayerAlert.h"
#include "cells/menu/StableMenu.h"
#include "cells/note/NoteEditorModel.h"
#include "cells/share/CellShareModel.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::cells {

// Where the QML sheets get their view models: the composition root installs the services, and each
// sheet asks for a model of its own (owned by the sheet's item). Without installed services the
// models still work but send nothing to the server and read no clipboard.
class CellSheets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The address of the QML page that draws a note under its editor (an item with `asset`,
    // `sceneId`, a `message(var)` signal and `runScript`/`setMarkdown` functions); empty where the
    // program shows none, and the editor is then the native one alone.
    Q_PROPERTY(QUrl notePage READ notePage WRITE setNotePage NOTIFY notePageChanged)

  public:
    static CellSheets* create(QQmlEngine*, QJSEngine*);
    static CellSheets& instance();

    void install(std::optional<CellSheetServices> services);
    QUrl notePage() const { return m_notePage; }
    void setNotePage(const QUrl& page);

    Q_INVOKABLE tarvik::cells::WidgetDetailSheetModel* makeDetailSheet(QObject* owner);
    Q_INVOKABLE tarvik::cells::NoteEditorModel* makeNoteEditor(QObject* owner);
    Q_INVOKABLE tarvik::cells::WidgetEditSheetModel* makeEditSheet(QObject* owner);
    // What the widget edit sheet shows for the cell: "todoList", "note", "configuration" or "swap";
    // and the configuration fields its type declares, as the configuration editor takes them.
    Q_INVOKABLE QString widgetEditContent(const tarvik::widgets::WidgetAsset& asset) const;
    Q_INVOKABLE QString widgetConfigFields(const tarvik::widgets::WidgetAsset& asset) const;
    // A drop of files on a note tile: true when it is taken (see dropFileOnNote).
    Q_INVOKABLE bool dropFilesOnNote(const QList<QUrl>& urls, const tarvik::widgets::WidgetAsset& note,
                                     const QString& sceneId);
    // The note saves of the program (made with the installed services).
    NoteSaveQueue& noteSaves();
    Q_INVOKABLE tarvik::cells::NewLayerAlertModel* makeNewLayerAlert(QObject* owner);
    // The entries a cell menu runs by itself (links, share link, translation) for the cell the
    // menu was built for; false for the others, which go to the menu's presenter.
    Q_INVOKABLE bool runMenuEntry(tarvik::cells::StableMenu* menu, const QString& action,
                                  const QVariant& value);
    // The same for a menu drawn for `asset` (the editable cell's toolbar menu).
    Q_INVOKABLE bool runAssetMenuEntry(const tarvik::widgets::WidgetAsset& asset, const QString& action,
                                       const QVariant& value);
    // The cell sheets a cell's menu opens, each owned by `owner` (the sheet's item), for a cell (a
    // widgetAsset) of a scene. The history takes the cell's id and name, none for the whole scene.
    Q_INVOKABLE tarvik::cells::CellTimelineModel* makeTimelineSheet(QObject* owner, const QString& sceneId,
                                                                    const QString& assetId = {},
                                                                    const QString& assetName = {});
    Q_INVOKABLE tarvik::cells::CommitDiffModel* makeCommitDiff(QObject* owner);
    Q_INVOKABLE tarvik::cells::CellFactsModel* makeFactsSheet(QObject* owner, const QString& sceneId,
                                                              const QVariant& asset);
    Q_INVOKABLE tarvik::cells::CellShareModel* makeShareSheet(QObject* owner, const QString& sceneId,
                                                              const QVariant& asset);
    Q_INVOKABLE tarvik::cells::WidgetCodeModel* makeCodeSheet(QObject* owner, const QString& sceneId,
                                                              const QVariant& asset);
    // Whether a cell keeps widget code of its own ("Edit Code").
    Q_INVOKABLE bool hasWidgetCode(const QVariant& asset) const;

  Q_SIGNALS:
    // A toolbar action failed after its sheet had closed: the page shows it as a toast.
    void lateFailure(const QString& message);
    void notePageChanged();

  private:
    struct Key {};
    explicit CellSheets(Key);
    CellSheetServices services() const;
    std::optional<CellSheetServices> m_services;
    QUrl m_notePage;
    std::unique_ptr<NoteSaveQueue> m_noteSaves;
    // The code saves of the installed services, made on first use.
    std::unique_ptr<CodeSaves> m_codeSaves;
};

} // namespace tarvik::cells

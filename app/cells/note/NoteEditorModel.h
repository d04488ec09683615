#pragma once
// The note editor: the text being edited, the draft saved 1.2 s after the last edit and the version
// committed after 60 s of quiet or when the editor goes away (or the program is no longer the active
// one), the messages of a note page standing under it, and photos and files put into the text.
//
// Saves go through the program's NoteSaveQueue: one at a time per note, in order. A save that fails
// moves the editor's baselines back, so the next timer, "done" or close sends the text again, and
// `notSaved` tells the user meanwhile. A note whose last text did not reach the server opens with it.
#include "cells/note/NoteText.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <boost/json/object.hpp>

#include <chrono>
#include <optional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}
namespace tarvik::services {
class UploadService;
}

namespace tarvik::cells {

class NoteSaveQueue;

// The page's text and selection (UTF-16 code units) when it asked for a photo or a file.
struct NoteUploadInsertionContext {
    QString content;
    qint64 selectionStartUTF16 = 0;
    qint64 selectionEndUTF16 = 0;
    friend bool operator==(const NoteUploadInsertionContext&, const NoteUploadInsertionContext&) = default;
};

struct NoteEditorServices {
    NoteSaveQueue* saves = nullptr;
    services::UploadService* uploads = nullptr;
    api::APIService* api = nullptr; // the token of uploads
    model::Clock* clock = nullptr;
    QObject* taskOwner = nullptr; // uploads outlive the editor
};

class NoteEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CellSheets.makeNoteEditor")

    Q_PROPERTY(QString content READ content WRITE edit NOTIFY contentChanged)
    Q_PROPERTY(QString sceneId READ sceneId NOTIFY assetChanged)
    Q_PROPERTY(tarvik::widgets::WidgetAsset asset READ asset NOTIFY assetChanged)
    Q_PROPERTY(bool embedded READ embedded NOTIFY assetChanged)
    Q_PROPERTY(bool showsToolbarMenu READ showsToolbarMenu NOTIFY assetChanged)
    // A note page stands under the editor; without one the native editor shows at once.
    Q_PROPERTY(bool pageAvailable READ pageAvailable WRITE setPageAvailable NOTIFY stateChanged)
    Q_PROPERTY(bool isExperienceReady READ isExperienceReady NOTIFY stateChanged)
    Q_PROPERTY(bool showsNativeEditor READ showsNativeEditor NOTIFY stateChanged)
    Q_PROPERTY(bool isEditorFocused READ isEditorFocused WRITE setEditorFocused NOTIFY stateChanged)
    Q_PROPERTY(bool shouldFocusOnReady READ shouldFocusOnReady NOTIFY stateChanged)
    Q_PROPERTY(bool notSaved READ notSaved NOTIFY stateChanged)
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(
        bool showingPhotoPicker READ showingPhotoPicker WRITE setShowingPhotoPicker NOTIFY stateChanged)
    Q_PROPERTY(
        bool showingFileImporter READ showingFileImporter WRITE setShowingFileImporter NOTIFY stateChanged)
    // The script that puts the keyboard focus in the page.
    Q_PROPERTY(QString focusPageScript READ focusPageScript CONSTANT)

  public:
    static constexpr std::chrono::milliseconds draftDelay{1200};
    static constexpr std::chrono::milliseconds commitDelay{60000};
    static constexpr std::chrono::milliseconds fallbackDelay{2500};
    static constexpr std::chrono::milliseconds focusDelay{280};
    static const QString placeholder; // "_Uploading…_"
    static const QString focusScript;
    static const QString blurScript;

    NoteEditorModel(NoteEditorServices services, QObject* parent = nullptr);
    ~NoteEditorModel() override;

    // The note to edit. The first call sets the text (the kept draft when a save of it failed); a
    // later one with a newer copy changes only the cell the saves name.
    Q_INVOKABLE void open(const tarvik::widgets::WidgetAsset& asset, const QString& sceneId, bool autoFocus,
                          bool embedded, bool hasCallbacks);
    void open(const model::Asset& asset, const QString& sceneId, bool autoFocus, bool embedded,
              bool hasCallbacks);

    QString content() const { return m_content; }
    // The edit rule: a new text restarts the draft and commit timers.
    void edit(const QString& text);
    QString sceneId() const { return m_sceneId; }
    widgets::WidgetAsset asset() const { return m_widgetAsset; }
    bool embedded() const { return m_embedded; }
    bool showsToolbarMenu() const;
    bool pageAvailable() const { return m_pageAvailable; }
    void setPageAvailable(bool available);
    bool isExperienceReady() const { return m_ready; }
    bool showsNativeEditor() const { return m_showingFallback && !m_ready; }
    bool isEditorFocused() const { return m_focused; }
    void setEditorFocused(bool focused);
    bool shouldFocusOnReady() const { return m_shouldFocus; }
    bool notSaved() const { return m_notSaved; }
    bool isUploading() const { return m_uploads > 0; }
    QString errorMessage() const { return m_error.value_or(QString()); }
    QString focusPageScript() const { return focusScript; }
    bool showingPhotoPicker() const { return m_photoPicker; }
    void setShowingPhotoPicker(bool showing);
    bool showingFileImporter() const { return m_fileImporter; }
    void setShowingFileImporter(bool showing);

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void setApplicationActive(bool active);
    // The native editor came on screen: true when it takes the one automatic focus.
    Q_INVOKABLE bool takeAutomaticFocus();
    Q_INVOKABLE void handleExperienceMessage(const QVariantMap& message);
    void handleMessage(const boost::json::object& message);
    // The file importer's choice, and the photo picker's (a picture file here).
    Q_INVOKABLE void uploadFile(const QUrl& file);
    Q_INVOKABLE void importFailed(const QString& description);
    Q_INVOKABLE void dismissError();

    void save(bool commit);
    void flushAndCommit();
    // Where the next upload goes, as the page reported it.
    std::optional<NoteUploadInsertionContext> pendingUploadInsertion() const { return m_pendingInsertion; }

    // Parts of the upload, for the tests.
    Q_INVOKABLE void insertUploadPlaceholder();
    void resolveUploadPlaceholder(const QString& markdown);
    void failUpload(const QString& description);

  Q_SIGNALS:
    void contentChanged();
    void assetChanged();
    void stateChanged();
    // A script for the page under the editor (none runs without one).
    void pageScript(const QString& script);
    // The page's text is to become `markdown`.
    void pageMarkdown(const QString& markdown);
    // A committed save went through (the edit sheet's onSaved).
    void committed();

  private:
    enum class Timer { draft, commit, fallback, focus };
    void schedule(Timer timer);
    void cancel(Timer timer);
    void fire(Timer timer);
    void setContent(const QString& text);
    void recordSelection(const boost::json::object& message);
    void pushMarkdown();
    void onSaved(const QString& assetId, const QString& text, bool commit);
    void onFailed(const QString& assetId, const QString& text, bool commit);
    void notify();

    NoteEditorServices m_services;
    model::Asset m_asset;
    widgets::WidgetAsset m_widgetAsset;
    QString m_sceneId;
    bool m_opened = false;
    bool m_embedded = false;
    bool m_hasCallbacks = false;
    QString m_content;
    QString m_originalContent;  // text of the last save asked for
    QString m_committedContent; // text of the last commit asked for
    QString m_savedContent;     // the last text the server took
    QString m_savedCommitted;   // the last committed text the server took
    bool m_pageAvailable = false;
    bool m_ready = false;
    bool m_showingFallback = false;
    bool m_focused = false;
    bool m_shouldFocus = false;
    bool m_notSaved = false;
    int m_uploads = 0;
    std::optional<QString> m_error;
    bool m_photoPicker = false;
    bool m_fileImporter = false;
    std::optional<NoteUploadInsertionContext> m_pendingInsertion;
    std::optional<QString> m_activePlaceholderBlock;
    quint64 m_generation[4] = {0, 0, 0, 0};
    bool m_armed[4] = {false, false, false, false};
};

} // namespace tarvik::cells

#pragma once

#include "jobs/chat/ChatBridge.h"
#include "jobs/chat/CredentialRequestModel.h"
#include "model/conversation/ImageGalleryPayload.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::model {
class Clock;
}

namespace tarvik::jobs {

class ChatWebViewCache;

// One job's conversation on screen: the chat page behind a short delay (none when a recent page of
// the job waits in the cache), the scroll-to-bottom button, the load-error overlay and its retry,
// credential requests (from the page's links and its action) with the refresh that follows a save,
// and the images the page opens. The host sets the inputs and follows the signals. Main thread.
class JobConversationModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ChatPages.makeConversation")
    Q_PROPERTY(
        QString conversationId READ conversationId WRITE setConversationId NOTIFY conversationIdChanged)
    Q_PROPERTY(QString sceneId READ sceneId WRITE setSceneId NOTIFY sceneIdChanged)
    Q_PROPERTY(int refreshTrigger READ refreshTrigger WRITE setRefreshTrigger NOTIFY refreshTriggerChanged)
    // The application's appearance, which the page's colours follow.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(bool mounted READ mounted NOTIFY mountedChanged)
    Q_PROPERTY(bool nearBottom READ nearBottom NOTIFY nearBottomChanged)
    Q_PROPERTY(bool hasLoadError READ hasLoadError NOTIFY loadErrorChanged)
    Q_PROPERTY(QString credentialToken READ credentialToken NOTIFY credentialTokenChanged)
    // The open credential sheet's model; null while no sheet shows (or without an API client).
    Q_PROPERTY(tarvik::jobs::CredentialRequestModel* credentialRequest READ credentialRequest NOTIFY
                   credentialTokenChanged)
    Q_PROPERTY(QStringList imageUrls READ imageUrls NOTIFY imagesChanged)
    Q_PROPERTY(int imageStartIndex READ imageStartIndex NOTIFY imagesChanged)
    Q_PROPERTY(bool showingImages READ showingImages NOTIFY imagesChanged)
    Q_PROPERTY(tarvik::jobs::ChatBridge* bridge READ bridge NOTIFY bridgeChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool streaming READ streaming NOTIFY streamingChanged)

  public:
    static constexpr std::chrono::milliseconds mountDelay{150};

    JobConversationModel(ChatBridgeContext context, ChatWebViewCache& cache, model::Clock& clock,
                         QObject* parent = nullptr);
    ~JobConversationModel() override;

    QString conversationId() const { return m_inputs.conversationId; }
    void setConversationId(const QString& id);
    QString sceneId() const { return m_sceneId; }
    void setSceneId(const QString& id);
    int refreshTrigger() const { return m_inputs.refreshTrigger; }
    void setRefreshTrigger(int trigger);
    bool dark() const { return m_inputs.dark; }
    void setDark(bool dark);
    void setPendingMessage(const std::optional<model::WebViewMessage>& message);
    void setInitialAsk(const std::optional<QString>& ask);
    void setPendingMessageSceneId(const std::optional<QString>& sceneId);
    // The host's signals; a present refresh signal after the first showing replaces the view's own.
    void setRefreshSignal(const std::optional<WebViewRefreshSignal>& signal);
    void setStopSignal(const std::optional<WebViewStopSignal>& signal);
    void setScrollSignal(const std::optional<WebViewScrollSignal>& signal);
    const std::optional<ChatLoadError>& loadError() const { return m_loadError; }
    const std::optional<WebViewRefreshSignal>& effectiveRefreshSignal() const;

    bool mounted() const { return m_mounted; }
    bool nearBottom() const { return m_nearBottom; }
    bool hasLoadError() const { return m_loadError.has_value(); }
    QString credentialToken() const { return m_credentialToken.value_or(QString()); }
    CredentialRequestModel* credentialRequest() const { return m_credentialRequest; }
    QStringList imageUrls() const { return m_images ? m_images->urls : QStringList(); }
    int imageStartIndex() const { return m_images ? m_images->startIndex : 0; }
    bool showingImages() const { return m_images.has_value(); }
    ChatBridge* bridge() const { return m_bridge; }
    bool ready() const { return m_ready; }
    bool streaming() const { return m_streaming; }

    // Follows a job page (a JobPageModel): its first message or follow-up, its initial ask and its
    // refresh, stop and scroll requests reach the chat page as they change.
    Q_INVOKABLE void followPage(QObject* page);
    // Starts the delay before the page is made (at once when the cache holds the job's page).
    Q_INVOKABLE void appear();
    // Puts the chat page's web view into `host` (filling it): the job's page from the cache when it
    // waits there, else a new one that the cache makes with `profile` and that starts loading. The
    // view belongs to the cache, with its handlers, so it outlives `host`; null when none was made.
    Q_INVOKABLE QQuickItem* mountView(QQuickItem* host, QObject* profile);
    // The two halves of `mountView`: the cached web view of the job (returned), else null, and the
    // caller makes one and hands it to `adoptView`.
    QObject* takeCachedView();
    void adoptView(QObject* view);
    // The view leaves the screen: the page goes to the cache (or away).
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void scrollToBottom();
    Q_INVOKABLE void credentialsSaved(const QString& token);
    Q_INVOKABLE void closeCredentials();
    Q_INVOKABLE void closeImages();
    // The image at `address` as the server sent it: on the clipboard, or saved where the person
    // chooses in a save panel shown in `near`'s window, its file name suggested.
    Q_INVOKABLE void copyImage(const QString& address);
    Q_INVOKABLE void saveImage(const QString& address, QObject* near);

  Q_SIGNALS:
    void conversationIdChanged();
    void sceneIdChanged();
    void refreshTriggerChanged();
    void darkChanged();
    void mountedChanged();
    void nearBottomChanged();
    void loadErrorChanged();
    void credentialTokenChanged();
    void imagesChanged();
    void bridgeChanged();
    void readyChanged();
    void streamingChanged();
    // The host's callbacks.
    void pageReady();
    void copied(const QString& text);
    void imageTapped();
    void assetPreviewRequested(const QVariant& asset);
    void linkTapped(const QUrl& url);
    void retryRequested();
    void titleReported(const QString& title);
    void tokenUsageReported(qint64 inputTokens, qint64 outputTokens, qint64 totalTokens,
                            double estimatedCost);
    void streamingReported(bool streaming);
    void startJobWithSummaryRequested(const QString& summary, const QString& jobId);
    void jobCreated(const QString& jobId);
    void loadFailed(const QString& description);
    void scrollToBottomRequested();

  private:
    ChatCallbacks callbacks();
    void apply();
    void handleLinkTap(const QUrl& url);
    void setLoadError(std::optional<ChatLoadError> error);
    void openCredentials(const QString& token);
    void releaseCredentialRequest();
    QCoro::Task<void> mountAfterDelay();

    ChatBridgeContext m_context;
    ChatWebViewCache& m_cache;
    model::Clock& m_clock;
    QPointer<ChatBridge> m_bridge;
    QPointer<QObject> m_view;
    ChatPageInputs m_inputs;
    QString m_sceneId;
    std::optional<WebViewRefreshSignal> m_hostRefreshSignal;
    std::optional<WebViewRefreshSignal> m_localRefreshSignal;
    bool m_appeared = false;
    bool m_mounted = false;
    bool m_made = false;
    bool m_nearBottom = true;
    bool m_ready = false;
    bool m_streaming = false;
    std::optional<ChatLoadError> m_loadError;
    std::optional<QString> m_credentialToken;
    QPointer<CredentialRequestModel> m_credentialRequest;
    std::optional<model::ImageGalleryPayload> m_images;
};

} // namespace tarvik::jobs

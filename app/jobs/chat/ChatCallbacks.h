#pragma once

#include "model/assets/Asset.h"
#include "model/conversation/Conversation.h"
#include "model/conversation/ImageGalleryPayload.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarvik::jobs {

// A load failure of the chat page as the host sees it: the server's HTTP status (domain
// "ChatWebView") or the web view's own error.
struct ChatLoadError {
    QString domain;
    int code = 0;
    QString description;
    friend bool operator==(const ChatLoadError&, const ChatLoadError&) = default;
};

// How the chat page's actions reach its host. Every slot may be empty; an empty one is skipped.
struct ChatCallbacks {
    std::function<void()> onReady;
    std::function<void(const QString&)> onCopy;
    std::function<void(const model::ImageGalleryPayload&)> onImageTap;
    std::function<void(const model::Asset&)> onOpenAssetPreview;
    std::function<void(const QUrl&)> onLinkTap;
    std::function<void()> onRetry;
    std::function<void(const QString&)> onTitleChange;
    std::function<void(const model::TokenUsage&)> onTokenUsageChange;
    std::function<void(bool)> onStreamingChange;
    std::function<void(const QString& summary, const std::optional<QString>& jobId)> onStartJobWithSummary;
    std::function<void(bool)> onScrollPositionChange;
    std::function<void(const QString&)> onJobCreated;
    std::function<void(const ChatLoadError&)> onLoadError;
    std::function<void(const QString&)> onFillCredentials;
};

} // namespace tarvik::jobs

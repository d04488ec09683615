#pragma once

#include "model/core/DescribedError.h"
#include "model/core/Log.h"

#include <QString>

#include <exception>
#include <optional>

namespace tarvik::jobs::composer {

// How the composer and its parts write their trouble to the log: under the composer's source, with
// the error's own description where it has one.
inline constexpr auto composerLogSource = "JobComposerView";

inline QString describeFailure(const std::exception& e) {
    if (const auto* described = dynamic_cast<const model::DescribedError*>(&e))
        return described->errorDescription();
    return QString::fromUtf8(e.what());
}

inline void logComposerError(const QString& message) {
    model::logError(message, std::nullopt, QString::fromLatin1(composerLogSource));
}

} // namespace tarvik::jobs::composer

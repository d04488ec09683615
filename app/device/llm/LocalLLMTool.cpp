/*
 * Runs one prompt on the local model and turns the outcome into a tool result. Cheap refusals come
 * first: a download under way, a missing prompt, a model the person has not allowed. Then the
 * request is built, the manager supplies the loaded model, and the runtime streams text chunks
 * into one buffer until the character bound is reached. What loading or generating throws is
 * caught and described in a failure result.
 */
#include "LocalLLMTool.h"

#include "LocalModelManager.h"
#include "MLXModelInfo.h"
#include "ModelRuntime.h"

#include <QImage>
#include <QTextBoundaryFinder>

#include <cmath>

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

namespace {

// Counted in grapheme clusters, not model tokens; used when "max_tokens" is absent or not an
// integer.
constexpr long long kDefaultMaxCharacters = 1024;

std::optional<QString> textAt(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto& s = value->get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// An integer, or absent for anything else (a text, a number with a fractional part).
std::optional<long long> integerAt(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    // Values above the signed range are clamped to its maximum, so they act as a very large bound
    // and do not wrap to a negative one.
    if (value->is_uint64())
        return static_cast<long long>(std::min<std::uint64_t>(value->get_uint64(), LLONG_MAX));
    if (value->is_double()) {
        const double d = value->get_double();
        // 512.0 counts as 512, while 512.5 is absent. The limit of 9e18 lies just under 2^63, so
        // the cast cannot overflow.
        if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) < 9e18)
            return static_cast<long long>(d);
    }
    return std::nullopt;
}

// Strict standard base64: only the alphabet and its padding, no white space.
std::optional<QByteArray> strictBase64(const QString& text) {
    // Padding is mandatory: "QUI=" has four characters and passes, "QUI" is refused.
    if (text.isEmpty() || text.size() % 4 != 0)
        return std::nullopt;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                        u == '+' || u == '/' || u == '=';
        if (!ok)
            return std::nullopt;
    }
    // The loop above accepts "=" anywhere; the abort option makes Qt refuse it where padding may
    // not stand.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

// The finder starts at 0, so each boundary it reaches closes one cluster, and -1 marks the end. An
// "e" followed by a combining accent counts as 1; an empty text gives 0.
qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QCoro::Task<LocalToolResult> localLLMGenerate(LocalModelManager& manager, ModelRuntime& runtime,
                                              JSONObject input,
                                              std::function<QCoro::Task<bool>(QString modelId)> allowModel) {
    const ModelDownloadState& state = manager.downloadState();
    if (state.kind == ModelDownloadState::Kind::downloading) {
        // Cut off, not rounded: 0.999 shows as 99, so 100 does not appear before the progress gets
        // there.
        const long long percent = static_cast<long long>(std::trunc(state.progress * 100));
        co_return LocalToolResult::failure(u"Model is still downloading ("_s + QString::number(percent) +
                                           u"%). Please try again shortly."_s);
    }
    const QString prompt = textAt(input, "prompt").value_or(QString());
    const QString system = textAt(input, "system").value_or(QString());
    const std::optional<QString> modelId = textAt(input, "model");
    const long long maxCharacters = integerAt(input, "max_tokens").value_or(kDefaultMaxCharacters);
    if (prompt.isEmpty())
        co_return LocalToolResult::failure(u"Missing required field: prompt"_s);
    // A model the program does not offer is fetched from wherever its name points: only once the
    // person has allowed that one.
    if (modelId && isHubRepositoryId(*modelId) && !MLXModelInfo::find(*modelId) &&
        manager.loadedModelId() != modelId) {
        // Starts as a refusal, so a caller that passes no `allowModel` gets no download of an
        // unlisted model.
        bool allowed = false;
        if (allowModel)
            allowed = co_await allowModel(*modelId);
        if (!allowed)
            co_return LocalToolResult::failure(
                u"Local LLM failed: the person did not allow downloading the model "_s + *modelId,
                u"permission"_s);
    }

    GenerationRequest request;
    if (const auto image = textAt(input, "image_base64")) {
        // An image that is not strict base64, or that Qt cannot decode, is dropped and the prompt
        // runs without it.
        if (auto bytes = strictBase64(*image); bytes && !QImage::fromData(*bytes).isNull())
            request.image = std::move(*bytes);
    }
    if (!system.isEmpty())
        request.messages.push_back({u"system"_s, system});
    request.messages.push_back({u"user"_s, prompt});

    QString output;
    std::exception_ptr failure;
    try {
        // Without a "model" the manager picks its default one.
        std::shared_ptr<LoadedModel> model = co_await manager.ensureLoaded(modelId);
        // Each chunk is kept whole; the one that reaches the bound ends the generation.
        // Counted as it grows: only the last cluster can join with what follows, so the count
        // starts again from its beginning each time.
        qsizetype settledEnd = 0;   // where the last cluster begins
        qsizetype settledCount = 0; // clusters before it
        // The references point to locals of this coroutine. They stay valid because the generation
        // is awaited before those locals go away.
        ModelRuntime::Chunk onChunk = [&output, &settledEnd, &settledCount,
                                       maxCharacters](const QString& chunk) {
            output += chunk;
            // With chunks "ab" and "c", the first pass counts 2 and settles "a", so settledEnd and
            // settledCount are both 1. The second pass looks only at "bc", finds 2 clusters and
            // gives a total of 3. Had the second chunk been a combining accent, the tail would be
            // one cluster and the total would stay 2.
            const QString tail = output.mid(settledEnd);
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, tail);
            qsizetype clusters = 0;
            qsizetype lastStart = 0;
            for (qsizetype at = finder.toNextBoundary(), previous = 0; at != -1;
                 at = finder.toNextBoundary()) {
                ++clusters;
                lastStart = previous;
                previous = at;
            }
            const qsizetype total = settledCount + clusters;
            // While the output is still empty there is no last cluster to set apart, and
            // settledCount would otherwise become -1.
            if (clusters > 0) {
                settledEnd += lastStart;
                settledCount = total - 1;
            }
            // False asks the runtime to stop: with a bound of 5, a total of 4 goes on and 5 ends
            // it. A bound of 0 or less ends it at the first chunk, which is still kept.
            return total < maxCharacters;
        };
        co_await runtime.generate(std::move(model), std::move(request), std::move(onChunk));
    } catch (...) {
        failure = std::current_exception();
    }
    // Text that arrived before the failure is discarded; the answer carries only the error.
    if (failure)
        co_return LocalToolResult::failure(u"Local LLM failed: "_s + describeModelFailure(failure));
    boost::json::object result;
    result["text"] = output.toStdString();
    co_return LocalToolResult::success(jsonText(result));
}

} // namespace tarvik::device

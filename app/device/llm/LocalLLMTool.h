#pragma once

#include "device/tools/LocalToolResult.h"
#include "device/tools/ToolRecords.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace tarvik::device {

class LocalModelManager;
class ModelRuntime;

// The built-in tool "local_llm_generate": runs a prompt (and an optional system prompt) on the
// on-device model and answers {"text": …}, at most about "max_tokens" characters (user-perceived
// characters; the chunk that reaches the bound is kept whole and the generation is stopped in the
// runtime). A "model" outside the offered ones (MLXModelInfo::catalog) is loaded, and so downloaded,
// only once `allowModel` said yes for it (none: never). Never throws: every outcome is a result.
// Prompts and answers are not logged.
QCoro::Task<LocalToolResult>
localLLMGenerate(LocalModelManager& manager, ModelRuntime& runtime, JSONObject input,
                 std::function<QCoro::Task<bool>(QString modelId)> allowModel = {});

// The number of user-perceived characters (grapheme clusters) of a text.
qsizetype graphemeCount(const QString& text);

} // namespace tarvik::device

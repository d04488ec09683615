#include "MLXModelInfo.h"

#include <QRegularExpression>

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

const std::vector<MLXModelInfo>& MLXModelInfo::catalog() {
    static const std::vector<MLXModelInfo> models{
        {u"mlx-community/Qwen3.5-0.8B-MLX-4bit"_s, u"Qwen3.5 0.8B"_s, u"~625 MB"_s,
         u"Fastest — classification, extraction, short tasks"_s, false},
        {u"mlx-community/Qwen3.5-2B-6bit"_s, u"Qwen3.5 2B"_s, u"~2.2 GB"_s,
         u"Balanced — multimodal, understands images"_s, true},
        {u"mlx-community/Qwen3.5-4B-MLX-4bit"_s, u"Qwen3.5 4B"_s, u"~3.0 GB"_s,
         u"Strong — multimodal, best for iPhone"_s, true},
        {u"mlx-community/Qwen3.5-9B-MLX-4bit"_s, u"Qwen3.5 9B"_s, u"~5.9 GB"_s,
         u"Best quality — multimodal, Mac only"_s, true},
    };
    return models;
}

const MLXModelInfo* MLXModelInfo::find(const QString& id) {
    for (const MLXModelInfo& m : catalog())
        if (m.id == id)
            return &m;
    return nullptr;
}

bool isHubRepositoryId(const QString& text) {
    static const QRegularExpression form(u"^[A-Za-z0-9][A-Za-z0-9._-]*/[A-Za-z0-9][A-Za-z0-9._-]*$"_s);
    return form.match(text).hasMatch() && !text.contains(u".."_s);
}

std::optional<QString> ggufSourceFor(const QString& modelId) {
    if (!isHubRepositoryId(modelId))
        return std::nullopt;
    // The same models as GGUF builds, as the runtime's own list of recommended models names them
    // (4-bit, Q4_K_M). That list has no 2B build; the same family's 2B GGUF repository at 6 bits
    // (Q6_K, as the catalogue's 6-bit build) stands in.
    struct Entry {
        const char16_t* id;
        const char16_t* source;
    };
    static constexpr Entry table[] = {
        {u"mlx-community/Qwen3.5-0.8B-MLX-4bit", u"hf:unsloth/Qwen3.5-0.8B-GGUF:Q4_K_M"},
        {u"mlx-community/Qwen3.5-2B-6bit", u"hf:unsloth/Qwen3.5-2B-GGUF:Q6_K"},
        {u"mlx-community/Qwen3.5-4B-MLX-4bit", u"hf:unsloth/Qwen3.5-4B-GGUF:Q4_K_M"},
        {u"mlx-community/Qwen3.5-9B-MLX-4bit", u"hf:unsloth/Qwen3.5-9B-GGUF:Q4_K_M"},
    };
    for (const Entry& e : table)
        if (modelId == QStringView(e.id))
            return QString::fromUtf16(e.source);
    return u"hf:"_s + modelId;
}

} // namespace tarvik::device

#pragma once

#include "ModelRuntime.h"

#include <functional>
#include <memory>

namespace tarvik::device {

// A runtime made on its first use, so that building the services starts nothing and writes nothing.
class LazyModelRuntime final : public ModelRuntime {
  public:
    using Make = std::function<std::unique_ptr<ModelRuntime>()>;
    explicit LazyModelRuntime(Make make)
        : m_make(std::move(make)) {}

    QCoro::Task<std::shared_ptr<LoadedModel>> load(QString modelId, Progress progress) override {
        return runtime().load(std::move(modelId), std::move(progress));
    }
    QCoro::Task<void> generate(std::shared_ptr<LoadedModel> model, GenerationRequest request,
                               Chunk chunk) override {
        return runtime().generate(std::move(model), std::move(request), std::move(chunk));
    }

  private:
    ModelRuntime& runtime() {
        if (!m_runtime)
            m_runtime = m_make();
        return *m_runtime;
    }
    Make m_make;
    std::unique_ptr<ModelRuntime> m_runtime;
};

} // namespace tarvik::device

#include "device/media/AudioModule.h"

#include "device/ProgramModule.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

#ifdef TARVIK_BUILD_TREE_AUDIO_MODULE
const QString buildTreeModule = QStringLiteral(TARVIK_BUILD_TREE_AUDIO_MODULE);
#else
const QString buildTreeModule;
#endif

// The module's one entry: a new capture, owned by the caller.
using MakeCapture = AudioCapture* (*)();

// Loaded once for the process; a failed load is tried again on the next call.
MakeCapture moduleEntry() {
    static ProgramModule module(TARVIK_INSTALLED_AUDIO_MODULE, buildTreeModule, "tarvik_make_audio_capture",
                                "The microphone module");
    return reinterpret_cast<MakeCapture>(module.entry());
}

class LoadedAudioCapture final : public AudioCapture {
  public:
    QCoro::Task<void> start(QString path) override {
        if (!m_capture) {
            if (MakeCapture make = moduleEntry())
                m_capture.reset(make());
        }
        if (!m_capture)
            throw AudioCaptureError(u"The microphone could not be opened"_s);
        co_await m_capture->start(std::move(path));
    }
    QCoro::Task<bool> stop() override {
        if (!m_capture)
            co_return false;
        co_return co_await m_capture->stop();
    }
    void cancel() override {
        if (m_capture)
            m_capture->cancel();
    }

  private:
    // Made at the first start: until then there is nothing to stop or cancel.
    std::unique_ptr<AudioCapture> m_capture;
};

} // namespace

std::unique_ptr<AudioCapture> makeSystemAudioCapture() {
    return std::make_unique<LoadedAudioCapture>();
}

bool audioModuleLoads() {
    return moduleEntry() != nullptr;
}

} // namespace tarvik::device

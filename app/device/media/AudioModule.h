#pragma once

#include "device/media/AudioCapture.h"

#include <memory>

namespace tarvik::device {

// The microphone through Qt Multimedia (QtAudioCapture), built as a module of its own and loaded
// when a recording first starts: Qt Multimedia and the sound server's libraries (a dozen of them)
// are then not loaded at the program's start. A module that cannot be loaded makes the start of a
// recording throw AudioCaptureError, as a missing microphone does.
std::unique_ptr<AudioCapture> makeSystemAudioCapture();

// Whether the module loads (it is then loaded for the rest of the process).
bool audioModuleLoads();

} // namespace tarvik::device

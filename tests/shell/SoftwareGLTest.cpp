// Which GL drivers draw on the processor, from the renderer text they report: on those the
// program's windows draw with Qt's software renderer, which repaints only what changed.
#include "shell/entry/SoftwareGL.h"

#include <gtest/gtest.h>

namespace {

TEST(SoftwareGL, TellsProcessorDriversFromGraphicsCards) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true}, // GL over a Vulkan driver on the processor
        // Cards whose drivers are built with LLVM, and virtual machines' drivers backed by a card.
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"SVGA3D; build: RELEASE;  LLVM;", false},
        {"virgl (NVIDIA GeForce RTX 3060/PCIe/SSE2)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvik::shell::isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

} // namespace

// One frame of 2,000 sprites in mixed blend and colour modes through the whole renderer, on an
// offscreen OpenGL context (Mesa on the CPU). Reported per frame: milliseconds (the benchmark's
// time), texture and stream switches. A second run draws the same sprites sorted by texture: the
// ratio of the two times shows what atlas order saves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "gfx/graphics_device.h"
#include "gfx/mesh.h"
#include "gfx/renderer.h"
#include "gfx/texture_bank.h"
#include "platform/window.h"

namespace z3 {
namespace {

struct Sprite {
    std::string sheet;
    std::int32_t frame;
    RenderAttributes attributes;
};

std::unique_ptr<Window> g_window;

bool SetUpDevice() {
    if (g_gfx.backend) return true;
    if (!InitVideo(VideoDriver::Offscreen)) return false;
    g_window = Window::Create({"render bench", 640, 480, 0, false});
    bool cancelled = false;
    DisplaySettings stored;
    if (!g_window || !ChooseDisplayMode(stored, 640, 480, false, false, cancelled)) return false;
    if (!CreateGraphicsDevice(*g_window)) return false;
    // Eight sheets of 16 frames of 32 x 32, each with its grey copy.
    for (int s = 0; s < 8; ++s) {
        ImageList frames;
        for (int f = 0; f < 16; ++f) {
            Image image = *MakeImage32(32, 32);
            for (std::uint32_t y = 0; y < 32; ++y) {
                for (std::uint32_t x = 0; x < 32; ++x) {
                    image.SetPixel32(x, y, (x + y) % 7 == 0 ? 0 : 0xFF000000u | static_cast<std::uint32_t>(s * 30 << 16 | f * 15 << 8 | x * 8));
                }
            }
            frames.push_back(std::move(image));
        }
        const std::string name = "SHEET" + std::to_string(s);
        TextureEntry* entry = BuildAtlas(name, frames, false, false);
        if (!entry || !MakeGreyTexture(*entry) || !CreateSpriteMesh(name, name, {.centred = true})) return false;
    }
    return true;
}

std::vector<Sprite> MakeSprites(bool sortedByTexture) {
    std::mt19937 random(2024);
    std::vector<Sprite> sprites(2000);
    for (Sprite& s : sprites) {
        s.sheet = "SHEET" + std::to_string(random() % 8);
        s.frame = static_cast<std::int32_t>(random() % 16);
        RenderAttributes& a = s.attributes;
        a.x = static_cast<float>(random() % 640);
        a.y = static_cast<float>(random() % 480);
        a.screenSpace = random() % 4 != 0;
        a.z = 1.0f;
        a.rotZ = static_cast<float>(random() % 4 == 0 ? random() % 360 : 0);
        a.blendMode = static_cast<std::int32_t>(1 + random() % 3);
        a.colourMode = static_cast<std::int32_t>(random() % 9);
        a.colour = 0x80FFFFFFu & static_cast<std::uint32_t>(random());
        a.opacity = static_cast<float>(random() % 2 ? 100 : 60);
        a.brightness = static_cast<float>(random() % 5 == 0 ? 50 : 0);
        a.alwaysBlend = random() % 2 == 0;
    }
    if (sortedByTexture) {
        std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& l, const Sprite& r) { return l.sheet < r.sheet; });
    }
    return sprites;
}

void RenderSprites(benchmark::State& state, bool sorted) {
    if (!SetUpDevice()) {
        state.SkipWithError("no OpenGL 3.3 context on the offscreen driver");
        return;
    }
    const std::vector<Sprite> sprites = MakeSprites(sorted);
    std::uint64_t textureSwitches = 0, streamSwitches = 0, frames = 0;
    for (auto _ : state) {
        RenderFrame([&] {
            for (const Sprite& s : sprites) {
                g_renderAttributes = s.attributes;
                DrawMesh(*g_meshBank.Find(s.sheet), FindTexture(s.sheet), s.frame);
            }
            textureSwitches += g_rendererCaches.textureSwitches;
            streamSwitches += g_rendererCaches.streamSwitches;
        });
        // Waits for the frame to be finished, as the swap of a real frame does.
        benchmark::DoNotOptimize(CaptureScreen(false));
        ++frames;
    }
    state.counters["textureSwitches/frame"] = frames ? static_cast<double>(textureSwitches) / frames : 0;
    state.counters["streamSwitches/frame"] = frames ? static_cast<double>(streamSwitches) / frames : 0;
    state.counters["sprites"] = static_cast<double>(sprites.size());
}

void BM_Render2000SpritesMixed(benchmark::State& state) { RenderSprites(state, false); }
void BM_Render2000SpritesByTexture(benchmark::State& state) { RenderSprites(state, true); }

BENCHMARK(BM_Render2000SpritesMixed)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Render2000SpritesByTexture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace z3

BENCHMARK_MAIN();

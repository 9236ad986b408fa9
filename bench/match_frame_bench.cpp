// The busiest match frame the game can reach, updated and drawn at 640 x 480 on the offscreen
// OpenGL context (Mesa on the CPU): both boards nearly full and played by the computer in an arena
// whose bursts throw 12 particles, a bomb blast and every cleared block exploding and bursting,
// transform flashes; on one board a line burn, the blind covers and the bonus selector, on the
// other a mixing vortex, the freeze bar and the chooser. The blasts are staged again every
// kFramesPerStaging frames, and the bursts are put back before each frame whenever some have
// faded, so that every measured frame is as busy as the busiest. Each frame runs the match
// update, the scene's layers and the drawing, then waits for the picture as a real frame's swap
// does. Reported per frame: milliseconds and their share of the 16.7-ms budget of 60 frames a
// second, the sprites and particles drawn, and the draw calls and texture switches they took.
// Variants: the same frame without keeping the static layers (what keeping them saves), without
// batching (what batching saves), and a quiet frame (the same boards, nothing bursting: what the
// static layers and the boards cost on their own).
// On a busy machine the wall time counts other processes too: "cpu ms/frame" is the CPU time the
// whole process (Mesa's drawing threads with it) spent on a frame, the frame's own cost. Run it
// with LP_NUM_THREADS=1 for the cost on one Mesa thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/frame_clock.h"
#include "core/random_generator.h"
#include "data/game_tables.h"
#include "gfx/cached_layer.h"
#include "gfx/camera.h"
#include "gfx/filter_table.h"
#include "gfx/graphics_device.h"
#include "gfx/renderer.h"
#include "gfx/screen_layers.h"
#include "gfx/texture_bank.h"
#include "image/bmp_writer.h"
#include "input/input_system.h"
#include "match/bonus/bonus_system.h"
#include "match/computer/cpu_step.h"
#include "match/rules/board_behaviours.h"
#include "match/rules/board_effects.h"
#include "match/rules/clear_check.h"
#include "match/rules/detonation.h"
#include "match/rules/match.h"
#include "match/scene/board_view.h"
#include "match/scene/match_scene.h"
#include "match/scene/match_wiring.h"
#include "platform/window.h"

namespace z3 {
namespace {

constexpr int kFramesPerStaging = 24;   // then the blasts are restaged, so every frame stays busy
constexpr int kBusiestArena = 4;        // one of the three arenas whose bursts throw 12 particles
constexpr double kBudgetMs = 1000.0 / 60.0;

std::unique_ptr<Window> g_window;

// The data the game reads: $ZANDREL3_DATA, else the pack this build made beside the benchmarks.
bool EnterDataDirectory(const char* argv0) {
    std::filesystem::path data;
    if (const char* env = std::getenv("ZANDREL3_DATA")) data = env;
    else data = std::filesystem::absolute(argv0).parent_path().parent_path() / "data";
    std::error_code ec;
    std::filesystem::current_path(data, ec);
    return !ec && LoadTextTables();
}
const char* g_argv0 = "";

bool SetUpDevice() {
    if (g_gfx.backend) return true;
    if (!EnterDataDirectory(g_argv0)) return false;
    if (!InitVideo(VideoDriver::Offscreen)) return false;
    g_window = Window::Create({"match frame bench", 640, 480, 0, false});
    bool cancelled = false;
    DisplaySettings stored;
    if (!g_window || !ChooseDisplayMode(stored, 640, 480, false, false, cancelled)) return false;
    return CreateGraphicsDevice(*g_window);
}

// Rows of colours that clear in lines and figures all over the grid, a bomb or two among them.
void FillBusyGrid(PlayerBoard& b, int shift) {
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 2; r < kRows; ++r) {
            const BlockKind k = (r + shift) % 7 == 0 && c == 2 ? BombBlock : static_cast<BlockKind>((r / 2 + c / 3 + shift) % 5);
            b.playfield.cells[static_cast<std::size_t>(CellIndex(c, r))] = Block::MakeNew(k, *b.match->rng, b.match->blockFrames);
        }
    }
}

enum class Busy { Busiest, Quiet };

struct Stage {
    InputSystem input;
    std::unique_ptr<Match> match;
    Busy busy = Busy::Busiest;
    // The fullest bursts seen on each board, put back whenever some have faded.
    std::array<std::vector<Particle>, 2> fullest;

    void Build() {
        DestroyMatchScene();
        g_layers.main.Clear();
        g_layers.overlay.Clear();
        match = std::make_unique<Match>();
        MatchSetup setup;
        setup.settings = MatchSettings{3, 7, true, false};
        setup.arena = kBusiestArena;
        setup.characters = {8, 15};
        setup.computer = {true, true};
        for (std::size_t i = 0; i < 2; ++i) setup.heads[i] = HeadAnimationsFromTables(setup.characters[i]);
        MatchRandom.Seed(77);
        match->SetUp(setup, MatchRandom);
        InstallComputerPlayer(*match, input);
        CreateMatchScene(*match);
        // Past the camera's flight and "PLAY!": both boards play and show.
        g_clock.frameDelta = 16;   // the engine's timers (the camera's) run on the frame clock
        while (!match->startSignal) {
            g_layers.camera->Update();
            match->Update(16);
            g_layers.main.Update();
        }
        Restage();
    }

    // Every board clears at once: explosions, bursts, figures; blasts and effects around. Quiet:
    // the same full boards, nothing clearing.
    void Restage() {
        for (std::size_t i = 0; i < 2; ++i) {
            PlayerBoard& b = match->boards[i];
            b.playfield.ClearExplosions();
            b.playfield.ClearBombParts();
            b.bonus.visuals.clear();
            // Quiet: the boards as the computer plays them at the start, nothing bursting.
            if (busy == Busy::Quiet) {
                b.playfield.particles.particles.clear();
                continue;
            }
            FillBusyGrid(b, static_cast<int>(i));
            b.playfield.Update(0);
            // The bombs blast a cross three cells wide, then everything clears at once.
            b.playfield.detonationRadius = 3;
            Detonate(b, 3);
            ClearCheck(b, 2);
            b.boardPhase = 1;
            b.behaviour = &ResolveRemovalWait;
            for (int cell = 1; cell < kCells; cell += 4) b.bonus.visuals.push_back({BonusVisualKind::Flash, cell, 0, 400, 600});
            // What each board can show at one time: board 1 burns a line under the opponent's
            // blind and picks a bonus to use; board 2 mixes while frozen and is offered bonuses.
            if (i == 0) {
                b.bonus.visuals.push_back({BonusVisualKind::LineExplosion, CellIndex(0, kRows - 1), 0, 0, 0});
                StartEffect(b, 57, 36000);   // the blind: its covers stand while the effect lasts
                b.bonus.selector.present = true;
                b.bonus.selector.count = 4;
                b.bonus.selector.x = 150;
                b.bonus.selector.y = 300;
            } else {
                b.bonus.visuals.push_back({BonusVisualKind::Vortex, 0, 0, 500, 900});
                b.bonus.freezeBar = true;
                b.bonus.freezeLeftPercent = 60;
                b.bonus.chooser = ChooserSprite{true, 474, 210, 0};
            }
        }
    }

    // Before each frame: bursts that faded come back as the fullest seen, so none dies out.
    void KeepBursts() {
        for (std::size_t i = 0; i < 2; ++i) {
            std::vector<Particle>& live = match->boards[i].playfield.particles.particles;
            if (live.size() >= fullest[i].size()) fullest[i] = live;
            else live = fullest[i];
        }
    }

    std::size_t Particles() const {
        return match->boards[0].playfield.particles.particles.size() + match->boards[1].playfield.particles.particles.size();
    }
};

// CPU time of the whole process so far, every thread's.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One frame of the match as the game runs it.
void UpdateAndDraw(Stage& stage) {
    g_layers.camera->Update();
    stage.match->Update(16);
    g_layers.main.Update();
    g_layers.overlay.Update();
    RenderFrame([] {
        g_layers.main.Draw();
        g_layers.overlay.Draw();
    });
}

void RunMatchFrame(benchmark::State& state, Busy busy, bool batched, bool keepStatic) {
    g_batchSprites = batched;
    g_keepStaticLayers = keepStatic;
    if (!SetUpDevice()) {
        state.SkipWithError("no OpenGL 3.3 context on the offscreen driver, or no game data");
        return;
    }
    LoadFilterTable(g_arenaFilter, "TEXTE/" + g_tables.filterTableName[static_cast<std::size_t>(kBusiestArena)]);
    CreateCameraObject(EnsureLayer(g_layers.camera), CameraMode::Static);
    Stage stage;
    stage.busy = busy;
    stage.Build();
    // One whole staging before measuring: the bursts start a few frames after the blasts, and the
    // fullest of them are known from then on.
    for (int f = 0; f < kFramesPerStaging; ++f) {
        stage.KeepBursts();
        UpdateAndDraw(stage);
    }
    std::uint64_t frames = 0, sprites = 0, particles = 0, draws = 0, textures = 0;
    double totalMs = 0, cpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (frames % kFramesPerStaging == 0) stage.Restage();
        if (busy == Busy::Busiest) stage.KeepBursts();
        particles += stage.Particles();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuMs();
        const std::uint64_t drawsBefore = g_gfx.backend->counters().draws;
        UpdateAndDraw(stage);
        // Waits for the frame to be finished, as the swap of a real frame does: reading one pixel
        // back waits for all drawing, and costs nothing of its own, where a screenshot's copy and
        // conversion of the whole frame would count as drawing. With MATCH_FRAME_SHOT=FILE.bmp
        // the third measured frame is kept, to see what is measured.
        const char* shotPath = std::getenv("MATCH_FRAME_SHOT");
        if (shotPath && frames == 2 && batched && keepStatic && busy == Busy::Busiest) {
            if (std::optional<Image> shot = CaptureScreen(false)) SaveBmp(shotPath, *shot);
        } else {
            benchmark::DoNotOptimize(g_gfx.backend->ReadBackBuffer({0, 0, 1, 1}));
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        cpuMs += ProcessCpuMs() - cpuStart;
        draws += g_gfx.backend->counters().draws - drawsBefore;
        textures += g_rendererCaches.textureSwitches;
        for (const BoardView* v : CurrentMatchScene().boards)
            sprites += v->Back().Used() + v->Clipped().Used() + v->Choosers().Used() + v->Front().Used();
        ++frames;
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["ms/frame"] = totalMs / n;
    state.counters["cpu ms/frame"] = cpuMs / n;
    state.counters["budget%"] = totalMs / n / kBudgetMs * 100.0;
    state.counters["sprites/frame"] = static_cast<double>(sprites) / n;
    state.counters["particles/frame"] = static_cast<double>(particles) / n;
    state.counters["draws/frame"] = static_cast<double>(draws) / n;
    state.counters["textureSwitches/frame"] = static_cast<double>(textures) / n;
    DestroyMatchScene();
    g_layers.main.Clear();
    g_layers.overlay.Clear();
    g_layers.camera.reset();
    g_batchSprites = true;
    g_keepStaticLayers = true;
}

// The frame as the game draws it; without keeping the static layers; with every sprite its own
// draw; and the quiet frame, kept and not.
void BM_BusiestMatchFrame(benchmark::State& state) { RunMatchFrame(state, Busy::Busiest, true, true); }
void BM_BusiestMatchFrameRedrawn(benchmark::State& state) { RunMatchFrame(state, Busy::Busiest, true, false); }
void BM_BusiestMatchFrameUnbatched(benchmark::State& state) { RunMatchFrame(state, Busy::Busiest, false, true); }
void BM_QuietMatchFrame(benchmark::State& state) { RunMatchFrame(state, Busy::Quiet, true, true); }
void BM_QuietMatchFrameRedrawn(benchmark::State& state) { RunMatchFrame(state, Busy::Quiet, true, false); }

BENCHMARK(BM_BusiestMatchFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BusiestMatchFrameRedrawn)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BusiestMatchFrameUnbatched)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_QuietMatchFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_QuietMatchFrameRedrawn)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
} // namespace z3

int main(int argc, char** argv) {
    z3::g_argv0 = argc > 0 ? argv[0] : "";
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

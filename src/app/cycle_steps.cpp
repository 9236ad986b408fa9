/*
 * Holds steps that several screens share, and the invisible controller that watches a running
 * demonstration. The controller does not change the flow itself: it raises continue and stop
 * requests in g_settings for the screen's state to act on. The other steps write to g_game, where
 * opponents, scores and wins stay from one screen to the next.
 */
#include "app/cycle_steps.h"

#include <algorithm>
#include <array>

#include "core/game_state.h"
#include "core/random_generator.h"
#include "data/settings_file.h"
#include "frontend/high_scores.h"
#include "gfx/screen_layers.h"
#include "input/board_keys.h"
#include "input/input_system.h"
#include "input/key_code.h"

namespace z3 {

namespace {

constexpr std::uint32_t kDemoContinueMs = 8000;

// Invisible: it only watches the clock and the keys while a demonstration runs.
class DemoController : public ScreenObject {
public:
    bool continues = true;
    bool asked = false;
};

// Keys the demonstration itself presses (the computer's taps and the boards' own keys) and the
// two that must not end it: a screenshot, and the info panel.
bool IgnoredByDemo(KeyCode code) {
    if (code == g_settings.screenshotKey || code == keys::F1) return true;
    for (int board = 0; board < 2; ++board) {
        for (const BoardKeySet& set : {ComputerSourceKeys(board), BoardActionKeys(board)})
            if (code == set.left || code == set.right || code == set.permute || code == set.down) return true;
    }
    return false;
}

void DemoControllerBehaviour(ScreenObject& o) {
    auto& demo = static_cast<DemoController&>(o);
    // Asks once: `asked` stays set, so a request the screen has cleared is not raised again on the
    // next frame.
    if (demo.continues && !demo.asked && demo.timer1.Expired()) {
        demo.asked = true;
        g_settings.DemoContinueRequest = true;
    }
    for (std::size_t code = 1; code < kKeyCodeCount; ++code) {
        const auto key = static_cast<KeyCode>(code);
        // Ignored keys are left untaken for the boards and the screenshot step. Any other key is
        // taken, so the press that ends the demonstration does not act again elsewhere.
        if (g_input.IsPressed(key) && !IgnoredByDemo(key)) {
            g_input.Take(key);
            g_settings.DemoStopRequest = true;
            return;
        }
    }
}

} // namespace

void CreateDemoController(bool continues) {
    auto* demo = g_layers.main.Make<DemoController>();
    demo->visible = false;
    demo->continues = continues;
    demo->timer1.period = kDemoContinueMs;
    demo->behaviour = &DemoControllerBehaviour;
}

void ResetTournament() {
    g_game.TournamentStage = 0;
    g_game.stageSeen.fill(false);
    // The last three stages are always the same three characters, hardest last.
    constexpr std::array<int, 3> kFinalOpponents{18, 13, 8};
    // The characters left after the finals must number exactly 16: one more would be written past
    // the end, one fewer would leave a stray 0 in the draw.
    std::array<int, 16> pool{};
    std::size_t n = 0;
    for (int c = 0; c < static_cast<int>(kCharacterCount); ++c)
        if (std::find(kFinalOpponents.begin(), kFinalOpponents.end(), c) == kFinalOpponents.end()) pool[n++] = c;
    // The mask 15 turns a draw into an index from 0 to 15, so it must change together with the
    // pool size.
    for (std::size_t i = 0; i < pool.size(); ++i) std::swap(pool[i], pool[MatchRandom.Next() & 15u]);
    for (std::size_t i = 0; i < 4; ++i) g_game.stageOpponent[i] = pool[i];
    // Entries 4, 5 and 6 become 18, 13 and 8, behind the four shuffled ones.
    for (std::size_t i = 0; i < kFinalOpponents.size(); ++i) g_game.stageOpponent[4 + i] = kFinalOpponents[i];
}

void ResetPairing() {
    g_game.character = {0, 0};
    g_game.arena = 0;
    // SetupFromGame carries these scores into the next match, so an old pairing's points would
    // otherwise count on.
    g_game.playerScore = {0, 0};
    g_game.winCount = {0, 0};
    for (auto& table : g_game.beaten) table.fill(false);
}

void HighScoreCheck() {
    if (g_game.GameMode != kOnePlayerTournament) return;
    const int rank = InsertHighScore(g_game.playerScore[0]);
    // A negative rank means the score did not enter the table; rank 0 is a valid place.
    if (rank < 0) return;
    g_game.highScoreRank = rank;
    g_game.highScorePending = true;
}

} // namespace z3

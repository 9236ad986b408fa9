#pragma once
#include <array>
#include <cstdint>

#include "input/board_keys.h"
#include "match/bonus/bonus_board.h"
#include "match/computer/cpu_plan.h"
#include "match/rules/match_constants.h"
#include "match/rules/match_timer.h"
#include "match/rules/next_piece_preview.h"
#include "match/rules/playfield.h"

namespace z3 {

class Match;
class PlayerBoard;

// A board's per-frame logic; swapping it changes the board's state.
using BoardBehaviour = void (*)(PlayerBoard&);

// Presses of a board's four action keys, a count per action (LEFT, RIGHT, PERMUTE, DOWN). On the
// board they are latched: a press stays until the board takes it, and further presses wait behind
// it. The rollback and the replay hold the presses of one frame in the same record.
struct ActionPresses {
    std::array<std::uint8_t, 4> count{};
    bool operator==(const ActionPresses&) const = default;
    bool Pressed(Action a) const { return count[a] != 0; }
    void Press(Action a) { if (count[a] < 255) ++count[a]; }
    void Take(Action a) { if (count[a] != 0) --count[a]; }
};

// How long a level or speed display takes to change its number: the old number fades out, the
// flash shows, the new one fades in.
inline constexpr std::uint32_t kDisplayChangeMs = 600;

// A value the board shows in its level or speed display; it notices changes by itself.
struct ValueDisplay {
    int shown = 0;
    std::uint32_t changes = 0;    // how many change animations have run
    std::uint32_t changeMs = 0;   // time left of the running change animation
    bool pulsing = false;
    void Follow(int value, bool pulseAtMax, std::uint32_t delta);
};

// The character's head and the controller that makes it react now and then.
struct HeadDisplay {
    int playingKind = 0;          // 0 = idle
    int playingIndex = -1;        // index among the character's animations
    std::uint32_t remainingMs = 0;
    std::uint32_t plays = 0;
    MatchTimer controller;        // the period until the next mood reaction
    bool nextHappyIsLaugh = true; // the happy reaction alternates kinds 1 and 5
};

class PlayerBoard {
public:
    PlayerBoard() = default;
    PlayerBoard(const PlayerBoard&) = delete;
    // Assigned only by the rule snapshot, which re-ties the pointers between boards, match and
    // bonus actions afterwards (rules/rule_snapshot.h).
    PlayerBoard& operator=(const PlayerBoard&) = default;

    // Advances the effect timer, then runs the current behaviour.
    void Update();

    int playerNumber = 1;
    int side = 0;
    Playfield playfield;
    SourceKeys sourceKeys{};
    ActionKeys actionKeys{};
    ActionPresses presses;
    std::uint32_t pieceEntered = 0;
    std::uint32_t score = 0;
    int level = 0;
    int speed = 0;
    int levelPoints = kLevelPointsPerLevel;
    int chainStep = 0;
    int piecePoints = 0;
    int pieceFigures = 0;
    int bonusMeter = 0;
    int unlockedColumns = 1;
    int highestUsableColumn = 0;
    int selectedFamily = -1, selectedColumn = -1;
    bool levelledUp = false;
    PlayerBoard* opponent = nullptr;
    NextPiecePreview preview;
    std::uint32_t duel = 0;
    bool isComputer = false;
    CpuPlan cpu;
    std::uint32_t won = 0;
    std::array<int, 7> choiceList{-1, -1, -1, -1, -1, -1, -1};
    int choicesOffered = 3;
    int character = 0;
    std::uint32_t active = 1;
    int effect = 0;
    bool hasEffectTimer = false;
    MatchTimer effectTimer;
    int effectProgress = 0;
    int boardPhase = 0;
    int detonatorPattern = 0;
    std::array<bool, 3> detonatorDirections{};
    int lineThreshold = 2;

    BoardBehaviour behaviour = nullptr;
    bool resolvingAfterDetonation = false;  // the detonation variant of resolving applies
    MatchTimer detonationTimer;
    ValueDisplay levelDisplay, speedDisplay;
    HeadDisplay head;
    BoardBonus bonus;

    Match* match = nullptr;

    int GameLevel() const;
    std::uint32_t Delta() const;
};

} // namespace z3

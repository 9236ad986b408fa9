#pragma once
#include <array>
#include <cstdint>

#include "data/game_tables.h"

namespace z3 {

inline constexpr int kTournamentStageCount = 7;
inline constexpr int kNoCharacter = -1;

// Who plays and how the matches of a pairing count.
enum GameModeKind : int {
    kOnePlayerTournament = 0,
    kOnePlayerPractice = 1,
    kTwoPlayerPractice = 2,
    kTwoPlayerTournament = 3,
};

// The one channel from a screen back to the flow: 0 nothing asked; a screen writes a code (a menu
// item, a confirmation, a quit) and the frame state that reads it sets it back to 0.
extern std::uint32_t ScreenResult;

// The match options a match is played with: copied from the settings (the options page edits
// those) when a game starts, or from the host's session options in a network game.
struct ActiveMatchOptions {
    std::uint32_t gameLevel = 2;  // 0 "VERY EASY" .. 4 "NIGHTMARE"
    std::uint32_t startSpeed = 5; // 0..9
    bool allBonus = false;
    bool levelLimit = true;
};

// The program-wide record of the game in progress: what the title menu chose, the pairing's
// running scores, the tournament and the small flags the screens and the flow share. Written by
// the flow and the screens named beside each field; read by anyone.
struct GameState {
    int GameMode = kOnePlayerTournament;             // main menu
    std::array<bool, 2> playerHuman{true, false};    // main menu; both false in a demo
    bool NetGame = false, NetHost = false, NetClient = false;
    ActiveMatchOptions options;

    // Player selection: characters (kNoCharacter until chosen across the network) and arena.
    std::array<int, 2> character{0, 0};
    int arena = 0;
    int arenaCount = 19;  // 20 once ExtraArenaUnlocked (the host's flag in a network game)

    // The last match and the pairing.
    bool ResultPending = false;
    std::array<bool, 2> playerWon{false, false};     // both set counts as nobody
    int lastWinner = 0;                              // 0 nobody, 1 or 2
    std::array<std::uint32_t, 2> playerScore{0, 0};
    std::array<std::uint32_t, 2> winCount{0, 0};
    // beaten[p][c]: character c of player p+1 has been beaten (player 1's in the one-player
    // tournament; the loser's in the two-player tournament). A beaten character cannot be chosen.
    std::array<std::array<bool, kCharacterCount>, 2> beaten{};

    // The one-player tournament.
    int TournamentStage = 0;
    std::array<int, kTournamentStageCount> stageOpponent{};
    std::array<bool, kTournamentStageCount> stageSeen{};
    int finalStoryKind = 0;  // 0 one-player game over, 1 player 1 won the two-player tournament, 2 player 2 won it

    // High scores: the rank (0..4) of a new one-player score waiting for its name.
    int highScoreRank = -1;
    bool highScorePending = false;

    // Progress of the logo and credits screens.
    int logoPage = 0;
    int creditsPage = 0;
    bool creditsAllSeen = false;

    // The match.
    bool MatchStepFlag = false;  // a turn boundary: the exit menu and test keys may act (set per frame by the lockstep)
    bool matchOver = false;
    bool exitMenuJustClosed = false;

    std::uint32_t stateTimer = 0;    // start time in ms of the current timed screen
    bool menuActive = false;         // the title menu is up (the network layer reads it)
    bool InfoPanelVisible = false;   // F1
    bool titleHeadWake = false;      // the EXIT button asks the title scene's head to wake

    // The music each screen's track number plays: itself, unless the sound page changed it.
    std::array<int, 28> musicTrackMap = IdentityTrackMap();

    static constexpr std::array<int, 28> IdentityTrackMap() {
        std::array<int, 28> map{};
        for (int i = 0; i < 28; ++i) map[static_cast<std::size_t>(i)] = i;
        return map;
    }
};

extern GameState g_game;

} // namespace z3

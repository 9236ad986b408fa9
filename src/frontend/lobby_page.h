#pragma once
// The network lobby page of the title menu, built into g_layers.menu: as the creator of a session
// (name, port, session name and match options, CREATE), as the joining side (name, port, server
// address, REFRESH to search, the arrows to step through the sessions found, JOIN), or in the
// layout of a game launched into a session (--lobby-host, --lobby-join), which only shows the
// progress. It writes ScreenResult 12 (session created), 13 (session joined) or 14 (closed, or the
// launch failed).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace z3 {

class NetSession;

enum class LobbyLayout { Creator, Joiner, LobbyLaunch };

void BuildLobbyPage(LobbyLayout layout);

// One session found, as the joiner's info cells show it: the options as the host packed them
// (start speed 0..15, game level 0..7), its name, its players.
struct SessionListRow {
    std::uint32_t gameLevel = 0;
    std::uint32_t startSpeed = 0;
    bool allBonus = false;
    bool levelLimit = false;
    bool tournament = false;
    std::string sessionName;
    std::uint32_t players = 0;
    std::uint32_t version = 0;  // kept, not shown
    bool extraStage = false;    // kept, not shown
};

// The page-wide values, reset by every build.
struct LobbyPageState {
    LobbyLayout layout = LobbyLayout::Creator;
    std::uint32_t sessionCount = 0;
    std::int32_t selectedRow = -1;
    std::string LobbyHelpText;  // emptied every frame, set by the control under the pointer
    std::vector<SessionListRow> rows;
};
extern LobbyPageState g_lobbyPage;

// The page's steps on a session, kept apart from the controls so that they can be checked with a
// session of a test's own.
void RebuildSessionList(NetSession& session);
// -1 the up button, +1 the down button.
void StepSessionSelection(NetSession& session, int step);
bool JoinEnabled(NetSession& session);

// The joiner's info cells for the selected row: session name, TRN, G.L, S.S, A.B, L.L, players,
// position; every cell but the position is empty without a valid row.
std::array<std::string, 8> SessionInfoTexts();
// "07/12" for the seventh of twelve; the row number alone from 100 rows on; empty without rows.
std::string PositionText(std::int32_t selectedRow, std::uint32_t count);
// The six lines of the log box: the last six of the log, the top ones first.
std::array<std::string, 6> LogBoxLines();

} // namespace z3

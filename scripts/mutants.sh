#!/usr/bin/env bash
# scripts/mutants.sh list                      the faults below, one a line
# scripts/mutants.sh show ID                   the fault as a diff, applied to nothing
# scripts/mutants.sh run BUILD_DIR [ID...]     each fault in turn (default all): put it into the
#                                              source, build the area's test program, run the
#                                              area's tests, put the source back; one line a fault,
#                                              "caught" or "MISSED", and the tests that failed
#
# The faults are small slips of the kind made in a hurry, one in each line of the table: an
# identifier, the area, the file, the test program and the gtest filter of the area's tests, the
# text to replace (it must occur exactly once; \n is a line break) and its replacement. A fault
# whose text no longer occurs says so and is skipped: mend its line after moving the code.
#
# The source is restored after every fault, also when the run is interrupted. Run it on a tree
# with nothing else changing: it edits the files in place. Only one test program is built per
# fault, on two cores, so a full run takes about half an hour.
set -euo pipefail
cd "$(dirname "$0")/.."

# ID @@ area @@ file @@ test program @@ gtest filter @@ from @@ to
read -r -d '' TABLE <<'EOF' || true
R1 @@ rules @@ src/match/rules/clear_check.cpp @@ tests_match @@ *ScanClears*:ClearCheck*:ClearEdges*:Detonat*:Resolve*:Level*:End*:Move*:Lock* @@     for (int c = 0; c < kColumns; ++c) diagonal(c, 0, -1);\n @@ 
R2 @@ rules @@ src/match/rules/clear_check.cpp @@ tests_match @@ *ScanClears*:ClearCheck*:ClearEdges*:Detonat*:Resolve*:Level*:End*:Move*:Lock* @@ for (int c = 0; c < kColumns; ++c) f.Visit(c, r); @@ for (int c = 0; c < kColumns - 1; ++c) f.Visit(c, r);
R3 @@ rules @@ src/match/rules/clear_check.cpp @@ tests_match @@ *ScanClears*:ClearCheck*:ClearEdges*:Detonat*:Resolve*:Level*:End*:Move*:Lock* @@ for (int r = 0; r < kRows; ++r) f.Visit(c, r); @@ for (int r = 1; r < kRows; ++r) f.Visit(c, r);
R4 @@ rules @@ src/match/rules/clear_check.cpp @@ tests_match @@ *ScanClears*:ClearCheck*:ClearEdges*:Detonat*:Resolve*:Level*:End*:Move*:Lock* @@ left = std::min(left, c + fc.dc); @@ left = std::min(left, c);
B1 @@ bonus @@ src/match/bonus/catalogue_dispatch.cpp @@ tests_match @@ Catalogue*:Bonus*:-BonusTour.* @@ code == 43 || code == 44 || @@ code == 43 ||
B2 @@ bonus @@ src/match/bonus/catalogue_dispatch.cpp @@ tests_match @@ Catalogue*:Bonus*:-BonusTour.* @@ if (o.bonus.stock.At(family, column).usable) columns @@ if (l.bonus.stock.At(family, column).usable) columns
B3 @@ bonus @@ src/match/bonus/catalogue_dispatch.cpp @@ tests_match @@ Catalogue*:Bonus*:-BonusTour.* @@ : target.effect == code) @@ : l.effect == code)
C1 @@ computer @@ src/match/computer/cpu_planner.cpp @@ tests_match @@ Cpu* @@ const int side = in.side ? 1 : 0; @@ const int side = in.side ? 0 : 1;
C2 @@ computer @@ src/match/computer/cpu_planner.cpp @@ tests_match @@ Cpu* @@ value += g[i] == JunkBlock ? 3 : 1; @@ value += g[i] == JunkBlock ? 1 : 3;
C3 @@ computer @@ src/match/computer/cpu_planner.cpp @@ tests_match @@ Cpu* @@ (score == bestScore && W[c] < W[bestColumn]) @@ (score == bestScore && W[c] > W[bestColumn])
C4 @@ computer @@ src/match/computer/cpu_planner.cpp @@ tests_match @@ Cpu* @@             if (v > best) { @@             if (v >= best) {
P1 @@ replay @@ src/match/replay/replay_file.cpp @@ tests_match @@ Replay*:WatchedMatch* @@ if (!body.U32(deltaBytes) || deltaBytes > body.Remaining()) return cut(); @@ if (!body.U32(deltaBytes)) return cut();
P2 @@ replay @@ src/match/replay/replay_file.cpp @@ tests_match @@ Replay*:WatchedMatch* @@ if (!DecodePresses(presses, frames, r.presses) || presses.Remaining() != 0) @@ if (!DecodePresses(presses, frames, r.presses))
P3 @@ replay @@ src/match/replay/replay_file.cpp @@ tests_match @@ Replay*:WatchedMatch* @@ r.takeEveryBonus = {(takeEvery & 1) != 0, (takeEvery & 2) != 0}; @@ r.takeEveryBonus = {(takeEvery & 2) != 0, (takeEvery & 1) != 0};
P4 @@ replay @@ src/match/replay/replay_file.cpp @@ tests_match @@ Replay*:WatchedMatch* @@ || e.frame < lastFrame) @@ )
N1 @@ net wire @@ src/net/session_options.cpp @@ tests_net @@ RollbackWire.*:RollbackLink*:RollbackTiming.*:WireMessages.*:SessionOptionsWords.*:EnumPackets.*:PortText.*:MatchOptionsFields.* @@     o.levelLimit = word & 2u;\n    o.allBonus = word & 4u; @@     o.levelLimit = word & 4u;\n    o.allBonus = word & 2u;
N2 @@ net wire @@ src/net/rollback_link.cpp @@ tests_net @@ RollbackWire.*:RollbackLink*:RollbackTiming.*:WireMessages.*:SessionOptionsWords.*:EnumPackets.*:PortText.*:MatchOptionsFields.* @@ static_cast<std::int8_t>(std::clamp(advantage, -127, 127)) @@ static_cast<std::int8_t>(advantage)
N3 @@ net wire @@ src/net/rollback_link.cpp @@ tests_net @@ RollbackWire.*:RollbackLink*:RollbackTiming.*:WireMessages.*:SessionOptionsWords.*:EnumPackets.*:PortText.*:MatchOptionsFields.* @@ waiting_.pop_front(); @@ waiting_.pop_back();
S1 @@ settings @@ src/data/settings_file.cpp @@ tests_data @@ * @@ r.SetU32(layout::kNetAllBonus, s.netAllBonus);\n    r.SetU32(layout::kNetLevelLimit, s.netLevelLimit); @@ r.SetU32(layout::kNetAllBonus, s.netLevelLimit);\n    r.SetU32(layout::kNetLevelLimit, s.netAllBonus);
S2 @@ settings @@ src/data/settings_file.cpp @@ tests_data @@ * @@ s.TournamentCompleted = AtMost(r.U32(layout::kTournamentCompleted) @@ s.TournamentCompleted = AtMost(r.U32(layout::kExtraArenaUnlocked)
S3 @@ settings @@ src/data/settings_file.cpp @@ tests_data @@ * @@ r.SetU32(layout::kPlayerDelays, s.playerDelay[1], 1); @@ r.SetU32(layout::kPlayerDelays, s.playerDelay[1], 0);
S4 @@ settings @@ src/data/settings_file.cpp @@ tests_data @@ * @@ s.soundVolumePercent = AtMost(r.U32(layout::kSoundVolumePercent) @@ s.soundVolumePercent = AtMost(r.U32(layout::kMusicVolumePercent)
X1 @@ sound @@ src/sound/module_loader.cpp @@ tests_sound @@ * @@ point.y = std::min(in.u16(), kMaxEnvelopeHeight); @@ point.y = in.u16();
X2 @@ sound @@ src/sound/module_loader.cpp @@ tests_sound @@ * @@ std::uint64_t(loopStart) + loopLength, 0xFFFFFFFFu @@ std::uint64_t(loopLength), 0xFFFFFFFFu
X3 @@ sound @@ src/sound/module_loader.cpp @@ tests_sound @@ * @@ a.loopEnd = std::min(a.loopEnd, length); @@ a.loopEnd = length;
X4 @@ sound @@ src/sound/software_mixer.cpp @@ tests_sound @@ * @@ v.position = v.loopStart + (v.position - v.loopEnd); @@ v.position = v.loopStart;
X5 @@ sound @@ src/sound/module_loader.cpp @@ tests_sound @@ * @@ entry = value < sampleCount ? value : 0; @@ entry = value;
F1 @@ flow @@ src/app/versus_states.cpp @@ tests_app @@ * @@ return g_game.NetClient ? &VersusToMenuStep : &VersusToSetupStep; @@ return g_game.NetClient ? &VersusToSetupStep : &VersusToMenuStep;
F2 @@ flow @@ src/app/setup_states.cpp @@ tests_app @@ * @@ bool JoiningSideLostPeer() { return g_game.NetClient && @@ bool JoiningSideLostPeer() { return g_game.NetGame &&
F3 @@ flow @@ src/app/versus_states.cpp @@ tests_app @@ * @@ markBeaten(winner == 1 ? 1 : 0); @@ markBeaten(winner == 1 ? 0 : 1);
F4 @@ flow @@ src/app/versus_states.cpp @@ tests_app @@ * @@ g_game.TournamentStage >= kTournamentStageCount @@ g_game.TournamentStage > kTournamentStageCount
F5 @@ flow @@ src/app/versus_states.cpp @@ tests_app @@ * @@ g_game.finalStoryKind = 2; @@ g_game.finalStoryKind = 1;
# Written after the tests above, and not looked at while writing them:
R5 @@ rules @@ src/match/rules/clear_check.cpp @@ tests_match @@ *ScanClears*:ClearCheck*:ClearEdges*:Detonat*:Resolve*:Level*:End*:Move*:Lock* @@ for (int c = 0; c < kColumns; ++c) {\n        f.Start();\n        for (int r @@ for (int c = 0; c < kColumns - 1; ++c) {\n        f.Start();\n        for (int r
B4 @@ bonus @@ src/match/bonus/catalogue_dispatch.cpp @@ tests_match @@ Catalogue*:Bonus*:-BonusTour.* @@ const int s = std::min(9, o.speed + l.bonus.action.stored); @@ const int s = std::min(9, l.speed + l.bonus.action.stored);
C5 @@ computer @@ src/match/computer/cpu_planner.cpp @@ tests_match @@ Cpu* @@ if (mode <= 1) return 1u << 8; @@ if (mode <= 1) return 1u << 7;
P5 @@ replay @@ src/match/replay/replay_file.cpp @@ tests_match @@ Replay*:WatchedMatch* @@ r.neutralMoods = flags & 4; @@ r.neutralMoods = flags & 2;
N4 @@ net wire @@ src/net/session_options.cpp @@ tests_net @@ RollbackWire.*:RollbackLink*:RollbackTiming.*:WireMessages.*:SessionOptionsWords.*:EnumPackets.*:PortText.*:MatchOptionsFields.* @@ o.startSpeed = word >> 3 & 0xFu; @@ o.startSpeed = word >> 3 & 0x7u;
S5 @@ settings @@ src/data/settings_file.cpp @@ tests_data @@ * @@ r.SetText(layout::kIpPort, s.ipPort); @@ r.SetText(layout::kIpPort, s.ipAddress);
X6 @@ sound @@ src/sound/module_loader.cpp @@ tests_sound @@ * @@ if (wide) length &= ~1u; @@ 
F6 @@ flow @@ src/app/versus_states.cpp @@ tests_app @@ * @@ LeaveTo(flow, g_game.NetHost ? &VersusToSetupStep : &VersusToMenuStep, versusFirst); @@ LeaveTo(flow, g_game.NetHost ? &VersusToMenuStep : &VersusToSetupStep, versusFirst);
EOF

field() { # field N LINE
  awk -v n="$1" 'BEGIN { FS = " @@ " } { f = $n; sub(/^ /, "", f); print f }' <<<"$2"
}
line_of() {
  local line
  line=$(grep -E "^$1 @@ " <<<"$TABLE" || true)
  [ -n "$line" ] || { echo "no fault '$1'" >&2; exit 2; }
  printf '%s\n' "$line"
}

# replace FILE FROM TO: replaces the one occurrence; status 3 when FROM occurs other than once.
replace() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
path, old, new = sys.argv[1], sys.argv[2].replace("\\n", "\n"), sys.argv[3].replace("\\n", "\n")
text = open(path).read()
if text.count(old) != 1:
    sys.exit(3)
open(path, "w").write(text.replace(old, new))
PY
}

# The fields are read raw: the table's texts keep their own leading spaces after " @@ ".
raw() { awk -v n="$1" 'BEGIN { FS = " @@ " } { print $n }' <<<"$2"; }

case "${1:-}" in
list)
  grep -v '^#' <<<"$TABLE" | while IFS= read -r line; do
    printf '%-3s %-9s %s: "%s" -> "%s"\n' "$(field 1 "$line")" "$(field 2 "$line")" "$(field 3 "$line")" \
      "$(raw 6 "$line" | sed 's/^ *//')" "$(raw 7 "$line" | sed 's/^ *//')"
  done
  ;;
show)
  line=$(line_of "${2:?usage: scripts/mutants.sh show ID}")
  file=$(field 3 "$line")
  scratch=$(mktemp)
  cp "$file" "$scratch"
  if replace "$scratch" "$(raw 6 "$line")" "$(raw 7 "$line")"; then diff -u "$file" "$scratch" | sed "1,2s|$scratch|$file (fault)|" || true
  else echo "fault $2: its text does not occur exactly once in $file" >&2; fi
  rm -f "$scratch"
  ;;
run)
  build=${2:?usage: scripts/mutants.sh run BUILD_DIR [ID...]}
  shift 2
  ids=("$@")
  [ ${#ids[@]} -gt 0 ] || mapfile -t ids < <(awk 'BEGIN { FS = " @@ " } NF && !/^#/ { print $1 }' <<<"$TABLE")
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  backup=$(mktemp -d)
  restore() { [ -f "$backup/file" ] && cp "$backup/file" "$(cat "$backup/path")" && rm -f "$backup/file"; }
  trap 'restore; rm -rf "$backup"' EXIT
  trap 'exit 130' INT TERM
  # Without a fault every area's tests must pass, or a failure would be counted as a catch.
  for id in "${ids[@]}"; do line=$(line_of "$id"); echo "$(field 4 "$line") $(field 5 "$line")"; done | sort -u |
  while read -r program filter; do
    cmake --build "$build" -j2 --target "$program" >/dev/null
    "$build/tests/$program" --gtest_filter="$filter" --gtest_brief=1 >"$build/mutant-none.out" 2>&1 ||
      { echo "$program $filter fails without a fault: see $build/mutant-none.out" >&2; exit 1; }
  done
  caught=0 total=0
  for id in "${ids[@]}"; do
    line=$(line_of "$id")
    file=$(field 3 "$line") program=$(field 4 "$line") filter=$(field 5 "$line")
    cp "$file" "$backup/file"
    echo "$file" >"$backup/path"
    if ! replace "$file" "$(raw 6 "$line")" "$(raw 7 "$line")"; then
      restore
      printf '%-3s %-9s %s\n' "$id" "$(field 2 "$line")" "SKIPPED: its text does not occur exactly once in $file"
      continue
    fi
    total=$((total + 1))
    if ! cmake --build "$build" -j2 --target "$program" >"$build/mutant-$id.log" 2>&1; then
      verdict="caught (does not build)"
      caught=$((caught + 1))
    else
      status=0
      "$build/tests/$program" --gtest_filter="$filter" --gtest_brief=1 >"$build/mutant-$id.out" 2>&1 || status=$?
      failed=$(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_./]*\).*/\1/p' "$build/mutant-$id.out" | sort -u | paste -sd' ' -)
      if [ -n "$failed" ]; then verdict="caught by $failed"
      elif [ "$status" -ne 0 ]; then verdict="caught (the tests end with status $status)"
      else verdict="MISSED"; fi
      [ "$verdict" = MISSED ] || caught=$((caught + 1))
    fi
    restore
    printf '%-3s %-9s %s\n' "$id" "$(field 2 "$line")" "$verdict"
  done
  # Rebuilt once more from the restored sources, so that the build holds no fault afterwards.
  if [ ${#ids[@]} -gt 0 ]; then
    programs=$(for id in "${ids[@]}"; do field 4 "$(line_of "$id")"; done | sort -u)
    for program in $programs; do cmake --build "$build" -j2 --target "$program" >/dev/null 2>&1 || true; done
  fi
  echo "caught $caught of $total"
  ;;
*)
  sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
  ;;
esac

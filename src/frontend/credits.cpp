/*
 * Shows the credits one page at a time and reports through ScreenResult how a page ends: 5 moves
 * on to the next page, 4 leaves the credits. The texts depend on the game level and the first
 * player's character. Building a page fills the main layer with background, extras and an
 * invisible timer, and the overlay with one object per letter. From then on the objects run
 * through their behaviour functions, and the timer waits for the overlay to come to rest before it
 * counts down the reading time.
 */
#include "frontend/credits.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <vector>

#include "core/angle_math.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/random_generator.h"
#include "data/game_tables.h"
#include "data/settings_file.h"
#include "frontend/credits_letters.h"
#include "gfx/camera.h"
#include "gfx/font.h"
#include "gfx/screen_layers.h"
#include "input/input_system.h"
#include "input/key_code.h"
#include "sound/sound_system.h"
#include "widgets/scene_pictures.h"
#include "widgets/star_sparkles.h"

namespace z3 {

// Indexed by page number, so the order of the rows matters. A row's arena picks the background
// picture, while its entrance and exit are handed to each letter of the page.
const std::array<CreditsPageLook, kCreditsPageCount> kCreditsPageLooks{{
    {9, 7, 1},   {15, 13, 2}, {1, 2, 5},  {11, 5, 3}, {14, 16, 8}, {3, 11, 7}, {10, 6, 2},
    {2, 12, 8},  {16, 14, 7}, {5, 15, 2}, {18, 8, 8}, {0, 3, 5},   {6, 11, 4}, {4, 9, 6},
    {7, 1, 0},   {17, 10, 1}, {0, 0, 4},  {12, 4, 6}, {0, 15, 7},  {19, 6, 3},
}};

namespace {

constexpr std::int32_t kW = 640, kH = 480;
constexpr std::uint32_t kMsPerLetter = 180;
constexpr std::uint32_t kKeysAfterMs = 2000;
constexpr KeyCode kEndKey = 97;
constexpr std::int32_t kLineGap = 20;

// The credits font: the large fonts' cells and characters, from its own catalogue row.
constexpr std::size_t kCreditsFontRow = 22;
constexpr const char* kCreditsFont = "FONT-CREDITSPAGE-1";

constexpr std::size_t kHeadRows[2] = {101, 102};  // pages 7 and 8
constexpr int kFirstHeadPage = 7;
constexpr std::size_t kPenguinRow = 100;
constexpr int kPenguinPage = 17;
constexpr int kPenguinSound = 85;

// lineCount is the last filled slot plus one, so blank lines in between keep their place on the
// screen. The slots "A", "", "BC" give lineCount 3, filledLines 2 and letterCount 3. Spaces within
// a line count as letters.
CreditsPage PageFrom(const std::array<std::string, kCreditsPageLines>& source) {
    CreditsPage page;
    for (std::size_t i = 0; i < kCreditsPageLines; ++i) {
        std::string line = source[i];
        std::transform(line.begin(), line.end(), line.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        page.lines[i] = std::move(line);
        if (page.lines[i].empty()) continue;
        page.lineCount = static_cast<int>(i) + 1;
        ++page.filledLines;
        page.letterCount += static_cast<int>(page.lines[i].size());
    }
    return page;
}

std::array<CreditsPage, kCreditsPageCount> CurrentPages() {
    return BuildCreditsPages(static_cast<int>(g_game.options.gameLevel), g_game.character[0]);
}

// ---- Keys and timing ----

// Every frame while it runs: the credits keys, then the wait for the letters to rest, then
// letters x 180 ms, then the page is done.
class PageTimer : public ScreenObject {
public:
    static void Run(ScreenObject& self);
    std::uint32_t letters = 0;
    bool counting = false;
};

// The screenshot key and F1 return before Take, so they are not consumed here. Other keys are
// taken even during the first 2000 ms, when they have no effect. After that, key 97 skips to the
// next page if a marker file was found, and other keys leave once all pages were seen or the
// developer marker is set.
void CreditsKeys() {
    const KeyCode key = g_input.AnyKey(true);
    if (!key || key == g_settings.screenshotKey || key == keys::F1) return;
    g_input.Take(key);
    if (ClockNow() - g_game.stateTimer < kKeysAfterMs) return;
    if ((g_settings.DeveloperMarker || g_settings.TesterMarker) && key == kEndKey) {
        ScreenResult = 5;
    } else if (g_game.creditsAllSeen || g_settings.DeveloperMarker) {
        ScreenResult = 4;
    }
}

void PageTimer::Run(ScreenObject& self) {
    auto& timer = static_cast<PageTimer&>(self);
    // A result may already be set when this runs. Dropping the behaviour keeps the timer from
    // replacing it with its own 5.
    if (ScreenResult != 0) {
        timer.behaviour = nullptr;
        return;
    }
    CreditsKeys();
    if (ScreenResult != 0) return;
    if (!timer.counting) {
        // One overlay object still in motion holds back the countdown. That includes the penguin
        // on its page, not just the letters.
        for (std::size_t i = 0; i < g_layers.overlay.size(); ++i) {
            if (!RestsOrFinished(*g_layers.overlay.GetAt(i))) return;
        }
        timer.counting = true;
        // Clearing the accumulated time keeps the wait for the letters out of the reading time. A
        // page of 50 letters then stays for 50 x 180 = 9000 ms.
        timer.timer1.accumulated = 0;
        timer.timer1.skipNext = true;
        timer.timer1.period = timer.letters * kMsPerLetter;
        return;
    }
    if (!timer.timer1.Expired()) return;
    ScreenResult = 5;
    timer.behaviour = nullptr;
}

// ---- Page extras ----

// The two portraits of pages 7 and 8: one shows a frame, the other fades the next frame in over
// it; then the next pair.
constexpr std::int32_t kHeadFrames = 4;
class Portrait : public ScreenObject {
public:
    static void CrossFade(ScreenObject& self);
    ScreenObject* under = nullptr;
};

// Each step adds 2 percent, so with the 20 ms period the fade takes 50 steps, or 1000 ms, and the
// finished frame holds for 30 more until user1 reaches 160.
void Portrait::CrossFade(ScreenObject& self) {
    auto& front = static_cast<Portrait&>(self);
    const std::uint32_t n = front.timer1.Step();
    if (n == 0 || !front.under) return;
    // user1: how far the fade has come, in percent; beyond 100 the new frame holds a while.
    front.user1.current += 2 * static_cast<std::int32_t>(n);
    if (front.user1.current >= 160) {
        front.user1.current = 0;
        // The lower portrait takes over the frame that is now fully opaque above it, so the
        // picture does not jump when the front one turns transparent. This copy must come before
        // the front frame advances.
        front.under->image.frame = front.image.frame;
        front.image.frame = (front.image.frame + 1) % kHeadFrames;
    }
    front.opacity.current = std::min(front.user1.current, 100);
}

// Loses 5 percent per step, so a fully opaque portrait is gone after 20 steps, 400 ms at the
// period set in AddPortraits.
void FadeAway(ScreenObject& o) {
    o.opacity.current = std::max(o.opacity.current - 5 * static_cast<std::int32_t>(o.timer1.Step()), 0);
    if (o.opacity.current == 0) o.behaviour = nullptr;
}

// The page must be 7 or 8, because it indexes the two entries of kHeadRows. If the picture cannot
// be loaded, the page simply goes without portraits.
void AddPortraits(int page) {
    const std::size_t row = kHeadRows[page - kFirstHeadPage];
    if (!LoadCataloguePicture(row, "CREDITS-HEAD", {4, 92, 124})) return;
    ScreenObject* under = g_layers.main.Make();
    auto* front = g_layers.main.Make<Portrait>();
    for (ScreenObject* o : {under, static_cast<ScreenObject*>(front)}) {
        o->screenSpace = true;
        // The top-left corner at (20, 20); the frames are centred on the objects.
        o->Place(20 + 46, 20 + 62);
        o->SetImage("CREDITS-HEAD", 0);
        o->timer1.period = 20;
        o->exitBehaviour = &FadeAway;
    }
    // The front portrait starts one frame ahead and invisible, so the first fade leads from frame
    // 0 to frame 1.
    front->image.frame = 1;
    front->opacity.Set(0);
    front->under = under;
    front->behaviour = &Portrait::CrossFade;
}

// The penguin of page 17 falls out of the distance, lands with a thump and sinks away.
constexpr std::int32_t kPenguinTicks = 300;
// Keeps turning from the angle the fall ended at and moves down 2 per step. From 180 to 520, which
// is 40 below the screen's height, takes 170 steps.
void PenguinSink(ScreenObject& o) {
    const auto n = static_cast<std::int32_t>(o.timer1.Step());
    ValueAnimator::AdvanceCyclic(o.rotZ.current, static_cast<std::uint32_t>(n), 1, 0, 360);
    o.posY.current = std::min(o.posY.current + 2 * n, 520);
    if (o.posY.current >= 520) o.behaviour = nullptr;
}

void PenguinLand(ScreenObject& o) {
    if (g_layers.camera) {
        for (std::size_t i = 0; i < g_layers.camera->size(); ++i) {
            if (auto* camera = dynamic_cast<CameraObject*>(g_layers.camera->GetAt(i))) AddCameraShake(*camera, 1, 2, 1, 1);
        }
    }
    g_sound.playEffectTwice(kPenguinSound, 1, 13);
    o.behaviour = &PenguinSink;
}

// The fall lasts 300 steps of 10 ms, so 3 seconds. Halfway, at t = 150, y is 2340, z is 7475 and
// the angle 190. It ends at 380 % 360 = 20 degrees, and PenguinLand then runs once because it
// hands the behaviour on to PenguinSink.
void PenguinFall(ScreenObject& o) {
    o.user1.current = std::min(o.user1.current + static_cast<std::int32_t>(o.timer1.Step()), kPenguinTicks);
    const std::int32_t t = o.user1.current;
    o.posY.current = LerpClamped(t, 0, kPenguinTicks, 4500, 180);
    o.posZ.current = LerpClamped(t, 0, kPenguinTicks, 15000, -50);
    o.rotZ.current = LerpClamped(t, 0, kPenguinTicks, 0, 380) % 360;
    if (t >= kPenguinTicks) PenguinLand(o);
}

void AddPenguin() {
    if (!LoadCataloguePicture(kPenguinRow, "CREDITS-PINGUIN")) return;
    ScreenObject* penguin = g_layers.overlay.Make();
    penguin->SetImage("CREDITS-PINGUIN");
    penguin->Place(kW / 2, 4500, 15000);
    penguin->timer1.period = 10;
    penguin->behaviour = &PenguinFall;
}

// ---- Letters ----

void AddLetters(const CreditsPage& page, const CreditsPageLook& look) {
    const Font* font = FindFont(kCreditsFont);
    const std::int32_t w = font ? font->cellWidth : 35, h = font ? font->cellHeight : 31;
    // The gap lies between lines, not after the last one. Three lines of height 31 make 3 x 51 -
    // 20 = 133, which puts the line centres at y = 188, 239 and 290.
    const std::int32_t block = page.lineCount * (h + kLineGap) - kLineGap;
    // Needs one entry per letter drawn below. PageFrom ensures this by counting letterCount from
    // the same lines.
    std::vector<std::int32_t> order(static_cast<std::size_t>(page.letterCount));
    std::iota(order.begin(), order.end(), 0);
    if (look.entrance == 14 || look.entrance == 16) {
        const auto count = static_cast<std::uint32_t>(order.size());
        // These two entrances get their letters in shuffled order; the others keep reading order.
        // The shuffle draws one number from MatchRandom per letter and so advances that generator.
        for (std::size_t i = 0; i < order.size(); ++i) std::swap(order[i], order[MatchRandom.Next() % count]);
    }
    std::size_t next = 0;
    for (int slot = 0; slot < page.lineCount; ++slot) {
        const std::string& line = page.lines[static_cast<std::size_t>(slot)];
        const auto m = static_cast<std::int32_t>(line.size());
        const std::int32_t y = (kH - block) / 2 + h / 2 + slot * (h + kLineGap);
        // Centre of the line's first letter. Ten letters of width 35 give (640 - 350 + 1) / 2 + 17
        // = 162.
        const std::int32_t x0 = (kW - m * w + 1) / 2 + w / 2;
        for (std::int32_t c = 0; c < m; ++c) {
            AddCreditsLetter(g_layers.overlay, line[static_cast<std::size_t>(c)], x0 + c * w, y, slot, c, m, order[next++],
                             look.entrance, look.exit);
        }
    }
}

} // namespace

std::array<CreditsPage, kCreditsPageCount> BuildCreditsPages(int gameLevel, int character) {
    const auto level = static_cast<std::size_t>(std::clamp(gameLevel, 0, static_cast<int>(kGameLevelCount) - 1));
    const auto who = static_cast<std::size_t>(std::clamp(character, 0, static_cast<int>(kCharacterCount) - 1));
    std::array<CreditsPage, kCreditsPageCount> pages;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Pages 1 to 6 come from the character's texts, counted from 0 there, and the rest from
        // the level's texts, where the page number itself is the index.
        pages[p] = p >= 1 && p <= 6 ? PageFrom(g_tables.characterCredit[who * kCreditPagesPerCharacter + p - 1])
                                    : PageFrom(g_tables.difficultyCredit[level * kCreditPagesPerLevel + p]);
    }
    return pages;
}

// Searches at most one full round, starting after the given page. Passing the last page wraps to 0
// and sets allSeen, which is never cleared here. When no page has text, a valid page number comes
// back unchanged.
int CreditsPageAfter(int page, bool& allSeen) {
    const auto pages = CurrentPages();
    for (int tries = 0; tries < kCreditsPageCount; ++tries) {
        if (++page >= kCreditsPageCount) {
            page = 0;
            allSeen = true;
        }
        if (pages[static_cast<std::size_t>(page)].lineCount > 0) return page;
    }
    return page;
}

void BuildCreditsPage(int page) {
    const auto pages = CurrentPages();
    const std::size_t p = static_cast<std::size_t>(std::clamp(page, 0, kCreditsPageCount - 1));
    const CreditsPage& shown = pages[p];
    if (shown.lineCount == 0) {
        // Nothing to read here: on to the next page, or out when there is none at all.
        const bool any = std::any_of(pages.begin(), pages.end(), [](const CreditsPage& c) { return c.lineCount > 0; });
        ScreenResult = any ? 5 : 4;
        return;
    }
    FontLayout creditsFont = kFontLayouts[0];
    creditsFont.name = kCreditsFont;
    creditsFont.catalogueEntry = kCreditsFontRow;
    // The font stays findable by name once loaded, so later pages skip the loading.
    if (!FindFont(kCreditsFont)) LoadFont(creditsFont);

    const CreditsPageLook& look = kCreditsPageLooks[p];
    const auto arena = static_cast<std::size_t>(look.arena);
    AddPictureTiles(g_layers.main, "TEXTURE/BACKGROUND/" + g_tables.backgroundFileName[arena], "DECOR-CREDITS");
    AddStarSparkles(g_layers.main);
    if (page == kFirstHeadPage || page == kFirstHeadPage + 1) AddPortraits(page);
    auto* timer = g_layers.main.Make<PageTimer>();
    timer->visible = false;
    timer->letters = static_cast<std::uint32_t>(shown.letterCount);
    timer->behaviour = &PageTimer::Run;
    // The letters must be in the overlay before the timer first runs, since an empty overlay would
    // count as being at rest and start the countdown at once.
    AddLetters(shown, look);
    if (page == kPenguinPage) AddPenguin();
}

} // namespace z3

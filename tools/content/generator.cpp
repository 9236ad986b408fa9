/*
 * Fills the pack in stages: tables and texts, then music, sounds and voices, then meshes, fonts
 * and pictures. Picture stages also append to a shared list of samples, which becomes the optional
 * contact sheet at the end. The first failing stage ends the run with its message, leaving in the
 * output whatever was added before it.
 */
#include "content/generator.h"

#include "content/app_icon.h"
#include "content/arena_meshes.h"
#include "content/character_voices.h"
#include "content/contact_sheet.h"
#include "content/detail_pictures.h"
#include "content/font_sheets.h"
#include "content/head_art.h"
#include "content/lookup_tables.h"
#include "content/match_art.h"
#include "content/match_scene_art.h"
#include "content/menu_art.h"
#include "content/music_tracks.h"
#include "content/options_art.h"
#include "content/presentation_art.h"
#include "content/scene_art.h"
#include "content/silent_module.h"
#include "content/sound_effects.h"
#include "content/spoken_names.h"
#include "content/text_sources.h"

namespace z3::content {

bool GeneratePack(const GeneratorOptions& options, PackOutput& out, std::string& error) {
    out.Add("TABLE/Sin.tab", SinTableBytes());
    out.Add("TABLE/Cos.tab", CosTableBytes());
    out.Add("TABLE/InvCos.tab", InvCosTableBytes());
    if (!AddTextTables(options.contentDir, out, error)) return false;
    // Every description is read before anything is drawn, so that a bad source fails at once.
    std::vector<HeadLook> heads;
    std::vector<ArenaLook> arenas;
    // The heads are read here only as a check, since AddHeadPictures reads them again; the arenas
    // are used further down.
    if (!ReadHeadLooks(options.contentDir, heads, error) || !ReadArenaLooks(options.contentDir, arenas, error)) return false;
    out.Add("MUSIQUE/MUSNULL.XM", SilentModuleBytes());
    if (!AddMusic(out, error) || !AddSoundEffects(out, error) || !AddCharacterVoices(out, error)) return false;
    if (!AddSpokenNames(out, error)) return false;
    AddArenaMeshes(out);
    std::vector<Picture> fontSheets;
    if (!AddFonts(out, fontSheets, error)) return false;
    std::vector<SheetSample> samples;
    // Must match the order and number of the entries in AddFonts, because names and sheets are
    // paired by index.
    const char* fontNames[] = {"FONT-1", "FONT-2", "FONT-SHADOW-1", "FONT-3", "LVSP-FONT", "LVSP-FONT-2", "FONT-CREDITSPAGE-1"};
    for (std::size_t i = 0; i < fontSheets.size(); ++i) samples.push_back({fontNames[i], fontSheets[i]});
    AddMatchPictures(out, samples);
    if (!AddHeadPictures(options.contentDir, out, samples, error)) return false;
    if (!AddArenaPictures(options.contentDir, out, samples, error)) return false;
    AddArenaDecorations(arenas, out, samples);
    AddScenePictures(out, samples);
    AddPresentationPictures(out, samples);
    AddMenuPictures(out, samples);
    AddOptionsPictures(out, samples);
    AddAppIcons(out, samples);
    // The backdrops again at twice the detail, for windows at least twice the screen.
    {
        // Must outlive the drawing calls in this block. Their results go to a separate pack, from
        // which only listed pictures of exactly double size are copied, and their samples are
        // dropped so the contact sheet shows nothing twice.
        const DetailScope detail(2);
        PackOutput fine;
        std::vector<SheetSample> unused;
        if (!AddArenaPictures(options.contentDir, fine, unused, error)) return false;
        AddScenePictures(fine, unused);
        AddPresentationPictures(fine, unused);
        AddDetailedPictures(fine, out);
    }
    // Written to its own path, not into the pack; a failed write still fails the whole run.
    if (!options.contactSheetPath.empty()) {
        if (!WriteSingleFile(options.contactSheetPath, BuildContactSheet(samples), error)) return false;
    }
    return true;
}

} // namespace z3::content

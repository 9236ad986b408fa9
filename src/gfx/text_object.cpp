/*
 * Draws a string through a glyph mesh kept in the mesh bank under the object's meshName. SetText
 * only raises the rebuild flag; the next visible Draw turns characters into atlas frames, has
 * BuildTextMesh replace the geometry and then draws it. The mesh has to be registered with its
 * texture name beforehand, because Draw does nothing when it is missing. TextBounds measures from
 * the font's cell size alone and needs no mesh.
 */
#include "gfx/text_object.h"

#include <algorithm>
#include <vector>

#include "gfx/font.h"
#include "gfx/renderer.h"
#include "gfx/text_mesh.h"
#include "gfx/texture_bank.h"

namespace z3 {

namespace {

void DrawTextMesh(const TextObject& object, const TextMesh& mesh) {
    const TextureEntry* entry = FindTexture(mesh.textureName);
    if (!entry || !mesh.buffer) return;
    LoadRenderAttributes(object);
    DrawMesh(mesh, entry, 0);
}

// The atlas frames of the text's characters, or false when one of them has no glyph.
bool GlyphFrames(const Font& font, const std::string& text, std::vector<std::int32_t>& frames) {
    // The last group looked up is remembered, as neighbouring characters often share one and the
    // bank search can then be skipped.
    const SpriteGroup* group = nullptr;
    const std::string* groupName = nullptr;
    frames.reserve(text.size());
    for (char c : text) {
        if (c == ' ') {
            frames.push_back(kSpaceFrame);
            continue;
        }
        const Glyph* glyph = font.Find(c);
        if (!glyph) return false;
        if (!groupName || *groupName != glyph->groupName) {
            group = FindSpriteGroup(glyph->groupName);
            groupName = &glyph->groupName;
        }
        if (!group || glyph->glyphNumber < 0 || std::size_t(glyph->glyphNumber) >= group->frames.size()) return false;
        // The glyph number selects an entry of the sprite group; that entry's index is the frame
        // in the atlas, which may be a different number.
        frames.push_back(group->frames[std::size_t(glyph->glyphNumber)].index);
    }
    return true;
}

} // namespace

TextObject::~TextObject() {
    if (!meshName.empty()) g_meshBank.Erase(meshName);
}

void TextObject::SetText(const std::string& s) {
    if (s == text) return;
    text = s;
    rebuild = true;
}

void TextObject::SetFont(const std::string& name) {
    if (name != fontName) fontName = name;
}

void TextObject::SetMeshName(const std::string& name) {
    if (name != meshName) meshName = name;
}

void TextObject::Draw() {
    if (!visible || text.empty()) return;
    const Font* font = FindFont(fontName);
    auto* mesh = dynamic_cast<TextMesh*>(g_meshBank.Find(meshName));
    if (!font || !mesh) return;
    if (rebuild) {
        // Cleared before the attempt, so a text that cannot be built is not tried again every
        // frame. The flag also survives while the object is hidden or its font or mesh is missing,
        // since those cases return earlier.
        rebuild = false;
        std::vector<std::int32_t> frames;
        // A character the font lacks leaves the old mesh as it was, undrawn this frame.
        if (!GlyphFrames(*font, text, frames)) return;
        TextLayoutOptions options;
        // A space is as wide as the font's nominal width: 12 in a cell of 16 gives a ratio of
        // 0.75. The test avoids dividing by a zero cell width.
        options.spaceRatio = font->cellWidth ? float(font->nominalWidth) / float(font->cellWidth) : 1.0f;
        options.centreX = centreX;
        options.centreY = centreY;
        options.doubleSided = doubleSided;
        if (!BuildTextMesh(*mesh, mesh->textureName, frames, options)) return;
    }
    DrawTextMesh(*this, *mesh);
}

ObjectRect TextObject::TextBounds(std::size_t n) const {
    ObjectRect r;
    const Font* font = FindFont(fontName);
    if (text.empty() || !font) return r;
    // Unsigned integer arithmetic, as menus have always measured their texts.
    const std::uint32_t length = static_cast<std::uint32_t>(text.size());
    const std::uint32_t sx = static_cast<std::uint32_t>(scale.current);
    const std::uint32_t sy = static_cast<std::uint32_t>(scaleY.current);
    const std::uint32_t fullWidth = font->cellWidth * length * sx / 100u;
    const std::uint32_t fullHeight = font->cellHeight * sy / 100u;
    // The offset comes from the whole text even when n is smaller, so the box begins where the
    // text does. Five characters of width 20 at 150 percent measure 150, giving x = -75; for n = 2
    // the width is 60.
    if (centreX) r.x = -static_cast<std::int32_t>(fullWidth / 2);
    if (centreY) r.y = -static_cast<std::int32_t>(fullHeight / 2);
    const std::uint32_t m = static_cast<std::uint32_t>(std::min<std::size_t>(n, length));
    // With n = 0 the offset is still filled in, while the size stays zero.
    if (m == 0) return r;
    r.width = static_cast<std::int32_t>(font->cellWidth * sx * m / 100u);
    r.height = static_cast<std::int32_t>(fullHeight);
    return r;
}

} // namespace z3

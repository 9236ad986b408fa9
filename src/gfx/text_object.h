#pragma once
#include <cstdint>
#include <string>

#include "gfx/screen_object.h"

namespace z3 {

// A screen object that shows one string in one of the fonts. Its glyph mesh is rebuilt only when
// the text changes; every frame draws that mesh with the object's attributes.
class TextObject : public ScreenObject {
public:
    TextObject() = default;
    TextObject(const TextObject&) = default;
    TextObject& operator=(const TextObject&) = default;
    // Removes the object's mesh from the mesh bank.
    ~TextObject() override;

    void Draw() override;

    // A different text marks the mesh for rebuilding; the same text changes nothing.
    void SetText(const std::string& s);
    void SetFont(const std::string& name);     // does not rebuild
    void SetMeshName(const std::string& name); // does not rebuild
    // The box of the first n characters, from the cell size and the current scales.
    ObjectRect TextBounds(std::size_t n) const;

    std::string text;
    std::string fontName;
    std::string meshName;  // this object's mesh in the mesh bank
    std::string spareName; // copied with the object, used by nobody here
    bool rebuild = false;
    bool centreX = false;
    bool centreY = false;
    bool doubleSided = false;
};

} // namespace z3

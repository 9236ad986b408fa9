/*
 * Builds two flat ring meshes as plain text and adds them to the pack. Each ring is written
 * vertices first, then triangles that refer to those vertices by position, so both loops must keep
 * the same numbering.
 */
#include "content/arena_meshes.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace z3::content {

namespace {

// A flat ring between two radii, in `segments` quads of two triangles.
std::string RingMesh(const char* what, double inner, double outer, double height, int segments) {
    std::string text = std::string("ZANDREL3 MESH 1\n# ") + what + "\n";
    char line[96];
    std::snprintf(line, sizeof line, "vertices %d\n", segments * 2);
    text += line;
    for (int k = 0; k < segments; ++k) {
        const double a = 6.283185307179586 * k / segments;
        // Inner comes before outer, so segment k owns vertex 2k on the inner edge and 2k + 1 on
        // the outer.
        for (double r : {inner, outer}) {
            std::snprintf(line, sizeof line, "%.4f %.4f %.4f\n", r * std::cos(a), height, r * std::sin(a));
            text += line;
        }
    }
    std::snprintf(line, sizeof line, "triangles %d\n", segments * 2);
    text += line;
    for (int k = 0; k < segments; ++k) {
        // The modulo joins the last segment to the first: with 32 segments, k = 31 gives 62, 63, 0
        // and 1.
        const int i0 = 2 * k, o0 = 2 * k + 1, i1 = 2 * ((k + 1) % segments), o1 = i1 + 1;
        std::snprintf(line, sizeof line, "%d %d %d\n%d %d %d\n", i0, o0, o1, i0, o1, i1);
        text += line;
    }
    return text;
}

} // namespace

void AddArenaMeshes(PackOutput& out) {
    out.AddText("ARENA.MSH", RingMesh("the arena floor around the two boards", 2.0, 9.0, 0.0, 32));
    out.AddText("RING.MSH", RingMesh("the Ring around the dying star", 40.0, 44.0, -6.0, 64));
}

} // namespace z3::content

#pragma once
#include "content/pack_output.h"

namespace z3::content {

// The two mesh files that "MeshesFileName.ini" names (ARENA.MSH and RING.MSH, at the top of the
// pack). The game reads their names and keeps them but draws neither, so they are small plain
// text meshes of our own: a line "ZANDREL3 MESH 1", then "vertices N" and N lines "x y z", then
// "triangles M" and M lines of three vertex numbers.
void AddArenaMeshes(PackOutput& out);

} // namespace z3::content

#pragma once
#include "content/pack_output.h"

#include <string>

namespace z3::content {

struct GeneratorOptions {
    std::string contentDir;        // the hand-written sources (content/)
    std::string contactSheetPath;  // empty: no contact sheet
};

// Builds the whole pack in memory from the sources. False with a message when a source is
// missing or malformed; the same sources always give the same bytes.
bool GeneratePack(const GeneratorOptions& options, PackOutput& out, std::string& error);

} // namespace z3::content

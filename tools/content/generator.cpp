#include "content/generator.h"

#include "content/font_sheets.h"
#include "content/lookup_tables.h"
#include "content/text_sources.h"

namespace z3::content {

bool GeneratePack(const GeneratorOptions& options, PackOutput& out, std::string& error) {
    out.Add("TABLE/Sin.tab", SinTableBytes());
    out.Add("TABLE/Cos.tab", CosTableBytes());
    out.Add("TABLE/InvCos.tab", InvCosTableBytes());
    if (!AddTextTables(options.contentDir, out, error)) return false;
    std::vector<Picture> fontSheets;
    if (!AddFonts(out, fontSheets, error)) return false;
    return true;
}

} // namespace z3::content

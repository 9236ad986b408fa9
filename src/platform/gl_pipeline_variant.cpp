/*
 * Packs the state that shapes the fragment shader into a 64-bit key and turns such a key back into
 * shader source. The packing and unpacking shifts must agree, and equal keys give equal source, so
 * the key can index compiled programs.
 */
#include "platform/gl_pipeline_variant.h"

#include "platform/gl_shader_source.h"

namespace z3 {

namespace {

constexpr int kBitsPerStage = 14;  // colour op 3, args 2 + 2; alpha the same
constexpr int kHasTextureBit = kBitsPerStage * kTextureStages;
constexpr int kAlphaTestBit = kHasTextureBit + 1;
// Four stages would put the last bit at 57; five would need bit 71 and fail here.
static_assert(kAlphaTestBit < 64);

// Fields are not masked, so op must stay below 8 and each argument below 4. Op 2 with arguments 1
// and 2 gives 2 + 8 + 64 = 74, which Triple prints as ivec3(2,1,2).
std::uint64_t PackHalf(StageOp op, StageArg a1, StageArg a2) {
    return static_cast<std::uint64_t>(op) | static_cast<std::uint64_t>(a1) << 3 | static_cast<std::uint64_t>(a2) << 5;
}

std::string Triple(std::uint64_t half) {
    return "ivec3(" + std::to_string(half & 7) + "," + std::to_string(half >> 3 & 3) + "," + std::to_string(half >> 5 & 3) + ")";
}

} // namespace

PipelineVariantKey MakePipelineVariantKey(const std::array<StageState, kTextureStages>& stages, bool hasTexture,
                                          bool alphaTest) {
    PipelineVariantKey key = 0;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const StageState& s = stages[i];
        // Stages from the first disabled one on stay zero, so settings there do not create extra
        // variants.
        if (s.colourOp == StageOp::Disable) break;
        const std::uint64_t stage =
            PackHalf(s.colourOp, s.colourArg1, s.colourArg2) | PackHalf(s.alphaOp, s.alphaArg1, s.alphaArg2) << 7;
        key |= stage << (kBitsPerStage * i);
    }
    if (hasTexture) key |= std::uint64_t{1} << kHasTextureBit;
    if (alphaTest) key |= std::uint64_t{1} << kAlphaTestBit;
    return key;
}

std::string PipelineFragmentShaderSource(PipelineVariantKey key) {
    std::string colour, alpha;
    for (int i = 0; i < kTextureStages; ++i) {
        const std::uint64_t stage = key >> (kBitsPerStage * i) & ((std::uint64_t{1} << kBitsPerStage) - 1);
        colour += (i ? ", " : "") + Triple(stage & 0x7F);
        alpha += (i ? ", " : "") + Triple(stage >> 7);
    }
    std::string source = kPipelineFragmentShaderHead;
    source += "const bool kHasTexture = " + std::string(key >> kHasTextureBit & 1 ? "true" : "false") + ";\n";
    source += "const bool kAlphaTest = " + std::string(key >> kAlphaTestBit & 1 ? "true" : "false") + ";\n";
    source += "const ivec3 kColourStage[3] = ivec3[3](" + colour + ");\n";
    source += "const ivec3 kAlphaStage[3] = ivec3[3](" + alpha + ");\n";
    source += kPipelineFragmentShaderBody;
    return source;
}

} // namespace z3

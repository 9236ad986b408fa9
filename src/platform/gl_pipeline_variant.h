#pragma once
// Which fragment program a draw needs: the texture stages in use, whether a texture is bound and
// whether the alpha test is on, packed into one number that names a compiled variant.

#include "platform/gfx_backend.h"

#include <array>
#include <cstdint>
#include <string>

namespace z3 {

using PipelineVariantKey = std::uint64_t;

// Stages after the first disabled colour stage never run, so they do not make a new variant.
PipelineVariantKey MakePipelineVariantKey(const std::array<StageState, kTextureStages>& stages, bool hasTexture,
                                          bool alphaTest);

// The whole fragment shader source of a variant.
std::string PipelineFragmentShaderSource(PipelineVariantKey key);

} // namespace z3

#pragma once
// The programs behind every draw. They replay the fixed-function pipeline the renderer configures:
// white ambient light on a material (or the vertex colour when unlit), three texture stages of
// select / modulate / add / subtract / blend-by-factor-alpha, alpha test at 1 of 255.
// The fragment shader is compiled once per combination of stages, texture and alpha test in use,
// with that combination as constants: on a CPU rasteriser (Mesa) a shader that reads the stages
// from uniforms costs several times more per pixel than one whose branches were folded away.
// Positions get a half-pixel shift so that pixel centres fall where the engine's -0.5 offsets
// expect them, and depth is mapped from 0..1 to GL's -1..1 clip range.

namespace z3 {

inline constexpr const char* kPipelineVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec2 uPixelShift;
uniform bool uLighting;
uniform vec4 uMaterial;
out vec2 vUv;
out vec4 vDiffuse;
void main() {
    vec4 p = uProjection * (uView * (uWorld * vec4(aPosition, 1.0)));
    p.xy += uPixelShift * p.w;
    p.z = 2.0 * p.z - p.w;
    gl_Position = p;
    vUv = aUv;
    vDiffuse = clamp(uLighting ? uMaterial : aColour, 0.0, 1.0);
}
)";

// Operation codes follow StageOp, argument codes StageArg. The variant's constants come before
// this text: kHasTexture, kAlphaTest, kColourStage[3] and kAlphaStage[3] (op, arg1, arg2).
inline constexpr const char* kPipelineFragmentShaderHead = R"(#version 330 core
)";
inline constexpr const char* kPipelineFragmentShaderBody = R"(
in vec2 vUv;
in vec4 vDiffuse;
uniform sampler2D uTexture;
uniform vec4 uFactor;
out vec4 fragColour;

vec4 argument(int which, vec4 tex, vec4 current) {
    if (which == 0) return tex;
    if (which == 1) return vDiffuse;
    if (which == 2) return current;
    return uFactor;
}

vec4 apply(int op, vec4 a, vec4 b) {
    if (op == 1) return a;
    if (op == 2) return b;
    if (op == 3) return a * b;
    if (op == 4) return a * b * 2.0;
    if (op == 5) return a + b;
    if (op == 6) return a - b;
    if (op == 7) return a * uFactor.a + b * (1.0 - uFactor.a);
    return b;
}

void main() {
    vec4 tex = kHasTexture ? texture(uTexture, vUv) : vec4(1.0);
    vec4 current = vDiffuse;
    for (int i = 0; i < 3; ++i) {
        ivec3 c = kColourStage[i];
        if (c.x == 0) break;
        ivec3 a = kAlphaStage[i];
        vec3 rgb = apply(c.x, argument(c.y, tex, current), argument(c.z, tex, current)).rgb;
        float alpha = a.x == 0 ? current.a : apply(a.x, argument(a.y, tex, current), argument(a.z, tex, current)).a;
        current = clamp(vec4(rgb, alpha), 0.0, 1.0);
    }
    if (kAlphaTest && floor(current.a * 255.0 + 0.5) < 1.0) discard;
    fragColour = current;
}
)";

} // namespace z3

#pragma once
// The one program behind every draw. It replays the fixed-function pipeline the renderer
// configures: white ambient light on a material (or the vertex colour when unlit), three texture
// stages of select / modulate / add / subtract / blend-by-factor-alpha, alpha test at 1 of 255.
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

// Operation codes follow StageOp, argument codes StageArg.
inline constexpr const char* kPipelineFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vDiffuse;
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform ivec3 uColourStage[3];
uniform ivec3 uAlphaStage[3];
uniform vec4 uFactor;
uniform bool uAlphaTest;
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
    vec4 tex = uHasTexture ? texture(uTexture, vUv) : vec4(1.0);
    vec4 current = vDiffuse;
    for (int i = 0; i < 3; ++i) {
        ivec3 c = uColourStage[i];
        if (c.x == 0) break;
        ivec3 a = uAlphaStage[i];
        vec3 rgb = apply(c.x, argument(c.y, tex, current), argument(c.z, tex, current)).rgb;
        float alpha = a.x == 0 ? current.a : apply(a.x, argument(a.y, tex, current), argument(a.z, tex, current)).a;
        current = clamp(vec4(rgb, alpha), 0.0, 1.0);
    }
    if (uAlphaTest && floor(current.a * 255.0 + 0.5) < 1.0) discard;
    fragColour = current;
}
)";

} // namespace z3

// GLSL ES 3.00 sources of the renderer's three programs: lit/unlit/zone mesh instances,
// instanced effect quads (blob shadows, particles, decals) and UI vertices.
#pragma once

namespace Render::Shaders
{
    // Instance attributes: model matrix columns at 3..6, tint at 7, params at 8.
    inline constexpr const char* MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
layout(location = 8) in vec4 aParams;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out vec4 vParams;
void main()
{
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    // The inverse transpose of a rotation-and-scale matrix has columns c / dot(c, c): it
    // keeps normals right under the squashed scales of remains, without an inverse.
    mat3 m = mat3(model);
    vNormal = m[0] * (aNormal.x / max(dot(m[0], m[0]), 1e-8)) + m[1] * (aNormal.y / max(dot(m[1], m[1]), 1e-8)) +
              m[2] * (aNormal.z / max(dot(m[2], m[2]), 1e-8));
    vUv = aUv;
    vTint = aTint;
    vParams = aParams;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

    // uShader: 0 lit, 1 unlit, 2 zone (alpha fades along uv.y up to params.x).
    inline constexpr const char* MeshFragment = R"(#version 300 es
precision mediump float;
uniform int uShader;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in vec4 vParams;
out vec4 fragColor;
void main()
{
    vec4 color = vTint;
    if (uShader == 0)
    {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        color.rgb *= uAmbient + uLightColor * diffuse;
    }
    else if (uShader == 2 && vParams.x > 0.0)
    {
        color.a *= 1.0 - 0.75 * clamp(vUv.y / vParams.x, 0.0, 1.0);
    }
    fragColor = color;
}
)";

    // One instance per quad, corners from gl_VertexID as a 4-vertex strip.
    inline constexpr const char* QuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec3 aRight;
layout(location = 2) in vec3 aUp;
layout(location = 3) in vec4 aTint;
layout(location = 4) in vec2 aShape;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec4 vTint;
out vec2 vShape;
void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vLocal = corner;
    vTint = aTint;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aCenter + aRight * corner.x + aUp * corner.y, 1.0);
}
)";

    // Shape x: 0 square, 1 disc whose outer fraction y fades to clear.
    inline constexpr const char* QuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in vec4 vTint;
in vec2 vShape;
out vec4 fragColor;
void main()
{
    float alpha = vTint.a;
    if (vShape.x > 0.5)
    {
        float r = length(vLocal);
        float edge = max(fwidth(r), 1e-3);
        alpha *= 1.0 - smoothstep(1.0 - max(vShape.y, edge), 1.0, r);
    }
    if (alpha <= 0.0)
        discard;
    fragColor = vec4(vTint.rgb, alpha);
}
)";

    // Passes UI vertices through, with uMatrix alone deciding the space they are in. aUv has two
    // uses: texture coordinates for text and sprites, and a position within the shape for circles
    // and triangles. A circle is centred on (0.5, 0.5) and a triangle narrows from its full base
    // at y = 0 to its tip at y = 1. The mode travels as an interpolated float, so all three
    // vertices of a triangle must carry the same one; the fragment shader adds 0.5 before
    // truncating, which turns 3.999 back into 4. #version has to open the source, so the raw
    // string starts with it directly.
    inline constexpr const char* UiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main()
{
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

    // Modes: 0 solid, 1 text (alpha from the texture), 2 circle, 3 triangle pointing up,
    // 4 sprite texture (rgba).
    inline constexpr const char* UiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in float vMode;
out vec4 fragColor;
void main()
{
    vec4 color = vColor;
    int mode = int(vMode + 0.5);
    if (mode == 1)
        color.a *= texture(uTexture, vUv).a;
    else if (mode == 2)
    {
        float d = length(vUv - 0.5) * 2.0;
        float edge = max(fwidth(d), 1e-4);
        color.a *= 1.0 - smoothstep(1.0 - edge, 1.0, d);
    }
    else if (mode == 3)
    {
        float d = abs(vUv.x - 0.5) * 2.0 - (1.0 - vUv.y);
        float edge = max(fwidth(d), 1e-4);
        color.a *= 1.0 - smoothstep(-edge, 0.0, d);
    }
    else if (mode == 4)
        color *= texture(uTexture, vUv);
    if (color.a <= 0.0)
        discard;
    fragColor = color;
}
)";
}

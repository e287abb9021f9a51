// The look of everything that can be cut: lit, texture x vertex colour x _Color, soft shadows.
//  BOOLEAN_BEND_ON   curls the part of a slice above the bend axis away from the body
//  USE_HINT          a band across the object where the next cut should go
//  USE_MARK          red stripes across the object over a hidden piece that must not be cut
//  USE_KNIFE_SHADOW  the knife's shadow projected from above (global keyword)
//  RECEIVE_SHADOWS   set by the renderer when the light's shadow map applies to this draw
// Every submesh is a closed solid, so back faces are never seen and are not drawn.
#pragma keywords BOOLEAN_BEND_ON USE_HINT USE_MARK USE_KNIFE_SHADOW SHADOW_CASTER RECEIVE_SHADOWS
// The knife shadow falls only inside its rectangle on the ground; the bend moves points off the
// mesh's bounds.
#pragma region USE_KNIFE_SHADOW _KnifeShadow_ST xz
#pragma displaces BOOLEAN_BEND_ON
#pragma cull back
#pragma property _Color 1 1 1 1
#pragma property _MainTex white
#pragma property _MainTex_ST 1 1 0 0
#pragma property _Glossiness 0.15
#pragma property _SpecColor 0.25 0.25 0.25 1
#pragma property _Emission 0 0 0 0
#pragma property _BendAngle 0
#pragma property _BendHeight 1
#pragma property _BendOffset 0 0 0 0
#pragma property _Hint 0 0.05 0 0
#pragma property _Bounds 1 1 1 0
#pragma property _HintColorStart 0 1 0 0.5
#pragma property _HintColorEnd 0 1 0 0.5
#pragma property _Mark 0 0 0 0
#pragma property _MarkColor 0.9 0.08 0.1 0.8
#pragma property _KnifeShadow white
#pragma property _KnifeShadow_ST 1 1 0 0
#pragma property _KnifeShadowOpacity 0

uniform mat4 u_ObjectToWorld;
uniform mat4 u_MatrixVP;
uniform mat4 u_LightVP;

@vertex
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV;
in vec4 a_Color;

uniform mat3 u_NormalMatrix;
uniform vec4 u_MainTex_ST;
uniform float u_BendAngle;
uniform float u_BendHeight;
uniform vec4 u_BendOffset;
uniform vec4 u_Color;
uniform vec3 u_WorldSpaceCameraPos;
uniform vec4 u_KnifeShadow_ST;

// What is affine in the world position is worked out per vertex: it interpolates exactly, and a
// software rasteriser pays for every operation once per pixel.
out vec3 v_View;  // towards the camera, not normalised
#if defined(USE_HINT) || defined(USE_MARK)
out vec3 v_LocalPos;
#endif
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;  // vertex colour x _Color
#ifdef RECEIVE_SHADOWS
out vec3 v_ShadowCoord;
#endif
#ifdef USE_KNIFE_SHADOW
out vec2 v_KnifeUV;
#endif

// The slice's local x runs across its thickness, y up. The strip above the axis height is laid
// on a circle that rolls towards +x (away from the body): a point s above the axis turns by
// 2*pi*_BendAngle*s/_BendHeight, so _BendAngle is the part of a full turn reached one radius
// above the axis. Below the axis nothing moves, so the slice stays joined to its base.
void Bend(inout vec3 p, inout vec3 n) {
    float axis = u_BendOffset.y;
    float s = p.y - axis;
    float k = 6.2831853 * u_BendAngle / max(u_BendHeight, 1e-4);  // curvature
    if (s <= 0.0 || abs(k) < 1e-5) return;
    float theta = k * s;
    float rho = 1.0 / k;
    float c = cos(theta), sn = sin(theta);
    float d = p.x;
    p.x = rho - (rho - d) * c;
    p.y = axis + (rho - d) * sn;
    n = vec3(n.x * c + n.y * sn, -n.x * sn + n.y * c, n.z);
}

void main() {
    vec3 p = a_Position;
    vec3 n = a_Normal;
#ifdef BOOLEAN_BEND_ON
    Bend(p, n);
#endif
    vec4 world = u_ObjectToWorld * vec4(p, 1.0);
    v_View = u_WorldSpaceCameraPos - world.xyz;
#if defined(USE_HINT) || defined(USE_MARK)
    v_LocalPos = a_Position;
#endif
    v_Normal = normalize(u_NormalMatrix * n);
    v_UV = a_UV * u_MainTex_ST.xy + u_MainTex_ST.zw;
    v_Color = a_Color * u_Color;
#ifdef USE_KNIFE_SHADOW
    v_KnifeUV = world.xz * u_KnifeShadow_ST.xy + u_KnifeShadow_ST.zw;
#endif
#ifdef RECEIVE_SHADOWS
    // The light's projection is orthographic, so its coordinates interpolate linearly.
    v_ShadowCoord = (u_LightVP * world).xyz * 0.5 + 0.5;
#endif
#ifdef SHADOW_CASTER
    gl_Position = u_LightVP * world;
#else
    gl_Position = u_MatrixVP * world;
#endif
}

@fragment
in vec3 v_View;
#if defined(USE_HINT) || defined(USE_MARK)
in vec3 v_LocalPos;
#endif
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
#ifdef RECEIVE_SHADOWS
in vec3 v_ShadowCoord;
#endif
#ifdef USE_KNIFE_SHADOW
in vec2 v_KnifeUV;
#endif
out vec4 fragColor;

uniform sampler2D u_MainTex;
uniform float u_Glossiness;
uniform vec4 u_SpecColor;
uniform vec4 u_Emission;
uniform vec3 u_LightDir;  // normalised by the renderer
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
uniform sampler2DShadow u_ShadowMap;
uniform float u_ShadowStrength;
uniform vec4 u_Hint;
uniform vec4 u_Bounds;
uniform vec4 u_HintColorStart;
uniform vec4 u_HintColorEnd;
uniform vec4 u_Mark;
uniform vec4 u_MarkColor;
uniform sampler2D u_KnifeShadow;
uniform float u_KnifeShadowOpacity;

#ifdef RECEIVE_SHADOWS
// One filtered comparison: the sampler compares the four texels around the point and blends
// them, a 2 x 2 texel soft edge (the map is fitted to the casters, so a texel is small). Outside
// the map nothing casts; beyond its far plane depth 1 is compared, so a receiver under every
// caster is still shadowed.
float Shadow(float ndl) {
    vec3 c = v_ShadowCoord;
    if (c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0) return 1.0;
    float z = min(c.z, 1.0) - (0.0015 + 0.003 * (1.0 - ndl));
    return mix(1.0, texture(u_ShadowMap, vec3(c.xy, z)), u_ShadowStrength);
}
#else
float Shadow(float ndl) { return 1.0; }
#endif

void main() {
#ifdef SHADOW_CASTER
    fragColor = vec4(1.0);
#else
    vec4 albedo = texture(u_MainTex, v_UV) * v_Color;
    vec3 n = normalize(v_Normal);
    vec3 l = u_LightDir;
    vec3 v = normalize(v_View);
    // Both sides of a face are lit as its front (caps and inner shells are seen from either side).
    if (dot(n, v) < 0.0) n = -n;
    float ndl = max(dot(n, l), 0.0);
    float wrap = max((dot(n, l) + 0.35) / 1.35, 0.0);
    float shadow = Shadow(ndl);
    vec3 h = normalize(l + v);
    // x^k as exp(k (x - 1)): the same where a highlight shows (x near 1, where ln x = x - 1), and
    // without the logarithm a software rasteriser works out as a polynomial per pixel.
    float specular = exp2(mix(8.0, 96.0, u_Glossiness) * 1.442695 * (dot(n, h) - 1.0)) * u_Glossiness;
    float sky = 0.75 + 0.25 * n.y;  // a little more ambient from above
    vec3 colour = albedo.rgb * (u_Ambient.rgb * sky + u_LightColor.rgb * wrap * shadow)
                + u_SpecColor.rgb * u_LightColor.rgb * specular * shadow + u_Emission.rgb;
#ifdef USE_KNIFE_SHADOW
    vec2 kuv = v_KnifeUV;
    if (kuv.x >= 0.0 && kuv.x <= 1.0 && kuv.y >= 0.0 && kuv.y <= 1.0) {
        float k = texture(u_KnifeShadow, kuv).a * u_KnifeShadowOpacity;
        colour *= 1.0 - clamp(k, 0.0, 1.0);
    }
#endif
#ifdef USE_HINT
    // The band covers local x in [_Hint.x, _Hint.x + _Hint.y]: from the far edge of the wanted
    // slice back towards the cut face, _Hint.y (the goal's tolerance) wide; z fades it in.
    float width = max(u_Hint.y, 1e-4);
    float f = (v_LocalPos.x - u_Hint.x) / width;
    if (f >= 0.0 && f <= 1.0 && u_Bounds.x > 0.0) {
        vec4 band = mix(u_HintColorStart, u_HintColorEnd, f);
        float edge = smoothstep(0.0, 0.08, f) * smoothstep(1.0, 0.92, f);
        colour = mix(colour, band.rgb, clamp(band.a * u_Hint.z * edge, 0.0, 1.0));
    }
#endif
#ifdef USE_MARK
    // Local x in [_Mark.x, _Mark.y]: diagonal stripes, so the mark reads as a warning and not as
    // a part of the food.
    if (v_LocalPos.x >= u_Mark.x && v_LocalPos.x <= u_Mark.y) {
        float stripe = step(0.5, fract((v_LocalPos.y + v_LocalPos.z + v_LocalPos.x) * 14.0));
        colour = mix(colour, u_MarkColor.rgb, u_MarkColor.a * mix(0.55, 1.0, stripe));
    }
#endif
    fragColor = vec4(colour, albedo.a);
#endif
}

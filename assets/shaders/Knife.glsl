// Knives: polished metal or glowing parts. With _Animate 1 the emissive part comes alive: a
// pulse (_AnimMode 0, light sabre), or a texture scrolling along u (_AnimMode 1, a running chain).
#pragma property _Color 0.8 0.82 0.85 1
#pragma property _MainTex white
#pragma property _MainTex_ST 1 1 0 0
#pragma property _Glossiness 0.8
#pragma property _Metallic 0.9
#pragma property _Emission 0 0 0 0
#pragma property _Animate 0
#pragma property _AnimMode 0
#pragma property _AnimSpeed 2
#pragma keywords SHADOW_CASTER
// The knives are closed solids.
#pragma cull back

uniform mat4 u_ObjectToWorld;
uniform mat4 u_MatrixVP;
uniform mat4 u_LightVP;
uniform vec4 u_Time;

@vertex
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV;
in vec4 a_Color;
uniform mat3 u_NormalMatrix;
uniform vec4 u_MainTex_ST;
uniform float u_Animate;
uniform float u_AnimMode;
uniform float u_AnimSpeed;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = normalize(u_NormalMatrix * a_Normal);
    vec2 scroll = vec2(u_Animate * step(0.5, u_AnimMode) * u_Time.y * u_AnimSpeed, 0.0);
    v_UV = a_UV * u_MainTex_ST.xy + u_MainTex_ST.zw + scroll;
    v_Color = a_Color;
#ifdef SHADOW_CASTER
    gl_Position = u_LightVP * world;
#else
    gl_Position = u_MatrixVP * world;
#endif
}

@fragment
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
out vec4 fragColor;
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
uniform float u_Glossiness;
uniform float u_Metallic;
uniform vec4 u_Emission;
uniform float u_Animate;
uniform float u_AnimMode;
uniform float u_AnimSpeed;
uniform vec3 u_LightDir;
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
uniform vec3 u_WorldSpaceCameraPos;
void main() {
#ifdef SHADOW_CASTER
    fragColor = vec4(1.0);
#else
    vec4 albedo = texture(u_MainTex, v_UV) * v_Color * u_Color;
    vec3 n = normalize(v_Normal);
    vec3 v = normalize(u_WorldSpaceCameraPos - v_WorldPos);
    if (dot(n, v) < 0.0) n = -n;
    vec3 l = normalize(u_LightDir);
    vec3 h = normalize(l + v);
    float ndl = max(dot(n, l), 0.0);
    float specular = pow(max(dot(n, h), 0.0), mix(8.0, 160.0, u_Glossiness));
    // A fake environment: metal mirrors a bright sky above and a dark floor below.
    vec3 r = reflect(-v, n);
    vec3 env = mix(vec3(0.42, 0.41, 0.4), vec3(0.97, 0.98, 1.0), smoothstep(-0.4, 0.6, r.y));
    vec3 diffuse = albedo.rgb * (u_Ambient.rgb + u_LightColor.rgb * ndl) * (1.0 - u_Metallic);
    vec3 metal = albedo.rgb * env * u_Metallic;
    vec3 colour = diffuse + metal + u_LightColor.rgb * specular * u_Glossiness;
    float pulse = u_Animate * (1.0 - step(0.5, u_AnimMode)) * (0.25 * sin(u_Time.y * u_AnimSpeed * 6.2831853) + 0.25);
    colour += u_Emission.rgb * (1.0 + pulse);
    fragColor = vec4(colour, albedo.a);
#endif
}

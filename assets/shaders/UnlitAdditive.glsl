// Flat texture x vertex colour x _Color, added to what is behind: glows, sparks, dust in light.
#pragma property _Color 1 1 1 1
#pragma property _MainTex white
#pragma property _MainTex_ST 1 1 0 0
#pragma queue 3000
#pragma blend additive

uniform mat4 u_ObjectToWorld;
uniform mat4 u_MatrixVP;

@vertex
in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;
uniform vec4 u_MainTex_ST;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV * u_MainTex_ST.xy + u_MainTex_ST.zw;
    v_Color = a_Color;
    gl_Position = u_MatrixVP * (u_ObjectToWorld * vec4(a_Position, 1.0));
}

@fragment
in vec2 v_UV;
in vec4 v_Color;
out vec4 fragColor;
uniform sampler2D u_MainTex;
uniform vec4 u_Color;
void main() {
    fragColor = texture(u_MainTex, v_UV) * v_Color * u_Color;
}

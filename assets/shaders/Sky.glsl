// The background: a vertical gradient from _Color1 (bottom) to _Color2 (top). _Exponent shapes
// the blend, _Intensity scales the result. Drawn as one full-screen triangle.
#pragma property _Color1 0.86 0.86 0.88 1
#pragma property _Color2 0.62 0.66 0.72 1
#pragma property _Intensity 1
#pragma property _Exponent 1

@vertex
out vec2 v_Screen;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_Screen = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}

@fragment
in vec2 v_Screen;
out vec4 fragColor;
uniform vec4 u_Color1;
uniform vec4 u_Color2;
uniform float u_Intensity;
uniform float u_Exponent;
void main() {
    float t = pow(clamp(v_Screen.y, 0.0, 1.0), max(u_Exponent, 1e-3));
    vec4 c = mix(u_Color1, u_Color2, t) * u_Intensity;
    fragColor = vec4(c.rgb, 1.0);
}

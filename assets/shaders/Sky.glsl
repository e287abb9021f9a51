// The background: a vertical gradient from _Color1 (bottom) to _Color2 (top). _Exponent shapes
// the blend, _Intensity scales the result. Drawn as a stack of u_Bands full-width bands (six
// vertices each, no attributes): the curve is worked out at the bands' corners and each band
// interpolates it, within a fraction of a colour step of the exact curve at 16 bands, so a
// pixel costs only its colour.
#pragma property _Color1 0.86 0.86 0.88 1
#pragma property _Color2 0.62 0.66 0.72 1
#pragma property _Intensity 1
#pragma property _Exponent 1

@vertex
uniform vec4 u_Color1;
uniform vec4 u_Color2;
uniform float u_Intensity;
uniform float u_Exponent;
uniform float u_Bands;
out vec3 v_Color;
void main() {
    int band = gl_VertexID / 6;
    int corner = gl_VertexID - band * 6;  // triangles (0 1 2) and (3 4 5) of the band's quad
    float x = (corner == 1 || corner == 4 || corner == 5) ? 1.0 : 0.0;
    float up = (corner == 2 || corner == 3 || corner == 5) ? 1.0 : 0.0;
    float y = (float(band) + up) / max(u_Bands, 1.0);
    float t = pow(clamp(y, 0.0, 1.0), max(u_Exponent, 1e-3));
    v_Color = (mix(u_Color1, u_Color2, t) * u_Intensity).rgb;
    gl_Position = vec4(x * 2.0 - 1.0, y * 2.0 - 1.0, 1.0, 1.0);
}

@fragment
in vec3 v_Color;
out vec4 fragColor;
void main() { fragColor = vec4(v_Color, 1.0); }

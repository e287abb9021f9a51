#include "Textures.h"

#include <stb_image_write.h>

#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace Textures {

const Span CAKE_FORBIDDEN[2] = {{0.24f, 0.31f}, {0.69f, 0.76f}};
// Wide enough around each string for a finger to tell where it is.
const Span SALAMI_STRINGS[3] = {{0.2f, 0.26f}, {0.47f, 0.53f}, {0.74f, 0.8f}};
const float PIE_EGGS[3] = {-0.36f, -0.8f, -1.24f};

namespace {

struct Image {
    int w, h;
    std::vector<glm::vec4> px;
    Image(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, glm::vec4(0, 0, 0, 1)) {}
    glm::vec4& At(int x, int y) {
        return px[static_cast<size_t>(((y % h) + h) % h) * w + static_cast<size_t>(((x % w) + w) % w)];
    }
};

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float Rand(int x, int y, uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xffffff) / 16777215.0f;
}

// Value noise tiling with `period` cells.
float Noise(float x, float y, int period, uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto r = [&](int i, int j) {
        return Rand(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(r(x0, y0), r(x0 + 1, y0), sx), glm::mix(r(x0, y0 + 1), r(x0 + 1, y0 + 1), sx), sy);
}

// Fractal noise over the unit square (u, v in 0..1), tiling.
float Fbm(float u, float v, int baseCells, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise(u * static_cast<float>(cells), v * static_cast<float>(cells), cells,
                           seed + static_cast<uint32_t>(o) * 17u);
        norm += amp;
        amp *= 0.5f;
        cells *= 2;
    }
    return sum / norm;
}

void Fill(Image& img, const std::function<glm::vec4(float u, float v)>& f) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            img.At(x, y) = f((static_cast<float>(x) + 0.5f) / static_cast<float>(img.w),
                             (static_cast<float>(y) + 0.5f) / static_cast<float>(img.h));
}

// Scatters `count` soft ellipses (pores, grains, specks), wrapping at the edges.
void Spots(Image& img, int count, float rMin, float rMax, float stretch, uint32_t seed,
           const std::function<glm::vec4(glm::vec4 base, float depth, float angle)>& shade) {
    for (int i = 0; i < count; ++i) {
        float cx = Rand(i, 1, seed) * static_cast<float>(img.w), cy = Rand(i, 2, seed) * static_cast<float>(img.h);
        float r = glm::mix(rMin, rMax, Rand(i, 3, seed) * Rand(i, 4, seed)) * static_cast<float>(img.w);
        float ang = Rand(i, 5, seed) * 3.14159f;
        float ca = std::cos(ang), sa = std::sin(ang);
        int ext = static_cast<int>(r * stretch) + 2;
        for (int dy = -ext; dy <= ext; ++dy)
            for (int dx = -ext; dx <= ext; ++dx) {
                float lx = (static_cast<float>(dx) * ca + static_cast<float>(dy) * sa) / stretch;
                float ly = -static_cast<float>(dx) * sa + static_cast<float>(dy) * ca;
                float d = std::sqrt(lx * lx + ly * ly) / r;
                if (d >= 1.0f) continue;
                glm::vec4& p = img.At(static_cast<int>(cx) + dx, static_cast<int>(cy) + dy);
                p = shade(p, 1.0f - d, ly / r);
            }
    }
}

bool Save(const Image& img, const std::filesystem::path& path) {
    std::vector<uint8_t> bytes(img.px.size() * 4);
    for (size_t i = 0; i < img.px.size(); ++i)
        for (int c = 0; c < 4; ++c)
            bytes[i * 4 + static_cast<size_t>(c)] =
                static_cast<uint8_t>(std::lround(glm::clamp(img.px[i][c], 0.0f, 1.0f) * 255.0f));
    // Rows are written top first; our pictures are authored with v up, so flip.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.string().c_str(), img.w, img.h, 4, bytes.data(), img.w * 4)) {
        std::cerr << "gen-objects: cannot write " << path << "\n";
        return false;
    }
    return true;
}

glm::vec4 Rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

}  // namespace

bool WriteAll(const std::filesystem::path& dir) {
    bool ok = true;
    const int S = 256;
    {  // Crust: golden brown with darker blisters and a dusting of flour.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            float n = Fbm(u, v, 4, 5, 11);
            return glm::mix(Rgb(0.62f, 0.36f, 0.16f), Rgb(0.86f, 0.6f, 0.3f), n);
        });
        Spots(img, 220, 0.006f, 0.03f, 1.6f, 12,
              [](glm::vec4 b, float d, float) { return glm::mix(b, b * 0.72f, d * 0.8f); });
        Spots(img, 90, 0.002f, 0.01f, 1.0f, 13,
              [](glm::vec4 b, float d, float) { return glm::mix(b, Rgb(0.95f, 0.9f, 0.8f), d * 0.6f); });
        ok &= Save(img, dir / "crust.png");
    }
    {  // Crumb: soft cream with irregular pores; seen on every cut face of the loaf.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.93f, 0.85f, 0.68f), Rgb(0.98f, 0.93f, 0.8f), Fbm(u, v, 8, 4, 21));
        });
        Spots(img, 700, 0.004f, 0.022f, 1.5f, 22, [](glm::vec4 b, float d, float) {
            return glm::mix(b, Rgb(0.72f, 0.6f, 0.42f), glm::smoothstep(0.0f, 0.6f, d) * 0.7f);
        });
        ok &= Save(img, dir / "crumb.png");
    }
    {  // Nori: near-black green with fibres along u.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            float f = Fbm(u * 0.25f, v * 4.0f, 8, 4, 31);
            float g = Fbm(u, v, 16, 3, 32);
            return glm::mix(Rgb(0.05f, 0.09f, 0.06f), Rgb(0.16f, 0.24f, 0.14f), f * 0.7f + g * 0.3f);
        });
        ok &= Save(img, dir / "nori.png");
    }
    {  // Rice: packed white grains with soft grey gaps.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.86f, 0.86f, 0.83f), Rgb(0.93f, 0.93f, 0.9f), Fbm(u, v, 8, 3, 41));
        });
        Spots(img, 900, 0.012f, 0.02f, 2.3f, 42, [](glm::vec4 b, float d, float ly) {
            float hl = 0.9f + 0.1f * (1.0f - std::abs(ly));
            return glm::mix(b, Rgb(0.98f, 0.98f, 0.95f) * hl, glm::smoothstep(0.0f, 0.35f, d));
        });
        ok &= Save(img, dir / "rice.png");
    }
    {  // Sponge: yellow with fine pores.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.93f, 0.76f, 0.38f), Rgb(0.99f, 0.86f, 0.5f), Fbm(u, v, 8, 4, 51));
        });
        Spots(img, 1200, 0.003f, 0.012f, 1.3f, 52,
              [](glm::vec4 b, float d, float) { return glm::mix(b, b * 0.75f, d * 0.8f); });
        ok &= Save(img, dir / "sponge.png");
    }
    {  // Cream: off-white with slow swirls.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            float s = std::sin((u * 6.0f + Fbm(u, v, 4, 4, 61) * 3.0f) * 6.2831f) * 0.5f + 0.5f;
            return glm::mix(Rgb(0.96f, 0.92f, 0.9f), Rgb(1.0f, 0.98f, 0.96f), s);
        });
        ok &= Save(img, dir / "cream.png");
    }
    {  // Icing: pink glaze with sprinkles; chocolate bands (u = fraction of the cake's length)
        // mark the spans the pattern strip forbids.
        // 1.6 long by about 2.4 around: this size keeps sprinkles round.
        Image img(256, 384);
        Fill(img, [](float u, float v) {
            glm::vec4 c = glm::mix(Rgb(0.93f, 0.55f, 0.66f), Rgb(0.98f, 0.7f, 0.78f), Fbm(u, v, 8, 4, 71));
            for (const Span& s : CAKE_FORBIDDEN) {
                if (u >= s.from && u <= s.to)
                    c = glm::mix(Rgb(0.3f, 0.16f, 0.08f), Rgb(0.42f, 0.24f, 0.12f), Fbm(u, v, 16, 3, 72));
            }
            return c;
        });
        Spots(img, 500, 0.005f, 0.008f, 3.0f, 73,
              [](glm::vec4 b, float d, float) { return glm::mix(b, d > 0.2f ? Rgb(1.0f, 0.95f, 0.4f) : b, 0.9f); });
        Spots(img, 500, 0.005f, 0.008f, 3.0f, 74,
              [](glm::vec4 b, float d, float) { return glm::mix(b, d > 0.2f ? Rgb(0.35f, 0.75f, 0.95f) : b, 0.9f); });
        ok &= Save(img, dir / "icing.png");
    }
    {  // Pattern strip of the cake: alpha 1 over the forbidden spans, 0 elsewhere.
        Image img(64, 4);
        Fill(img, [](float u, float) {
            for (const Span& s : CAKE_FORBIDDEN)
                if (u >= s.from && u <= s.to) return glm::vec4(1.0f, 0.2f, 0.2f, 1.0f);
            return glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
        });
        ok &= Save(img, dir / "cake_pattern.png");
    }
    {  // Sausage skin: glossy red-brown with faint wrinkles.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            float w = Fbm(u * 0.5f, v * 3.0f, 8, 4, 81);
            return glm::mix(Rgb(0.46f, 0.14f, 0.08f), Rgb(0.66f, 0.26f, 0.14f), w);
        });
        ok &= Save(img, dir / "skin.png");
    }
    {  // Meat: pink with white fat specks, the sausage's cut face.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.78f, 0.36f, 0.36f), Rgb(0.9f, 0.5f, 0.48f), Fbm(u, v, 8, 4, 91));
        });
        Spots(img, 420, 0.005f, 0.016f, 1.4f, 92, [](glm::vec4 b, float d, float) {
            return glm::mix(b, Rgb(0.98f, 0.9f, 0.86f), glm::smoothstep(0.0f, 0.3f, d));
        });
        ok &= Save(img, dir / "meat.png");
    }
    {  // Coin: gold with engraved rings.
        Image img(128, 128);
        Fill(img, [](float u, float v) {
            float r = glm::length(glm::vec2(u, v) - 0.5f) * 2.0f;
            float ring = (r > 0.8f && r < 0.86f) || (r > 0.3f && r < 0.34f) ? 0.7f : 1.0f;
            return glm::mix(Rgb(0.8f, 0.6f, 0.15f), Rgb(1.0f, 0.84f, 0.35f), Fbm(u, v, 8, 3, 101)) * ring;
        });
        ok &= Save(img, dir / "coin.png");
    }
    {  // Wood: long grain along u for boards and handles.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            float g = std::sin((v * 18.0f + Fbm(u, v, 4, 5, 111) * 4.0f) * 6.2831f) * 0.5f + 0.5f;
            float n = Fbm(u, v, 16, 3, 112);
            return glm::mix(Rgb(0.55f, 0.36f, 0.2f), Rgb(0.75f, 0.54f, 0.32f), g * 0.6f + n * 0.4f);
        });
        ok &= Save(img, dir / "wood.png");
    }
    {  // Brushed metal.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            float b = Noise(u * 2.0f, v * 256.0f, 256, 121) * 0.6f + Fbm(u, v, 4, 3, 122) * 0.4f;
            return glm::mix(Rgb(0.7f, 0.71f, 0.73f), Rgb(0.9f, 0.91f, 0.93f), b);
        });
        ok &= Save(img, dir / "metal.png");
    }
    {  // Chain: dark links with bright teeth along u; scrolls while a chainsaw runs.
        Image img(S, 64);
        Fill(img, [](float u, float v) {
            float link = std::fmod(u * 16.0f, 1.0f);
            float tooth = link < 0.35f && v > 0.5f ? 1.0f : 0.0f;
            glm::vec4 c = glm::mix(Rgb(0.18f, 0.18f, 0.2f), Rgb(0.55f, 0.56f, 0.6f), link < 0.5f ? 0.8f : 0.3f);
            return glm::mix(c, Rgb(0.85f, 0.86f, 0.9f), tooth);
        });
        ok &= Save(img, dir / "chain.png");
    }
    {  // The knife's shadow seen from above: a soft band across the texture's v axis.
        Image img(64, 64);
        Fill(img, [](float u, float) {
            float d = std::abs(u - 0.5f) * 2.0f;
            return glm::vec4(0, 0, 0, glm::smoothstep(1.0f, 0.2f, d) * 0.8f);
        });
        ok &= Save(img, dir / "knife_shadow.png");
    }
    {  // Cheese: pale yellow paste with a faint curd grain.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.96f, 0.84f, 0.46f), Rgb(1.0f, 0.9f, 0.58f), Fbm(u, v, 8, 4, 131));
        });
        Spots(img, 300, 0.002f, 0.006f, 1.2f, 132,
              [](glm::vec4 b, float d, float) { return glm::mix(b, b * 0.92f, d * 0.6f); });
        ok &= Save(img, dir / "cheese.png");
    }
    {  // Cheese rind: a deeper, waxy yellow with mottling.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.78f, 0.48f, 0.14f), Rgb(0.9f, 0.62f, 0.22f), Fbm(u, v, 6, 5, 141));
        });
        ok &= Save(img, dir / "cheese_rind.png");
    }
    {  // Watermelon rind: dark green stripes with wavy edges round a lighter green (v goes around).
        Image img(S, S);
        Fill(img, [](float u, float v) {
            float wave = Fbm(u, v, 4, 4, 151) * 0.12f;
            float s = std::sin((v * 14.0f + wave * 14.0f) * 6.2831f) * 0.5f + 0.5f;
            // Dark and light stripes share a hue: the melon reads green at any distance.
            glm::vec4 light = glm::mix(Rgb(0.4f, 0.68f, 0.26f), Rgb(0.48f, 0.78f, 0.3f), Fbm(u, v, 16, 3, 152));
            float k = glm::mix(1.0f, 0.38f + 0.08f * Fbm(u, v, 16, 3, 153), glm::smoothstep(0.35f, 0.6f, s));
            return glm::vec4(glm::vec3(light) * k, 1.0f);
        });
        ok &= Save(img, dir / "melon_rind.png");
    }
    {  // Watermelon flesh: juicy red with lighter fibres.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            float f = Fbm(u * 0.5f, v * 2.0f, 8, 4, 161);
            return glm::mix(Rgb(0.86f, 0.16f, 0.2f), Rgb(0.98f, 0.36f, 0.38f), f);
        });
        Spots(img, 500, 0.003f, 0.01f, 2.0f, 162,
              [](glm::vec4 b, float d, float) { return glm::mix(b, Rgb(1.0f, 0.5f, 0.5f), d * 0.35f); });
        ok &= Save(img, dir / "melon_flesh.png");
    }
    {  // The pale layer under the rind.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.86f, 0.92f, 0.72f), Rgb(0.95f, 0.97f, 0.84f), Fbm(u, v, 8, 3, 171));
        });
        ok &= Save(img, dir / "melon_white.png");
    }
    {  // Cucumber peel: deep green with pale speckles and long streaks.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            float st = Fbm(u * 0.2f, v * 6.0f, 8, 4, 181);
            return glm::mix(Rgb(0.08f, 0.26f, 0.08f), Rgb(0.22f, 0.42f, 0.16f), st);
        });
        Spots(img, 260, 0.003f, 0.008f, 1.3f, 182,
              [](glm::vec4 b, float d, float) { return glm::mix(b, Rgb(0.7f, 0.8f, 0.5f), d * 0.7f); });
        ok &= Save(img, dir / "cucumber_skin.png");
    }
    {  // Cucumber flesh: watery pale green.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.72f, 0.86f, 0.55f), Rgb(0.82f, 0.93f, 0.66f), Fbm(u, v, 8, 4, 191));
        });
        ok &= Save(img, dir / "cucumber_flesh.png");
    }
    {  // Cucumber seed bed: translucent with flat oval seeds.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.8f, 0.87f, 0.6f), Rgb(0.9f, 0.94f, 0.74f), Fbm(u, v, 8, 3, 201));
        });
        Spots(img, 160, 0.012f, 0.02f, 2.2f, 202, [](glm::vec4 b, float d, float) {
            return glm::mix(b, Rgb(0.98f, 0.97f, 0.85f), glm::smoothstep(0.0f, 0.3f, d));
        });
        ok &= Save(img, dir / "cucumber_seeds.png");
    }
    {  // Roll skin: the browned outside of a rolled sponge.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.58f, 0.34f, 0.15f), Rgb(0.74f, 0.48f, 0.22f), Fbm(u, v, 8, 5, 211));
        });
        ok &= Save(img, dir / "roll_skin.png");
    }
    {  // Jam: glossy raspberry with seeds.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.62f, 0.05f, 0.14f), Rgb(0.82f, 0.15f, 0.24f), Fbm(u, v, 8, 4, 221));
        });
        Spots(img, 200, 0.003f, 0.006f, 1.4f, 222,
              [](glm::vec4 b, float d, float) { return glm::mix(b, Rgb(0.95f, 0.75f, 0.45f), d * 0.6f); });
        ok &= Save(img, dir / "jam.png");
    }
    {  // Carrot: orange with the faint rings of its growth across the root.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            float ring = std::sin((u * 40.0f + Fbm(u, v, 4, 3, 231) * 3.0f) * 6.2831f) * 0.5f + 0.5f;
            glm::vec4 c = glm::mix(Rgb(0.9f, 0.42f, 0.08f), Rgb(0.98f, 0.55f, 0.14f), Fbm(u, v, 8, 4, 232));
            return glm::mix(c, c * 0.82f, glm::smoothstep(0.85f, 1.0f, ring));
        });
        ok &= Save(img, dir / "carrot.png");
    }
    {  // Carrot cut: a bright cortex that the core's paler disc sits in.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.97f, 0.5f, 0.1f), Rgb(1.0f, 0.6f, 0.18f), Fbm(u, v, 8, 4, 241));
        });
        ok &= Save(img, dir / "carrot_cut.png");
    }
    {  // Salami: dark red meat with white fat and a few peppercorns.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.5f, 0.08f, 0.1f), Rgb(0.66f, 0.16f, 0.16f), Fbm(u, v, 8, 4, 251));
        });
        Spots(img, 150, 0.006f, 0.014f, 1.3f, 252, [](glm::vec4 b, float d, float) {
            return glm::mix(b, Rgb(0.98f, 0.9f, 0.86f), glm::smoothstep(0.0f, 0.25f, d));
        });
        Spots(img, 40, 0.004f, 0.007f, 1.0f, 253, [](glm::vec4 b, float d, float) {
            return glm::mix(b, Rgb(0.1f, 0.08f, 0.06f), glm::smoothstep(0.0f, 0.3f, d));
        });
        ok &= Save(img, dir / "salami.png");
    }
    {  // Salami casing: red-brown dusted with white bloom.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            float bloom = Fbm(u, v, 16, 4, 261);
            return glm::mix(Rgb(0.42f, 0.12f, 0.1f), Rgb(0.88f, 0.84f, 0.8f),
                            glm::smoothstep(0.45f, 0.75f, bloom) * 0.55f);
        });
        ok &= Save(img, dir / "salami_skin.png");
    }
    {  // Pattern strip of the salami: alpha 1 over the strings' spans.
        Image img(128, 4);
        Fill(img, [](float u, float) {
            for (const Span& s : SALAMI_STRINGS)
                if (u >= s.from && u <= s.to) return glm::vec4(1.0f, 0.2f, 0.2f, 1.0f);
            return glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
        });
        ok &= Save(img, dir / "salami_pattern.png");
    }
    {  // Pastry: golden glaze, darker where it rose.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.72f, 0.45f, 0.18f), Rgb(0.9f, 0.66f, 0.32f), Fbm(u, v, 6, 5, 271));
        });
        Spots(img, 160, 0.006f, 0.02f, 1.8f, 272,
              [](glm::vec4 b, float d, float) { return glm::mix(b, b * 0.8f, d * 0.6f); });
        ok &= Save(img, dir / "pastry.png");
    }
    {  // Pie filling: pink pressed meat with paler specks.
        Image img(S, S);
        Fill(img, [](float u, float v) {
            return glm::mix(Rgb(0.82f, 0.5f, 0.46f), Rgb(0.92f, 0.62f, 0.56f), Fbm(u, v, 8, 4, 281));
        });
        Spots(img, 500, 0.003f, 0.01f, 1.5f, 282,
              [](glm::vec4 b, float d, float) { return glm::mix(b, Rgb(0.96f, 0.82f, 0.76f), d * 0.6f); });
        ok &= Save(img, dir / "pie_filling.png");
    }
    {  // Egg cut face: white round a yolk (an egg cut away from its middle shows mostly white).
        Image img(128, 128);
        Fill(img, [](float u, float v) {
            float r = glm::length(glm::vec2(u, v) - 0.5f) * 2.0f;
            return glm::mix(Rgb(1.0f, 0.78f, 0.18f), Rgb(0.98f, 0.97f, 0.93f), glm::smoothstep(0.5f, 0.56f, r));
        });
        ok &= Save(img, dir / "egg_cut.png");
    }
    return ok;
}

}  // namespace Textures

// gen-ui-sprites: the interface pictures, drawn from signed-distance shapes with one-pixel smooth
// edges, straight alpha, at 1.5 pixels per reference unit.
//
// Pictures (white unless noted, for tinting):
//   nine-slice  panel, panel_outline (corner radius 36, outline 6); capsule (radius 90),
//               capsule_outline (radius 66): shorter ones shrink to half their height; shadow_panel
//               (the panel blurred by 8, reaching 12 past the panel it lies under); bar_back,
//               bar_outline (radius 36, outline 4), bar_fill (radius 36); badge (radius 24);
//               page_dot (radius 12)
//   plain       circle, circle_outline (160 across), square (a plain quad; its edges repeat into
//               its margin so a stretched quad stays hard-edged), glow (radial, 192 across)
//   wheel       wheel_wedge (one 45° slice of a 320-radius wheel, pivot at its apex),
//               wheel_pointer (pivot on its round head); dial_needle (pivot on its hub)
//   icons       96 square, 6-unit strokes: coin (gold), coin_mono, knife, shop, collection, gear,
//               sound_on, sound_off, vibration_on, vibration_off, zen, restart, skip, advert, lock,
//               check, star, star_outline, arrow (right), close, wheel, hand (coloured; pivot on
//               the finger's pad), question, heart, heart_filled, target, scales, fish,
//               fish_outline
//   confetti    confetti_strip, confetti_circle, confetti_triangle, confetti_star, confetti_curl
//
// Usage: gen-ui-sprites [OUT_DIR]   (default: the source tree's assets/ui)
#include "Atlas.h"
#include "IconPictures.h"
#include "PanelPictures.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: gen-ui-sprites [OUT_DIR]\n";
        return 2;
    }
    std::filesystem::path out = argc == 2 ? std::filesystem::path(argv[1]) : std::filesystem::path(PARING_UI_DIR);
    Atlas atlas;
    for (auto list : {PanelPictures(), IconPictures()}) {
        for (const Picture& p : list) {
            if (!atlas.Add(p)) return 1;
        }
    }
    if (!atlas.Write(out)) return 1;
    std::cout << "gen-ui-sprites: wrote " << out.string() << "\n";
    return 0;
}

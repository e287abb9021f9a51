#pragma once
#include "Synth.h"

#include <string>
#include <vector>

// The recipes of the game's sounds. Loops (`loop` true) repeat without a seam; one-shots start
// and end in silence.
class SoundBank {
public:
    struct Sound {
        std::string file;
        bool loop;
        Synth::Buffer samples;
    };
    static std::vector<Sound> All();

    static Synth::Buffer SawLoop();
    static Synth::Buffer SaberHum();
    static Synth::Buffer ChainsawLoop();
    static Synth::Buffer KnifeSwish();
    static Synth::Buffer TrayHit();
    static Synth::Buffer Win();
    static Synth::Buffer Lose();
    static Synth::Buffer Score();
    static Synth::Buffer Find();
    static Synth::Buffer Tap();
};

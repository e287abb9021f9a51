#pragma once
#include "util/BaseBehaviour.h"

namespace Quillfen::Utils {

// The display element that receives flying particles; it swells and settles back when one
// arrives.
class ParticleTarget : public BaseBehaviour {
public:
    bool enableBlink = true;

    void Blink();
    int BlinkCount() const { return blinks; }

private:
    int blinks = 0;
};

}  // namespace Quillfen::Utils

#pragma once
#include "Picture.h"

#include <vector>

// Nine-slice panels, capsules and bar parts, plain shapes (circles, the square, the glow, the
// wheel's wedge and pointer, the dial's needle) and confetti pieces. All white, for tinting.
std::vector<Picture> PanelPictures();

#pragma once
#include "Picture.h"

#include <vector>

// The icons, 96 units square with 6-unit strokes: white line drawings (small solid details where a
// symbol needs weight) for tinting, except the gold coin and the swipe hint's hand.
std::vector<Picture> IconPictures();

#pragma once

// How a knife moves and sounds. Belongs to the knife component; kept on its own so content
// records and the starter tables can name it without pulling in gameplay.
enum class BladeType { DEFAULT = 0, SAW = 1, LIGHTSABER = 2, CHAINSAW = 3 };

#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Game;
class LevelData;
class Material;
class Mesh;
class SliceableObject;

// Shows the player where a piece that must not be cut lies inside the object: red stripes across
// the object's outside over the piece's extent along the cutting axis. Pieces that already show
// on the outside (their own colour is the sign) are not marked. It follows the game's level: when
// a level's object is in place and the level forbids a hidden piece, the object (and the body and
// slices made from it) draw with marked copies of its materials; the template's own materials,
// which pictures of the object are made with, are never marked. The next level gives the object
// its own materials back.
class PieceMarker : public Component {
public:
    static constexpr const char* KEYWORD = "USE_MARK";
    static constexpr const char* PROPERTY = "_Mark";

    void Init(::Game* game);

    // The object's extent along x to mark for a goal's forbidden submeshes: from the nearest to
    // the farthest hidden one; nothing when none is hidden.
    static std::optional<std::pair<float, float>> HiddenSpan(const Mesh& mesh, const std::vector<int>& forbidden);
    // Whether every vertex of the submesh lies inside the box of the object's other submeshes,
    // so that none of it can show on the outside.
    static bool IsInside(const Mesh& mesh, int submesh);

    void Update() override;

private:
    void Apply(::SliceableObject& object, const LevelData& level);
    void Restore();

    Ref<::Game> game;
    const ::SliceableObject* seenObject = nullptr;
    const LevelData* seenLevel = nullptr;
    Ref<::SliceableObject> markedObject;
    std::vector<std::shared_ptr<Material>> originals;  // of markedObject
};

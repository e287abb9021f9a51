#pragma once
#include "platform/core/Object.h"

#include <set>
#include <vector>

class Game;
class SceneObject;

// The pieces a find level asks for: which ones the cuts have opened (the slicer leaves those out
// of every later piece), and the found pieces on their way to the display, where they count.
class FoundPieces {
public:
    explicit FoundPieces(Game& owner) : game(owner) {}

    // Takes the pieces the cut just ended has opened out of the body and the slice, and flies
    // each to the display; a piece that cannot be shown counts at once.
    void RemoveOpened();
    // A level that is cleared takes the flying pieces along.
    void Clear();
    const std::set<int>& SubmeshesCut() const { return submeshesCut; }

private:
    void FlyToDisplay(SceneObject& piece, int target);

    Game& game;
    std::set<int> submeshesCut;
    std::vector<Ref<SceneObject>> flyingPieces;
};

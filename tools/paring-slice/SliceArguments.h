#pragma once
#include <set>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

// Command line of paring-slice:
//   paring-slice IN.gltf OUT.gltf --point X,Y,Z --normal X,Y,Z [--cuts N --from X,Y,Z --to X,Y,Z]
//                [--clear I,J,...] [--flip-cap-x]
struct SliceArguments {
    std::string input;
    std::string output;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    int cuts = 0;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    std::set<int> clear;
    bool flipCapX = false;
    bool help = false;

    // False with a message naming the argument when the command line is not valid.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    // False with a message when --clear names a submesh the loaded input does not have.
    bool CheckClear(int submeshCount, std::string& error) const;

    static const char* Usage();
};

/*
 * Keeps the enabled lights in enabling order, so Main gives the earliest one still enabled; when
 * that is disabled, the next takes over.
 */
#include "platform/render/Light.h"

#include <algorithm>

namespace {
std::vector<Light*>& Live() {
    static std::vector<Light*> live;
    return live;
}
}  // namespace

const std::vector<Light*>& Light::All() {
    return Live();
}
Light* Light::Main() {
    return Live().empty() ? nullptr : Live().front();
}
void Light::OnEnable() {
    Live().push_back(this);
}
void Light::OnDisable() {
    auto& l = Live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

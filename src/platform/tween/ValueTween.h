#pragma once
#include "platform/tween/Tween.h"

#include <functional>
#include <type_traits>
#include <utility>

template <typename T>
concept TweenableValue = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
    std::is_same_v<T, glm::vec4>;

// Moves a value from where it is when the tween starts (or from From()) to `end`, through a
// getter and a setter. With SetRelative the end is an offset from the start.
template <TweenableValue T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> read, std::function<void(T)> write, T endValue, float seconds)
        : Tween(seconds), getter(std::move(read)), setter(std::move(write)), end(endValue) {}

    bool SetFrom(const TweenValue& value, bool applyNow) override {
        const T* v = std::get_if<T>(&value);
        if (!v) return false;
        from = *v;
        hasFrom = true;
        if (applyNow && !TargetLost()) setter(from);
        return true;
    }

protected:
    void Begin() override {
        if (!hasFrom) from = getter();
        to = Relative() ? from + end : end;
    }

    void Apply(float t) override {
        float e = Eased(t);
        setter(t >= 1.0f && e == 1.0f ? to : from + (to - from) * e);
    }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T end;
    T from{};
    T to{};
    bool hasFrom = false;
};

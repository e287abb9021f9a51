#pragma once
#include <cstddef>
#include <vector>

// A curve of keys with tangents, evaluated as cubic Hermite segments between keys (each key's
// out-tangent and the next key's in-tangent, in value per unit of time). Outside the keys the
// curve holds the first or last value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Keys are kept sorted by time.
    void AddKey(const Keyframe& key);
    void AddKey(float time, float value);
    const std::vector<Keyframe>& Keys() const { return keys; }
    size_t Length() const { return keys.size(); }

    float Evaluate(float time) const;

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

private:
    std::vector<Keyframe> keys;
};

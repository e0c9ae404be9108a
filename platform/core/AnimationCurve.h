#pragma once

#include <memory>
#include <vector>

// A keyframed curve. Between keys it is a cubic Hermite spline using the left key's
// out tangent and the right key's in tangent; outside the keys it holds the end value.
// Copies share their keys until one of them adds a key: every piece carries curves.
class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys_);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;
    void AddKey(Key key);
    const std::vector<Key>& Keys() const;
    float Length() const;

private:
    std::shared_ptr<const std::vector<Key>> keys;  // sorted by time; null when there are none
};

/*
 * Builds keyed curves and evaluates them. The keys sit in a shared, immutable vector sorted by
 * time; copies of a curve point to the same one, and AddKey swaps in a changed vector instead of
 * editing it. Evaluate relies on that order and on the pointer being null exactly when there are
 * no keys.
 */
#include "platform/core/AnimationCurve.h"

#include <algorithm>

AnimationCurve::AnimationCurve(std::vector<Key> keys_) {
    // Stable, so keys with equal times keep the order they were given in, and the later one wins
    // after that time.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (!keys_.empty()) keys = std::make_shared<const std::vector<Key>>(std::move(keys_));
}

const std::vector<AnimationCurve::Key>& AnimationCurve::Keys() const {
    static const std::vector<Key> none;
    return keys ? *keys : none;
}

float AnimationCurve::Length() const {
    const std::vector<Key>& k = Keys();
    return k.empty() ? 0 : k.back().time - k.front().time;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Both tangents equal to the slope make the cubic a straight line: (0, 0) to (2, 4) gives 2.
    // Equal times would divide by zero, so they get slope 0.
    const float slope = t1 == t0 ? 0 : (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::AddKey(Key key) {
    // Other copies keep the keys they had.
    std::vector<Key> changed = Keys();
    // Goes after any keys of the same time, matching the constructor's order.
    auto at = std::upper_bound(changed.begin(), changed.end(), key.time, [](float t, const Key& k) { return t < k.time; });
    changed.insert(at, key);
    keys = std::make_shared<const std::vector<Key>>(std::move(changed));
}

float AnimationCurve::Evaluate(float time) const {
    if (!keys) return 0;
    const std::vector<Key>& k = *keys;
    // Past these two checks the time lies strictly between the first and last key, so a second key
    // exists for the search below.
    if (time <= k.front().time) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    // The first key after `time`: most curves have two or three keys, which a plain
    // look from the front finds sooner than a binary search (same key either way).
    auto right = k.begin() + 1;
    if (k.size() <= 8)
        while (right + 1 != k.end() && !(time < right->time)) ++right;
    else
        right = std::upper_bound(k.begin(), k.end(), time, [](float t, const Key& key) { return t < key.time; });
    auto left = right - 1;
    const float dt = right->time - left->time;
    if (dt <= 0) return right->value;
    const float s = (time - left->time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for s from 0 to 1. Tangents are per unit of time, so dt scales them to the
    // segment. EaseInOut(0, 0, 1, 1) at 0.25 has only h01 left: 0.15625.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * left->value + h10 * dt * left->outTangent + h01 * right->value + h11 * dt * right->inTangent;
}

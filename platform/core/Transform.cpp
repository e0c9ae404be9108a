#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
// The web build's library has no std::bit_cast; a copy compiles to the same move.
std::uint32_t Bits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
}  // namespace

// Most transforms (a board, its pieces) neither turn nor scale: scaling by 1 and turning
// by 0 change no bit, so those steps are skipped.
// Asked at every level of every placement: the bits answer exactly what the float
// comparisons would (either zero, exactly one; a NaN is neither) without their NaN tests.
bool Transform::MovesOnly() const {
    constexpr std::uint32_t kOne = 0x3f800000;  // 1.0f
    constexpr std::uint64_t kOnes = std::uint64_t{kOne} << 32 | kOne;
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "x, y and z lie side by side");
    std::uint64_t xy;
    std::memcpy(&xy, &localScale, sizeof xy);
    const std::uint32_t turn = Bits(localRotation) << 1;  // the sign aside
    return (turn | (xy ^ kOnes) | (Bits(localScale.z) ^ kOne)) == 0;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = MovesOnly() ? local + localPosition : Rotate(Scale(local, localScale), localRotation) + localPosition;
    return parent ? parent->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent ? parent->InverseTransformPoint(world) : world;
    if (MovesOnly()) return p - localPosition;
    p = Rotate(p - localPosition, -localRotation);
    return {SafeDiv(p.x, localScale.x), SafeDiv(p.y, localScale.y), SafeDiv(p.z, localScale.z)};
}

Vector3 Transform::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

float Transform::Rotation() const { return parent ? parent->Rotation() + localRotation : localRotation; }

void Transform::SetRotation(float worldDegrees) {
    localRotation = parent ? worldDegrees - parent->Rotation() : worldDegrees;
}

Vector3 Transform::LossyScale() const {
    return parent ? Scale(parent->LossyScale(), localScale) : localScale;
}

void Transform::PositionAndLossyScale(Vector3& position, Vector3& lossyScale) const {
    // The scale is the product from the root down, as LossyScale multiplies it; the
    // chain is kept on the stack for that, and a deeper one is asked the long way.
    constexpr int kMaxDepth = 16;
    const Transform* chain[kMaxDepth];
    int depth = 0;
    Vector3 p = localPosition;
    for (const Transform* t = parent; t; t = t->parent) {
        if (depth == kMaxDepth) {
            position = Position();
            lossyScale = LossyScale();
            return;
        }
        chain[depth++] = t;
        p = t->MovesOnly() ? p + t->localPosition : Rotate(Scale(p, t->localScale), t->localRotation) + t->localPosition;
    }
    Vector3 s = depth > 0 ? chain[depth - 1]->localScale : localScale;
    for (int i = depth - 2; i >= 0; --i) s = Scale(s, chain[i]->localScale);
    if (depth > 0) s = Scale(s, localScale);
    position = p;
    lossyScale = s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent || newParent == this) return;
    for (Transform* t = newParent; t; t = t->parent)
        if (t == this) return;  // would make a cycle
    // Read only when kept: a new object is put under its parent as it is.
    const Vector3 worldPos = worldPositionStays ? Position() : Vector3{};
    const float worldRot = worldPositionStays ? Rotation() : 0;
    const Vector3 worldScale = worldPositionStays ? LossyScale() : Vector3{};
    DetachFromParent();
    parent = newParent;
    if (parent) parent->children.push_back(this);
    gameObject->ForgetActiveBelow();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3{1, 1, 1};
        localScale = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
        if (ps.z == 0) localScale.z = 1;
    }
}

void Transform::DetachFromParent() {
    if (!parent) return;
    auto& siblings = parent->children;
    // A child is listed once; the ones that come and go were mostly added last.
    const auto at = std::find(siblings.rbegin(), siblings.rend(), this);
    if (at != siblings.rend()) siblings.erase(std::next(at).base());
    parent = nullptr;
    gameObject->ForgetActiveBelow();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* child : children)
        if (child->gameObject->name == name) return child;
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!parent) return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

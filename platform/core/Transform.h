#pragma once

#include "platform/core/Vector3.h"

#include <string>
#include <vector>

class GameObject;

// Position, rotation about z (degrees, counter-clockwise) and scale, relative to the parent.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* GetGameObject() const { return gameObject; }

    Vector3 localPosition;
    float localRotation = 0;
    Vector3 localScale{1, 1, 1};

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 LossyScale() const;
    // Position() and LossyScale() together, bit for bit, with one climb of the parents.
    void PositionAndLossyScale(Vector3& position, Vector3& lossyScale) const;

    // Maps a point from this transform's local space to world space and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const { return parent; }
    // Re-parents; by default the world position, rotation and scale stay where they are.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name; nullptr when there is none.
    Transform* Find(const std::string& name) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    bool MovesOnly() const;

    GameObject* gameObject;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

// The thing that travels through a discrete-event model. Entity types, attributes, names and
// timers arrive with the entity registry; until then every entity is of a mutable type, so
// releasing one deletes it.
#pragma once

class HXExecBlock;

class DesEntity {
public:
    DesEntity() = default;
    DesEntity(const DesEntity& other) = default;
    DesEntity& operator=(const DesEntity& other) = default;

    // A copy of this entity; reset asks for attributes at their initial values.
    DesEntity* Clone(bool reset) const;
    // Gives the entity up: an entity of a mutable type is deleted.
    void Release();

    // The exec block that received the entity last; set by the delivering output port.
    HXExecBlock* GetHolder() const { return holder_; }
    void SetHolder(HXExecBlock* block) { holder_ = block; }

private:
    HXExecBlock* holder_ = nullptr;  // not owned
};

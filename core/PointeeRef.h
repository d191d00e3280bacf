// Intrusive shared pointer over Pointee objects: each non-null PointeeRef holds one count, and
// the last one to let go deletes the object through its virtual destructor.
#pragma once

#include "core/Pointee.h"

#include <utility>

template <class T>
class PointeeRef {
public:
    PointeeRef() = default;
    // Takes one count; a newly created object thereby gets count 1.
    explicit PointeeRef(T* object) : object_(object) { Hold(object_); }
    PointeeRef(const PointeeRef& other) : object_(other.object_) { Hold(object_); }
    PointeeRef(PointeeRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    PointeeRef(const PointeeRef<U>& other) : object_(other.Get()) { Hold(object_); }
    ~PointeeRef() { Release(); }

    // Holds the new object before letting go of the old, so self-assignment keeps it alive.
    PointeeRef& operator=(const PointeeRef& other) { return Reset(other.object_); }
    PointeeRef& operator=(PointeeRef&& other) noexcept
    {
        if (this != &other) {
            Release();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    PointeeRef& Reset(T* object)
    {
        Hold(object);
        Release();
        object_ = object;
        return *this;
    }
    void Release()
    {
        T* object = std::exchange(object_, nullptr);
        if (object && --object->count_ == 0)
            Pointee::Destroy(object);
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    static void Hold(T* object)
    {
        if (object)
            ++object->count_;
    }

    T* object_ = nullptr;   // null, or an object holding one count for this pointer
};

template <class T, class U>
bool operator==(const PointeeRef<T>& a, const PointeeRef<U>& b) { return a.Get() == b.Get(); }

// Base of the data model's shared objects, held through PointeeRef. The count is a plain int:
// every call arrives on one thread.
#pragma once

class Pointee {
public:
    virtual ~Pointee() = default;

    int GetCount() const { return count_; }

protected:
    Pointee() = default;
    // A copy is a new object: it has no holders yet.
    Pointee(const Pointee&) : count_(0) {}
    // The count belongs to this object's holders, never to the object assigned from.
    Pointee& operator=(const Pointee&) { return *this; }

private:
    template <class T>
    friend class PointeeRef;
    // Out of line: inlined releases keep only the decrement and a call.
    static void Destroy(Pointee* object);

    int count_ = 0;   // number of PointeeRef holders
};

#include "core/EventCalendar.h"

// Inline so that the rebalancing below calls it directly rather than through the
// shared library's symbol table.
inline void EventCalendar::Rotate(DesEvent* top, int side)
{
    DesEvent* up = Links(top).child[!side];
    DesEvent* inner = Links(up).child[side];
    Links(top).child[!side] = inner;
    if (inner != nullptr)
        Links(inner).parent = top;
    DesEvent* parent = Links(top).parent;
    Links(up).parent = parent;
    if (parent == nullptr)
        root_ = up;
    else
        Links(parent).child[Links(parent).child[1] == top] = up;
    Links(up).child[side] = top;
    Links(top).parent = up;
}

void EventCalendar::RebalanceAfterInsert(DesEvent* event, DesEvent* parent, DesEvent* grandparent)
{
    // A red parent is not the root, so grandparent is set.
    for (;;) {
        const int side = Links(grandparent).child[1] == parent;
        DesEvent* uncle = Links(grandparent).child[!side];
        if (IsRed(uncle)) {
            Links(parent).red = Links(uncle).red = false;
            Links(grandparent).red = true;
            event = grandparent;
            parent = Links(event).parent;
            if (!IsRed(parent))
                break;
            grandparent = Links(parent).parent;
            continue;
        }
        if (Links(parent).child[!side] == event) {
            Rotate(parent, side);
            parent = event;
        }
        Links(parent).red = false;
        Links(grandparent).red = true;
        Rotate(grandparent, !side);
        break;
    }
    Links(root_).red = false;
}

void EventCalendar::RebalanceLeftSpine(DesEvent* parent)
{
    // shortSide is parent's left child; every node on the left spine is its parent's left child,
    // so only the mirror case of the general rebalancing arises.
    DesEvent* shortSide = nullptr;
    while (shortSide != root_ && !IsRed(shortSide)) {
        DesEvent* sibling = Links(parent).child[1];
        if (Links(sibling).red) {
            Links(sibling).red = false;
            Links(parent).red = true;
            Rotate(parent, 0);
            sibling = Links(parent).child[1];
        }
        if (!IsRed(Links(sibling).child[0]) && !IsRed(Links(sibling).child[1])) {
            Links(sibling).red = true;
            shortSide = parent;
            parent = Links(parent).parent;
            continue;
        }
        if (!IsRed(Links(sibling).child[1])) {
            Links(Links(sibling).child[0]).red = false;
            Links(sibling).red = true;
            Rotate(sibling, 1);
            sibling = Links(parent).child[1];
        }
        Links(sibling).red = Links(parent).red;
        Links(parent).red = false;
        Links(Links(sibling).child[1]).red = false;
        Rotate(parent, 0);
        return;
    }
    Links(shortSide).red = false;
}

// The one failure of the data model: the host's memory-allocation diagnostic, with no
// identifier or text of its own.
#pragma once

[[noreturn]] void ThrowDataModelError();

// What the host made; null, when it could not make it, raises.
template <class T>
T* Made(T* made)
{
    if (made == nullptr)
        ThrowDataModelError();
    return made;
}

// Narrows to int; NaN, infinities and values beyond the int range raise.
int CheckedDoubleToInt(double value);
// Narrows a count or dimension to int; values beyond the int range raise.
int CheckedSizeToInt(unsigned long long value);

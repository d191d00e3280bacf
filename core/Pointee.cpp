/*
 * Deletes a released object, relying on Pointee's virtual destructor for derived cleanup.
 */
#include "core/Pointee.h"

void Pointee::Destroy(Pointee* object) { delete object; }

/*
 * Copies itself for the host and reports the shared domain name.
 */
#include "framework/HXDomainMgr.h"

#include "framework/DomainRegistration.h"

DADomainMgr* HXDomainMgr::clone() const
{
    return new HXDomainMgr(*this);
}

const char* HXDomainMgr::GetDomainName() const
{
    return kHalvexDomainName;
}

// The domain's edit-time manager: the host's hooks are all left empty.
#pragma once

#include <korrin/model/kr_domain_mgr.h>

class HXDomainMgr : public DADomainMgr {
public:
    DADomainMgr* clone() const override;
    const char* GetDomainName() const override;
};

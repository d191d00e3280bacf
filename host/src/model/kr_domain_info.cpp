/*
 * Holds the process-wide registry of domains and answers whether two port types may be joined.
 * Registering hands a new DomainInfo to the domain's callback, which fills in its port types and
 * images; the result is stored only if the callback succeeded and kept the registered name.
 * Lookups split a qualified name into domain and type, and compatibility is decided by comparing
 * such names.
 */
#include <korrin/model/kr_domain_info.h>

#include "diagnostics/kn_raise.h"

#include <algorithm>
#include <map>

namespace {
// Built on first use, so a registration made during static initialisation finds it ready.
std::map<std::string, std::unique_ptr<DomainInfo>>& domains()
{
    static std::map<std::string, std::unique_ptr<DomainInfo>> registered;
    return registered;
}

std::string callbackFailure(const knsvDiagnosticPtr& diagnostic)
{
    // Only the first item's message is reported; a diagnostic without items gives an empty text.
    if (diagnostic && !diagnostic->items.empty())
        return diagnostic->items.front().message;
    return "";
}
}  // namespace

DomainPortType::DomainPortType(std::string domainName, std::string name)
    : domainName_(std::move(domainName)), name_(std::move(name))
{
}

void DomainPortType::addCompatiblePortType(const DomainPortType* other)
{
    // The name is kept instead of the pointer, so the entry stays usable if the other domain is
    // registered anew. Null is ignored.
    if (other)
        compatibleQualified_.push_back(other->getQualifiedName());
}

// Looks in this type's own list only; knArePortTypesCompatible asks both ways.
bool DomainPortType::isCompatibleWith(const DomainPortType& other) const
{
    const std::string name = other.getQualifiedName();
    return std::find(compatibleQualified_.begin(), compatibleQualified_.end(), name) != compatibleQualified_.end();
}

DomainInfo::DomainInfo(std::string registeredName) : name_(std::move(registeredName)) {}

void DomainInfo::setName(const char* name) { name_ = name ? name : ""; }
void DomainInfo::setVersion(const char* version) { version_ = version ? version : ""; }
void DomainInfo::setIconLoader(const char* functionName) { iconLoader_ = functionName ? functionName : ""; }

DomainPortType* DomainInfo::addPortType(const char* name)
{
    // Null tells the caller that the name is missing, empty or already used in this domain.
    if (!name || !*name || findPortType(name))
        return nullptr;
    // The type copies the domain name as it is now; a later setName does not change it.
    portTypes_.push_back(std::make_unique<DomainPortType>(name_, name));
    return portTypes_.back().get();
}

const DomainImage* DomainInfo::loadImage(const char* fileName)
{
    if (!fileName || !*fileName)
        return nullptr;
    // Each call adds an image, even for a file name seen before. The returned pointer stays valid
    // as the list grows, since the list holds pointers.
    images_.push_back(std::make_unique<DomainImage>(fileName));
    return images_.back().get();
}

const DomainPortType* DomainInfo::findPortType(const std::string& name) const
{
    for (const auto& type : portTypes_)
        if (type->getName() == name)
            return type.get();
    return nullptr;
}

void knRegisterDomainInfo(const char* domainName, knDomainInfoCallback callback)
{
    if (!domainName || !*domainName || !callback)
        knRaise("Korrin:DomainRegistrationError", "A domain needs a name and a callback.");
    auto info = std::make_unique<DomainInfo>(domainName);
    knsvDiagnosticPtr result;
    try {
        // A callback can fail by throwing a diagnostic or by returning one with items; null or an
        // empty diagnostic means success.
        result = callback(info.get());
    } catch (const knsvDiagnosticException& e) {
        knRaise("Korrin:DomainRegistrationError",
                "The domain '" + std::string(domainName) + "' failed to describe itself: " + e.message());
    }
    if (result && !result->items.empty())
        knRaise("Korrin:DomainRegistrationError", "The domain '" + std::string(domainName) +
                                                      "' failed to describe itself: " + callbackFailure(result));
    // The callback may have called setName. Without this check the registry key and the name
    // inside could differ.
    if (info->getName() != domainName)
        knRaise("Korrin:DomainRegistrationError", "The domain '" + std::string(domainName) +
                                                      "' described itself as '" + info->getName() + "'.");
    // Registering a name again destroys the earlier DomainInfo, so pointers obtained from the
    // lookups below end with it.
    domains()[domainName] = std::move(info);
}

const DomainInfo* knFindDomainInfo(const std::string& domainName)
{
    const auto found = domains().find(domainName);
    return found == domains().end() ? nullptr : found->second.get();
}

const DomainPortType* knFindDomainPortType(const std::string& qualifiedName)
{
    // The first dot divides the name: "D.a.b" is type "a.b" of domain "D". A name without a dot
    // finds nothing.
    const std::size_t dot = qualifiedName.find('.');
    if (dot == std::string::npos)
        return nullptr;
    const DomainInfo* info = knFindDomainInfo(qualifiedName.substr(0, dot));
    return info ? info->findPortType(qualifiedName.substr(dot + 1)) : nullptr;
}

bool knArePortTypesCompatible(const std::string& qualifiedA, const std::string& qualifiedB)
{
    const DomainPortType* a = knFindDomainPortType(qualifiedA);
    const DomainPortType* b = knFindDomainPortType(qualifiedB);
    // One side listing the other is enough. Unregistered types are never compatible, and a type
    // fits itself only if it lists itself.
    return a && b && (a->isCompatibleWith(*b) || b->isCompatibleWith(*a));
}

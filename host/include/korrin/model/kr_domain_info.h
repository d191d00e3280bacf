// Domains as the host knows them: a name, a version, an icon loader and entity port types
// with the types each is compatible with. A domain describes itself through a callback that
// fills a DomainInfo.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An image the host loaded for a port type; only its file name is kept.
class DomainImage {
public:
    explicit DomainImage(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& getFileName() const { return fileName_; }

private:
    std::string fileName_;
};

// An entity port type of one domain. Blocks name it qualified: "<domain>.<type>".
class DomainPortType {
public:
    DomainPortType(std::string domainName, std::string name);

    const std::string& getName() const { return name_; }
    std::string getQualifiedName() const { return domainName_ + "." + name_; }

    void setImage(const DomainImage* image) { image_ = image; }
    const DomainImage* getImage() const { return image_; }
    void setProperties(std::uint16_t first, std::uint16_t second) { properties_[0] = first, properties_[1] = second; }
    std::uint16_t getProperty(int i) const { return properties_[i & 1]; }
    // Compatibility goes one way; a null type adds nothing.
    void addCompatiblePortType(const DomainPortType* other);
    bool isCompatibleWith(const DomainPortType& other) const;

private:
    std::string domainName_;
    std::string name_;
    const DomainImage* image_ = nullptr;              // owned by the domain's DomainInfo
    std::uint16_t properties_[2] = {0, 0};
    std::vector<std::string> compatibleQualified_;    // qualified names
};

class DomainInfo {
public:
    explicit DomainInfo(std::string registeredName);

    void setName(const char* name);
    void setVersion(const char* version);
    void setIconLoader(const char* functionName);
    void setFlag(int flag) { flag_ = flag; }
    // A new port type of this domain; null for a null or empty name or one already added.
    DomainPortType* addPortType(const char* name);
    // Null for a null or empty file name; the image lives as long as this record.
    const DomainImage* loadImage(const char* fileName);

    const std::string& getName() const { return name_; }
    const std::string& getVersion() const { return version_; }
    const std::string& getIconLoader() const { return iconLoader_; }
    int getFlag() const { return flag_; }
    const DomainPortType* findPortType(const std::string& name) const;  // unqualified; null when none
    int getNumPortTypes() const { return static_cast<int>(portTypes_.size()); }

private:
    std::string name_;
    std::string version_;
    std::string iconLoader_;
    int flag_ = 0;
    std::vector<std::unique_ptr<DomainPortType>> portTypes_;  // owned
    std::vector<std::unique_ptr<DomainImage>> images_;        // owned
};

// The callback fills the record; a diagnostic with items (or a throw) is a failure.
using knDomainInfoCallback = knsvDiagnosticPtr (*)(DomainInfo* info);

// Runs the callback on a fresh record and keeps it under the domain name, replacing an
// earlier registration. Raises "Korrin:DomainRegistrationError" (with the callback's own
// message) when the callback fails or names the domain otherwise, and for a null name or
// callback; the earlier record then stays.
void knRegisterDomainInfo(const char* domainName, knDomainInfoCallback callback);
const DomainInfo* knFindDomainInfo(const std::string& domainName);  // null when none
// "<domain>.<type>" of a registered domain; null when unknown.
const DomainPortType* knFindDomainPortType(const std::string& qualifiedName);
// Both registered and either compatible with the other.
bool knArePortTypesCompatible(const std::string& qualifiedA, const std::string& qualifiedB);

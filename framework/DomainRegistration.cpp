/*
 * Describes the entity domain to the host by filling the record it passes in. FillDomainInfo adds
 * both port types, then gives them images, properties and mutual compatibility, and returns at the
 * first refused step with a diagnostic from Failed; a null result means success.
 */
#include "framework/DomainRegistration.h"

#include <korrin/model/kr_domain_info.h>

#include <string>

namespace {
// HXBlock.h spells the same port types with the domain name and a dot in front, so a rename here
// must be made there too.
constexpr const char* kEntityInputPortType = "HXPortIn";
constexpr const char* kEntityOutputPortType = "HXPortOut";

knsvDiagnosticPtr Failed(const std::string& step)
{
    // A null record, for example, gives "The host refused to register the HalvexDDv2 domain: no
    // domain record."
    const std::string message = "The host refused to register the " +
                                std::string(kHalvexDomainName) + " domain: " + step + ".";
    return knsvCreateDiagnosticFromIdAndMsg("Halvex:DomainRegistrationError", message);
}
}  // namespace

knsvDiagnosticPtr FillDomainInfo(DomainInfo* info)
{
    if (info == nullptr)
        return Failed("no domain record");
    info->setName(kHalvexDomainName);
    info->setVersion("1");
    info->setIconLoader("des_iconLoad");
    info->setFlag(0);
    DomainPortType* input = info->addPortType(kEntityInputPortType);
    if (input == nullptr)
        return Failed(std::string("port type ") + kEntityInputPortType + " not added");
    DomainPortType* output = info->addPortType(kEntityOutputPortType);
    if (output == nullptr)
        return Failed(std::string("port type ") + kEntityOutputPortType + " not added");
    const DomainImage* inputImage = info->loadImage("des_portIn.jpg");
    if (inputImage == nullptr)
        return Failed("image des_portIn.jpg not loaded");
    input->setImage(inputImage);
    const DomainImage* outputImage = info->loadImage("des_portOut.jpg");
    if (outputImage == nullptr)
        return Failed("image des_portOut.jpg not loaded");
    output->setImage(outputImage);
    input->setProperties(0, 4);
    output->setProperties(0, 4);
    input->addCompatiblePortType(output);
    output->addCompatiblePortType(input);
    return nullptr;
}

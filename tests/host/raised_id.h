// What a call raises, for tests that only care which error it is.
#pragma once

#include <korrin/diagnostics/kn_diagnostics.h>

#include <string>

// The identifier of the diagnostic the call raises, "" when it raises none; the full text goes
// to message when given.
template <class Call>
std::string raisedId(Call call, std::string* message = nullptr)
{
    try {
        call();
    } catch (const knsvDiagnosticException& e) {
        if (message)
            *message = e.what();
        return e.identifier();
    }
    return "";
}

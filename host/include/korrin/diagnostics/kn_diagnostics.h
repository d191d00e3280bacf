// Host diagnostics: the one way errors and warnings travel between the host and block libraries.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

// A host object that a diagnostic can name (a block); opaque to the diagnostic service.
using knBlockHandle = const void*;

struct knsvDiagnosticItem {
    std::string identifier;                  // "Product:Word"; empty when the host made no identifier
    std::string message;
    std::vector<knBlockHandle> blocks;       // blocks the message is about, may be empty
};

// A diagnostic holds zero or more items; zero items means "nothing went wrong".
struct knsvDiagnostic {
    std::vector<knsvDiagnosticItem> items;
};
using knsvDiagnosticPtr = std::shared_ptr<knsvDiagnostic>;

// The exception a thrown diagnostic travels in.
class knsvDiagnosticException : public std::exception {
public:
    explicit knsvDiagnosticException(knsvDiagnosticPtr diagnostic);
    const char* what() const noexcept override;   // the first item's message, with extra text appended

    const knsvDiagnostic& diagnostic() const { return *diagnostic_; }
    const std::string& identifier() const;        // of the first item
    const std::string& message() const;           // of the first item

private:
    knsvDiagnosticPtr diagnostic_;  // never null, at least one item
    std::string what_;
};

knsvDiagnosticPtr knsvCreateDiagnosticFromIdAndMsg(const char* identifier, const char* message);
knsvDiagnosticPtr knsvCreateDiagnosticFromIdAndMsg(const knBlockHandle* blocks, int numBlocks,
                                                   const char* identifier, const char* message);
// The same with the whole message, a NUL in a name it quotes included.
knsvDiagnosticPtr knsvCreateDiagnosticFromIdAndMsg(const char* identifier, const std::string& message);
knsvDiagnosticPtr knsvCreateDiagnosticFromIdAndMsg(const knBlockHandle* blocks, int numBlocks,
                                                   const char* identifier, const std::string& message);
// The host's own "out of memory" diagnostic; it carries the host's identifier and text.
knsvDiagnosticPtr knsvCreateMemoryAllocationDiagnostic();
extern const char* const knsvMemoryAllocationId;

int knsvGetNumItemsInDiagnostic(const knsvDiagnosticPtr& diagnostic);

// Throws the diagnostic; extraText (may be null) is appended to the first message.
[[noreturn]] void knsvThrowIExceptionFromDiagnostic(const knsvDiagnosticPtr& diagnostic,
                                                    const char* extraText);

// Warnings are collected by the host and shown after the operation; a diagnostic with no
// items adds nothing.
void knsvReportAsWarning(const knsvDiagnosticPtr& diagnostic);
const std::vector<knsvDiagnosticItem>& knsvReportedWarnings();
void knsvClearReportedWarnings();

// Gathers the errors of several steps so that they are raised together, in the order added.
class knErrorQueue {
public:
    bool empty() const { return items_.empty(); }
    const std::vector<knsvDiagnosticItem>& items() const { return items_; }

private:
    friend void knAddErrorToQueue(knErrorQueue& queue, const knsvDiagnosticPtr& error);
    std::vector<knsvDiagnosticItem> items_;  // every item of every diagnostic added
};

// A null diagnostic or one without items adds nothing.
void knAddErrorToQueue(knErrorQueue& queue, const knsvDiagnosticPtr& error);

// The exception a whole error queue travels in; as a diagnostic it holds all the queue's items.
class KRSVErrorException : public knsvDiagnosticException {
public:
    explicit KRSVErrorException(const knErrorQueue& queue);
    const knErrorQueue& errorQueue() const { return queue_; }

private:
    knErrorQueue queue_;  // a copy of the queue raised
};

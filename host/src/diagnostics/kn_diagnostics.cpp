/*
 * Builds diagnostics, lists of items with an identifier, a message and blocks, and carries them to
 * where they are reported. The create functions each make a shared diagnostic of one item; from
 * there it can be thrown as an exception, added to a program-wide list of warnings, or appended to
 * an error queue. A queue becomes an exception again through KRSVErrorException. Null diagnostics
 * are accepted along all these paths, and an exception has at least one item from its construction
 * on.
 */
#include <korrin/diagnostics/kn_diagnostics.h>

const char* const knsvMemoryAllocationId = "Korrin:MemoryAllocationError";

namespace {
std::vector<knsvDiagnosticItem>& warnings()
{
    // Made on the first call, so a warning reported while other static objects are still being
    // constructed finds the list ready.
    static std::vector<knsvDiagnosticItem> reported;
    return reported;
}

// Constructing a std::string from a null pointer is undefined, so null identifiers and messages
// become empty texts here.
std::string text(const char* s) { return s ? s : ""; }

knsvDiagnosticPtr withOneItem(knsvDiagnosticItem item)
{
    auto diagnostic = std::make_shared<knsvDiagnostic>();
    diagnostic->items.push_back(std::move(item));
    return diagnostic;
}
}  // namespace

knsvDiagnosticException::knsvDiagnosticException(knsvDiagnosticPtr diagnostic)
    : diagnostic_(std::move(diagnostic))
{
    if (!diagnostic_ || diagnostic_->items.empty())
        diagnostic_ = knsvCreateDiagnosticFromIdAndMsg("Korrin:EmptyDiagnostic", "An error was raised without a message.");
    // Kept as a copy in the exception itself, so what() can hand out a pointer without allocating
    // or throwing.
    what_ = diagnostic_->items.front().message;
}

const char* knsvDiagnosticException::what() const noexcept { return what_.c_str(); }
const std::string& knsvDiagnosticException::identifier() const { return diagnostic_->items.front().identifier; }
const std::string& knsvDiagnosticException::message() const { return diagnostic_->items.front().message; }

knsvDiagnosticPtr knsvCreateDiagnosticFromIdAndMsg(const char* identifier, const char* message)
{
    return withOneItem({text(identifier), text(message), {}});
}

knsvDiagnosticPtr knsvCreateDiagnosticFromIdAndMsg(const knBlockHandle* blocks, int numBlocks,
                                                   const char* identifier, const char* message)
{
    knsvDiagnosticItem item{text(identifier), text(message), {}};
    // A null pointer or a count of zero or less gives an item without blocks, not an error.
    if (blocks && numBlocks > 0)
        item.blocks.assign(blocks, blocks + numBlocks);
    return withOneItem(std::move(item));
}

knsvDiagnosticPtr knsvCreateDiagnosticFromIdAndMsg(const char* identifier, const std::string& message)
{
    return withOneItem({text(identifier), message, {}});
}

knsvDiagnosticPtr knsvCreateDiagnosticFromIdAndMsg(const knBlockHandle* blocks, int numBlocks,
                                                   const char* identifier, const std::string& message)
{
    knsvDiagnosticItem item{text(identifier), message, {}};
    if (blocks && numBlocks > 0)
        item.blocks.assign(blocks, blocks + numBlocks);
    return withOneItem(std::move(item));
}

knsvDiagnosticPtr knsvCreateMemoryAllocationDiagnostic()
{
    return withOneItem({knsvMemoryAllocationId, "Out of memory.", {}});
}

int knsvGetNumItemsInDiagnostic(const knsvDiagnosticPtr& diagnostic)
{
    // Null counts as no items, the same answer as for an empty diagnostic, so callers can test for
    // success with this number alone.
    return diagnostic ? static_cast<int>(diagnostic->items.size()) : 0;
}

void knsvThrowIExceptionFromDiagnostic(const knsvDiagnosticPtr& diagnostic, const char* extraText)
{
    // Works on a copy because the diagnostic is shared: the added text must not show up for its
    // other holders. Null turns into an empty diagnostic, which the exception's constructor then
    // fills.
    auto thrown = std::make_shared<knsvDiagnostic>(diagnostic ? *diagnostic : knsvDiagnostic{});
    // Only the first item gets the text, as that is the message what() shows: "Bad gain" with " in
    // block 3" is thrown as "Bad gain in block 3". Without items the text is dropped.
    if (extraText && *extraText && !thrown->items.empty())
        thrown->items.front().message += extraText;
    throw knsvDiagnosticException(std::move(thrown));
}

void knsvReportAsWarning(const knsvDiagnosticPtr& diagnostic)
{
    if (!diagnostic)
        return;
    // Items are copied one by one, so the list is flat and no longer shows which of them came in
    // one diagnostic.
    for (const auto& item : diagnostic->items)
        warnings().push_back(item);
}

const std::vector<knsvDiagnosticItem>& knsvReportedWarnings() { return warnings(); }
void knsvClearReportedWarnings() { warnings().clear(); }

void knAddErrorToQueue(knErrorQueue& queue, const knsvDiagnosticPtr& error)
{
    if (error)
        queue.items_.insert(queue.items_.end(), error->items.begin(), error->items.end());
}

// The base class gets a diagnostic with a copy of the queue's items, and the queue itself is
// copied too, so the exception does not depend on the caller's queue. An empty queue ends up with
// the base class's replacement message.
KRSVErrorException::KRSVErrorException(const knErrorQueue& queue)
    : knsvDiagnosticException(std::make_shared<knsvDiagnostic>(knsvDiagnostic{queue.items()})), queue_(queue)
{
}

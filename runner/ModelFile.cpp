/*
 * Reads the text of a model file into a ModelDescription, or throws a ModelFileError at the first
 * fault. ParseModelFile first builds a JSON tree, then passes over the same text again to find
 * repeated keys, which the tree no longer shows, and last lets Reader check the tree and fill the
 * description. The helpers carry a place string such as "blocks[2].params" down with the value, so
 * an error can name the part it is about. Blocks are read before lines and logs, because port
 * references are resolved against the blocks already read.
 */
#include "ModelFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hxrun {

const BlockSpec* ModelDescription::findBlock(const std::string& name) const
{
    for (const BlockSpec& b : blocks)
        if (b.name == name)
            return &b;
    return nullptr;
}

BlockSpec* ModelDescription::findBlock(const std::string& name)
{
    // as_const selects the const overload; without it this function would call itself without end.
    // Casting const away is valid because this object was not const to begin with.
    return const_cast<BlockSpec*>(std::as_const(*this).findBlock(name));
}

// The base class is initialised before the members, so place is still whole when the text for
// what() is made, and is moved from only afterwards.
ModelFileError::ModelFileError(std::string place, const std::string& message)
    : std::runtime_error(place.empty() ? message : place + ": " + message),
      place_(std::move(place)),
      message_(message)
{
}

namespace {

using nlohmann::json;

// Largest port number a file may give; far beyond any block's, small enough for an int.
constexpr long kMaxPortNumber = 1000000;

std::string Member(const std::string& place, const std::string& key)
{
    // At the top level the place is empty and the key stands alone: "stop", but "blocks[2].type"
    // further in.
    return place.empty() ? key : place + "." + key;
}

std::string Element(const std::string& place, std::size_t index)
{
    return place + "[" + std::to_string(index) + "]";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string KindOf(const json& j)
{
    switch (j.type()) {
    case json::value_t::object: return "an object";
    case json::value_t::array: return "a list";
    case json::value_t::string: return "text";
    case json::value_t::boolean: return "true or false";
    case json::value_t::null: return "null";
    default: return "a number";
    }
}

// Being noreturn, it lets a function such as DialogText end in this call without returning a
// value.
[[noreturn]] void WrongKind(const json& j, const std::string& place, const std::string& expected)
{
    throw ModelFileError(place, "expected " + expected + ", found " + KindOf(j));
}

// Every key of the object must be one of the allowed ones.
void CheckKeys(const json& object, const std::string& place, std::initializer_list<const char*> allowed)
{
    // Unknown keys are refused rather than passed over: a misspelt "parms" is reported at
    // "blocks[0].parms" instead of leaving the block without its parameters.
    for (const auto& item : object.items()) {
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&](const char* key) { return item.key() == key; })) {
            std::string known;
            for (const char* key : allowed)
                known += (known.empty() ? "" : ", ") + std::string(key);
            throw ModelFileError(Member(place, item.key()), "unknown key (known here: " + known + ")");
        }
    }
}

const json& RequireObject(const json& j, const std::string& place)
{
    if (!j.is_object())
        WrongKind(j, place, "an object");
    return j;
}

std::string RequireText(const json& j, const std::string& place, bool allowEmpty = false)
{
    if (!j.is_string())
        WrongKind(j, place, "text");
    // Refers to the string inside the JSON value; the copy is made on return.
    const std::string& text = j.get_ref<const std::string&>();
    if (!allowEmpty && text.empty())
        throw ModelFileError(place, "is empty");
    return text;
}

double RequireNumber(const json& j, const std::string& place)
{
    if (!j.is_number())
        WrongKind(j, place, "a number");
    // Integers are accepted as well and converted, so 10 and 10.0 give the same time.
    return j.get<double>();
}

// The member, or null when the object lacks it.
const json* Find(const json& object, const char* key)
{
    auto it = object.find(key);
    // A key whose value is null is still found, so "stop": null is refused as the wrong kind and
    // does not fall back to the default.
    return it == object.end() ? nullptr : &*it;
}

const json& Require(const json& object, const std::string& place, const char* key)
{
    const json* j = Find(object, key);
    if (!j)
        throw ModelFileError(Member(place, key), "is missing");
    return *j;
}

// Numbers become their shortest exact text, true and false a checkbox's "on" and "off".
std::string DialogText(const json& j, const std::string& place)
{
    if (j.is_string())
        return j.get<std::string>();
    if (j.is_boolean())
        return j.get<bool>() ? "on" : "off";
    // The library counts unsigned values as integers too, so the inner test picks the type that
    // holds the value: numbers above the signed 64-bit range keep their digits.
    if (j.is_number_integer())
        return j.is_number_unsigned() ? std::to_string(j.get<std::uint64_t>())
                                      : std::to_string(j.get<std::int64_t>());
    if (j.is_number_float()) {
        // The shortest form that reads back as the same double: 0.1 gives "0.1" and 2.0 gives "2".
        // It fits well within 64 characters. to_chars writes no terminating NUL, so the string is
        // made from the two pointers.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, j.get<double>());
        return std::string(buffer, result.ptr);
    }
    WrongKind(j, place, "text, a number, or true or false");
}

// Walks the JSON tree once and fills the model it was given, which must outlive it. Optional keys
// that are absent leave the field as it was, so the defaults come from ModelDescription and
// ParseModelFile.
class Reader {
public:
    explicit Reader(ModelDescription& model) : model_(model) {}

    void read(const json& root)
    {
        RequireObject(root, "");
        CheckKeys(root, "",
                  {"name", "description", "start", "stop", "library", "blocks", "signalLines",
                   "entityLines", "log"});
        if (const json* name = Find(root, "name"))
            model_.name = RequireText(*name, "name");
        if (const json* description = Find(root, "description"))
            model_.description = RequireText(*description, "description", true);
        if (const json* start = Find(root, "start"))
            model_.startTime = RequireNumber(*start, "start");
        if (const json* stop = Find(root, "stop"))
            model_.stopTime = RequireNumber(*stop, "stop");
        // Finiteness is tested before the order of the times, because a comparison with NaN is
        // false and would let it through.
        if (!std::isfinite(model_.startTime))
            throw ModelFileError("start", "is not a finite number");
        if (!std::isfinite(model_.stopTime))
            throw ModelFileError("stop", "is not a finite number");
        // Compares the final values, defaults included: a file that gives only "start": 20 is
        // refused, since stop is still 10. Equal times are accepted.
        if (model_.stopTime < model_.startTime)
            throw ModelFileError("stop", "is before the start time");
        if (const json* library = Find(root, "library"))
            model_.library = RequireText(*library, "library");

        // Has to come before the lines and logs, since readPort looks up block names in the index
        // filled here.
        readBlocks(Require(root, "", "blocks"));
        if (const json* lines = Find(root, "signalLines"))
            readLines(*lines, "signalLines", model_.signalLines, true);
        if (const json* lines = Find(root, "entityLines"))
            readLines(*lines, "entityLines", model_.entityLines, false);
        if (const json* logs = Find(root, "log"))
            readLogs(*logs);
        // Needs both the blocks and the finished labels, so it runs last.
        refuseLabelsOfLoggerBlocks();
    }

private:
    void readBlocks(const json& blocks)
    {
        if (!blocks.is_array())
            WrongKind(blocks, "blocks", "a list");
        if (blocks.empty())
            throw ModelFileError("blocks", "the model has no blocks");
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            BlockSpec block;
            block.place = Element("blocks", i);
            const json& entry = RequireObject(blocks[i], block.place);
            CheckKeys(entry, block.place, {"name", "type", "params"});
            block.name = RequireText(Require(entry, block.place, "name"), Member(block.place, "name"));
            // BlockPathOf joins the model's and the block's name with '/', so a name holding one
            // would read as a longer path.
            if (block.name.find('/') != std::string::npos)
                throw ModelFileError(Member(block.place, "name"), "a block name cannot hold '/'");
            // The index stored is the one the block gets when it is pushed at the end of this
            // round. When the name is taken, emplace changes nothing and returns the earlier
            // entry, whose place goes into the message.
            auto [it, added] = blockIndex_.emplace(block.name, model_.blocks.size());
            if (!added)
                throw ModelFileError(Member(block.place, "name"), Quoted(block.name) + " is the name of " +
                                                                      model_.blocks[it->second].place + " already");
            block.type = RequireText(Require(entry, block.place, "type"), Member(block.place, "type"));
            if (const json* params = Find(entry, "params")) {
                const std::string paramsPlace = Member(block.place, "params");
                RequireObject(*params, paramsPlace);
                for (const auto& item : params->items()) {
                    ParamSpec param;
                    param.name = item.key();
                    param.place = Member(paramsPlace, item.key());
                    // The value becomes text whatever its JSON kind: true is passed on as "on", 5
                    // as "5". A list, an object or null is refused at the parameter's place.
                    param.text = DialogText(item.value(), param.place);
                    block.params.push_back(std::move(param));
                }
            }
            model_.blocks.push_back(std::move(block));
        }
    }

    void readLines(const json& lines, const std::string& place, std::vector<LineSpec>& into, bool signal)
    {
        if (!lines.is_array())
            WrongKind(lines, place, "a list");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            LineSpec line;
            line.place = Element(place, i);
            const json& entry = RequireObject(lines[i], line.place);
            CheckKeys(entry, line.place, {"from", "to"});
            line.from = readPort(Require(entry, line.place, "from"), Member(line.place, "from"));
            const json& to = Require(entry, line.place, "to");
            const std::string toPlace = Member(line.place, "to");
            // Only signal lines may list destinations. A list on an entity line goes to the other
            // branch and is refused there as the wrong kind.
            if (signal && to.is_array()) {
                if (to.empty())
                    throw ModelFileError(toPlace, "the line goes nowhere: the list is empty");
                for (std::size_t k = 0; k < to.size(); ++k)
                    line.to.push_back(readPort(to[k], Element(toPlace, k)));
            } else {
                // readPort would refuse a value that is not text too, but its message would not
                // name the forms allowed here.
                if (!to.is_string())
                    WrongKind(to, toPlace, signal ? "\"block:port\" or a list of them" : "\"block:port\"");
                line.to.push_back(readPort(to, toPlace));
            }
            into.push_back(std::move(line));
        }
    }

    void readLogs(const json& logs)
    {
        if (!logs.is_array())
            WrongKind(logs, "log", "a list");
        // From a label to the entry that took it first, so that a repeated label can be reported
        // with both places.
        std::map<std::string, std::string> placeOfLabel;
        for (std::size_t i = 0; i < logs.size(); ++i) {
            LogSpec log;
            log.place = Element("log", i);
            const json& entry = logs[i];
            if (entry.is_object()) {
                CheckKeys(entry, log.place, {"signal", "name"});
                log.signal = readPort(Require(entry, log.place, "signal"), Member(log.place, "signal"));
                // Without a "name" the label is the port as written, such as "Queue:2".
                log.label = log.signal.text;
                if (const json* name = Find(entry, "name"))
                    log.label = RequireText(*name, Member(log.place, "name"));
            } else if (entry.is_string()) {
                log.signal = readPort(entry, log.place);
                log.label = log.signal.text;
            } else {
                WrongKind(entry, log.place, "\"block:port\" or an object with \"signal\"");
            }
            // Labels must differ, not ports: "Queue:2" may be logged twice if one entry has a name
            // of its own, but two plain entries for it are refused.
            auto [it, added] = placeOfLabel.emplace(log.label, log.place);
            if (!added)
                throw ModelFileError(log.place, Quoted(log.label) + " is logged by " + it->second + " already");
            model_.logs.push_back(std::move(log));
        }
    }

    // A logger block of the file is reported under its name, so no logged signal may take it.
    void refuseLabelsOfLoggerBlocks() const
    {
        // Only a block of the logger type clashes; a label equal to the name of another kind of
        // block is allowed.
        for (const LogSpec& log : model_.logs)
            if (const BlockSpec* block = findBlock(log.label); block && block->type == kLoggerType)
                throw ModelFileError(log.place, Quoted(log.label) + " is the name of the SignalLogger block " +
                                                    block->place + " already");
    }

    const BlockSpec* findBlock(const std::string& name) const
    {
        const auto found = blockIndex_.find(name);
        // Points into model_.blocks, so it holds only until another block is added; the callers
        // run after readBlocks has finished.
        return found != blockIndex_.end() ? &model_.blocks[found->second] : nullptr;
    }

    // "block:N" with N counting from 1.
    PortRef readPort(const json& j, const std::string& place)
    {
        PortRef ref;
        ref.place = place;
        ref.text = RequireText(j, place);
        // The last colon divides the text, so a block name may hold colons itself: "A:B:2" is port
        // 2 of block "A:B". A colon at the start would leave the name empty.
        const std::size_t colon = ref.text.rfind(':');
        if (colon == std::string::npos || colon == 0)
            throw ModelFileError(place, Quoted(ref.text) + " is not of the form \"block:port\"");
        ref.block = ref.text.substr(0, colon);
        const std::string port = ref.text.substr(colon + 1);
        long number = 0;
        // from_chars takes no leading blank or plus sign and reports overflow in ec. The end
        // pointer must reach the end of the text, which refuses "2x"; zero and negative numbers
        // fail the range test.
        const auto result = std::from_chars(port.data(), port.data() + port.size(), number);
        if (port.empty() || result.ec != std::errc() || result.ptr != port.data() + port.size() ||
            number < 1 || number > kMaxPortNumber)
            throw ModelFileError(place, "bad port " + Quoted(port) + ": ports are numbered from 1");
        // The file counts from 1 and PortRef from 0, so "Queue:2" gives port 1. The upper limit
        // tested above keeps the cast within an int.
        ref.port = static_cast<int>(number - 1);
        // Only the block's name is settled here. Whether it has such a port is left to BuildModel,
        // where the block type is known.
        if (!findBlock(ref.block))
            throw ModelFileError(place, "the line goes nowhere: no block is named " + Quoted(ref.block));
        return ref;
    }

    ModelDescription& model_;
    std::unordered_map<std::string, std::size_t> blockIndex_;   // a block's name to its place in model_.blocks
};

// The parser's events, each taken and passed over; a pass over the text overrides those it
// looks at.
struct PassingOverEvents : nlohmann::json_sax<json> {
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Returning false ends the parse, where the other events return true to go on.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

// JSON lets an object name a key twice and keeps one of the values; a model file that does so
// would lose a block's parameter without a word, so the reader refuses it. A pass of its own:
// the parser's callback form rescans an array at the end of each object in it.
class DuplicateKeyCheck : public PassingOverEvents {
public:
    bool start_object(std::size_t) override
    {
        // One set per open object, so the same key may appear in an outer and an inner object:
        // {"x": {"x": 1}} is accepted. Arrays need no entry, since a key belongs to the innermost
        // open object.
        keysOfOpenObjects_.emplace_back();
        return true;
    }
    bool key(string_t& key) override
    {
        // insert reports false when the key is already in the set. The exception leaves through
        // the parser and ends the pass. Its place is empty because these events do not tell where
        // in the model the object stands.
        if (!keysOfOpenObjects_.back().insert(key).second)
            throw ModelFileError("", "the key \"" + key + "\" appears twice in one object");
        return true;
    }
    bool end_object() override
    {
        keysOfOpenObjects_.pop_back();
        return true;
    }

private:
    std::vector<std::set<std::string>> keysOfOpenObjects_;   // innermost last
};

// "line 3, column 7" for a byte offset.
std::string LineAndColumn(const std::string& text, std::size_t offset)
{
    // Keeps the loop inside the text when the fault is reported at or past its end.
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the parser stops on a text it cannot take: only its event-by-event form tells where
// a number overflowed.
std::size_t PositionOfFault(const std::string& text)
{
    struct FaultPosition : PassingOverEvents {
        // Remains 0, the start of the text, if no fault is reported.
        std::size_t position = 0;
        bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception&) override
        {
            // The position is past the token; the column is where it starts.
            position = at >= token.size() ? at - token.size() : 0;
            return false;
        }
    } fault;
    json::sax_parse(text, &fault);
    return fault.position;
}

}  // namespace

ModelDescription ParseModelFile(const std::string& text, const std::string& defaultName)
{
    json root;
    try {
        // parse_error derives from json::exception, so its handler has to come first. The second
        // handler takes what the grammar allows but the library cannot hold, such as a number too
        // large for a double.
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's text starts with its own error number; what follows says what was wrong.
        const std::string what = e.what();
        const std::size_t detail = what.find("syntax error");
        // The library counts bytes from 1 and LineAndColumn from 0. A byte of 0 is kept as it is,
        // because subtracting 1 would wrap round to a huge offset.
        throw ModelFileError("", "not JSON (" + LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) +
                                     "): " + (detail == std::string::npos ? what : what.substr(detail)));
    } catch (const json::exception& e) {
        const std::string what = e.what();
        // The library puts its own error name and number in square brackets first; the message
        // shown starts after them, or is given whole if there are none.
        const std::size_t detail = what.find("] ");
        throw ModelFileError("", "not usable JSON (" + LineAndColumn(text, PositionOfFault(text)) +
                                     "): " + (detail == std::string::npos ? what : what.substr(detail + 2)));
    }
    DuplicateKeyCheck duplicateKeys;
    // Runs only on text that has already parsed, so a repeated key is the one fault it looks for.
    // It stands outside the try block, and its ModelFileError goes straight to the caller.
    json::sax_parse(text, &duplicateKeys);
    ModelDescription model;
    // Set before reading, so that a "name" in the file replaces it.
    model.name = defaultName;
    Reader(model).read(root);
    return model;
}

}  // namespace hxrun

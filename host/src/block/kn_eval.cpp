#include <korrin/block/kn_eval.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

// Brackets and parentheses nest at most this deep; beyond it the text is refused rather than
// recursed into.
constexpr int kMaxNesting = 128;

// A value while the text is read; turned into a host array only once the whole text has evaluated.
struct Value {
    enum class Kind { Number, Text, Cell };

    Kind kind = Kind::Number;
    zxSize rows = 0;
    zxSize cols = 0;
    std::vector<double> re;       // Number: column-major
    std::vector<double> im;       // Number: imaginary parts, empty when real
    std::u16string chars;         // Text: column-major
    std::vector<Value> cells;     // Cell: column-major

    zxSize count() const { return rows * cols; }
    bool isScalar() const { return rows == 1 && cols == 1; }

    static Value Scalar(double re, double im = 0.0)
    {
        Value v;
        v.rows = v.cols = 1;
        v.re.push_back(re);
        if (im != 0.0 || std::isnan(im))
            v.im.push_back(im);
        return v;
    }
};

const char* KindName(Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::Number: return "a number";
    case Value::Kind::Text: return "text";
    case Value::Kind::Cell: return "a cell array";
    }
    return "a value";
}

// A text that does not evaluate; caught at the entry point.
struct EvalError {
    std::string message;
};

// Numbers are read the same whatever locale the process has set.
double ParseClassicDouble(const std::string& token)
{
    static locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (!classic)
        throw std::bad_alloc();
    // Overflow gives Inf and underflow 0 or a denormal, as the text means.
    return strtod_l(token.c_str(), nullptr, classic);
}

std::string ShapeText(const Value& v)
{
    return std::to_string(v.rows) + "x" + std::to_string(v.cols);
}

// Drops the imaginary parts when every one is zero, as arithmetic results do.
void DropZeroImaginary(Value& v)
{
    for (double x : v.im)
        if (x != 0.0 || std::isnan(x))
            return;
    v.im.clear();
}

enum class Op { Add, Sub, Mul, Div };

void ApplyOp(Op op, double ar, double ai, double br, double bi, double& r, double& i)
{
    switch (op) {
    case Op::Add: r = ar + br; i = ai + bi; return;
    case Op::Sub: r = ar - br; i = ai - bi; return;
    case Op::Mul:
        // A real factor scales each part alone, so that 2 * Inf i is not NaN + Inf i.
        if (ai == 0.0) { r = ar * br; i = ar * bi; return; }
        if (bi == 0.0) { r = ar * br; i = ai * br; return; }
        r = ar * br - ai * bi;
        i = ar * bi + ai * br;
        return;
    case Op::Div:
        if (bi == 0.0) { r = ar / br; i = ai / br; return; }
        // Scaled by the larger part of the divisor so that the products do not overflow.
        if (std::fabs(br) >= std::fabs(bi)) {
            double ratio = bi / br, d = br + bi * ratio;
            r = (ar + ai * ratio) / d;
            i = (ai - ar * ratio) / d;
        } else {
            double ratio = br / bi, d = bi + br * ratio;
            r = (ar * ratio + ai) / d;
            i = (ai * ratio - ar) / d;
        }
        return;
    }
}

Value Arithmetic(Op op, const Value& a, const Value& b)
{
    if (a.kind != Value::Kind::Number || b.kind != Value::Kind::Number)
        throw EvalError{std::string("arithmetic needs numbers, not ") +
                        KindName(a.kind != Value::Kind::Number ? a.kind : b.kind)};
    const bool aScalar = a.isScalar(), bScalar = b.isScalar();
    if (!aScalar && !bScalar && (a.rows != b.rows || a.cols != b.cols))
        throw EvalError{"the sizes " + ShapeText(a) + " and " + ShapeText(b) + " do not agree"};
    const Value& shape = aScalar ? b : a;
    Value result;
    result.rows = shape.rows;
    result.cols = shape.cols;
    const zxSize n = result.count();
    const bool complex = !a.im.empty() || !b.im.empty();
    result.re.resize(n);
    if (complex)
        result.im.resize(n);
    for (zxSize k = 0; k < n; ++k) {
        const zxSize ka = aScalar ? 0 : k, kb = bScalar ? 0 : k;
        double r = 0.0, i = 0.0;
        ApplyOp(op, a.re[ka], a.im.empty() ? 0.0 : a.im[ka], b.re[kb], b.im.empty() ? 0.0 : b.im[kb],
                r, i);
        result.re[k] = r;
        if (complex)
            result.im[k] = i;
    }
    DropZeroImaginary(result);
    return result;
}

// Rows become columns; conjugate also negates the imaginary parts ("'" against ".'").
Value Transposed(Value&& v, bool conjugate)
{
    if (conjugate)
        for (double& x : v.im)
            x = -x;
    if (v.rows <= 1 || v.cols <= 1) {  // column-major order is already the transposed one
        std::swap(v.rows, v.cols);
        return std::move(v);
    }
    Value t;
    t.kind = v.kind;
    t.rows = v.cols;
    t.cols = v.rows;
    t.re.resize(v.re.size());
    t.im.resize(v.im.size());
    t.chars.resize(v.chars.size());
    t.cells.resize(v.cells.size());
    for (zxSize c = 0; c < v.cols; ++c) {
        for (zxSize r = 0; r < v.rows; ++r) {
            const zxSize from = c * v.rows + r, to = r * t.rows + c;
            switch (v.kind) {
            case Value::Kind::Number:
                t.re[to] = v.re[from];
                if (!v.im.empty())
                    t.im[to] = v.im[from];
                break;
            case Value::Kind::Text: t.chars[to] = v.chars[from]; break;
            case Value::Kind::Cell: t.cells[to] = std::move(v.cells[from]); break;
            }
        }
    }
    return t;
}

// What an all-empty join gives: text over cells over numbers, from every part seen.
void NoteEmptyKind(Value::Kind seen, Value::Kind& emptyKind)
{
    if (seen == Value::Kind::Text || (seen == Value::Kind::Cell && emptyKind == Value::Kind::Number))
        emptyKind = seen;
}

// Appends a part to the right of a row that already has the part's number of rows.
void AppendRight(Value& row, Value&& part)
{
    if (part.kind != row.kind)
        throw EvalError{std::string("cannot join ") + KindName(row.kind) + " and " +
                        KindName(part.kind) + " in [ ]"};
    if (part.rows != row.rows)
        throw EvalError{"the parts of a row have different numbers of rows (" + ShapeText(row) +
                        " and " + ShapeText(part) + ")"};
    // Column-major: side-by-side parts are simply appended.
    switch (row.kind) {
    case Value::Kind::Number:
        if (!part.im.empty() && row.im.empty())
            row.im.resize(row.re.size(), 0.0);
        row.re.insert(row.re.end(), part.re.begin(), part.re.end());
        if (!row.im.empty()) {
            if (part.im.empty())
                row.im.resize(row.re.size(), 0.0);
            else
                row.im.insert(row.im.end(), part.im.begin(), part.im.end());
        }
        break;
    case Value::Kind::Text:
        row.chars += part.chars;
        break;
    case Value::Kind::Cell:
        for (Value& c : part.cells)
            row.cells.push_back(std::move(c));
        break;
    }
    row.cols += part.cols;
}

// Stacks rows; empty rows take no part.
Value JoinColumn(std::vector<Value>& rowValues, Value::Kind emptyKind)
{
    std::vector<const Value*> parts;
    for (const Value& r : rowValues) {
        if (r.count() == 0)
            continue;
        if (!parts.empty() && r.kind != parts.front()->kind)
            throw EvalError{std::string("cannot join ") + KindName(parts.front()->kind) + " and " +
                            KindName(r.kind) + " in [ ]"};
        if (!parts.empty() && r.cols != parts.front()->cols)
            throw EvalError{"the rows have different lengths (" + std::to_string(parts.front()->cols) +
                            " and " + std::to_string(r.cols) + ")"};
        parts.push_back(&r);
    }
    Value result;
    if (parts.empty()) {
        result.kind = emptyKind;
        return result;
    }
    if (parts.size() == 1)
        return std::move(rowValues[parts.front() - rowValues.data()]);
    result.kind = parts.front()->kind;
    result.cols = parts.front()->cols;
    bool complex = false;
    for (const Value* p : parts) {
        result.rows += p->rows;
        complex = complex || !p->im.empty();
    }
    const zxSize n = result.count();
    switch (result.kind) {
    case Value::Kind::Number:
        result.re.resize(n);
        if (complex)
            result.im.resize(n, 0.0);
        break;
    case Value::Kind::Text: result.chars.resize(n); break;
    case Value::Kind::Cell: result.cells.resize(n); break;
    }
    zxSize rowOffset = 0;
    for (const Value* p : parts) {
        for (zxSize c = 0; c < p->cols; ++c) {
            for (zxSize r = 0; r < p->rows; ++r) {
                const zxSize from = c * p->rows + r, to = c * result.rows + rowOffset + r;
                switch (result.kind) {
                case Value::Kind::Number:
                    result.re[to] = p->re[from];
                    if (!p->im.empty())
                        result.im[to] = p->im[from];
                    break;
                case Value::Kind::Text: result.chars[to] = p->chars[from]; break;
                case Value::Kind::Cell: result.cells[to] = p->cells[from]; break;
                }
            }
        }
        rowOffset += p->rows;
    }
    return result;
}

// Joins the elements of [ ] row by row as they are read, so that a long row costs no more
// than its numbers; empty elements take no part.
class MatrixBuilder {
public:
    void add(Value&& element)
    {
        NoteEmptyKind(element.kind, emptyKind_);
        if (element.count() == 0)
            return;
        if (rowStarted_)
            AppendRight(row_, std::move(element));
        else
            row_ = std::move(element);
        rowStarted_ = true;
    }

    void endRow()
    {
        if (rowStarted_)
            rows_.push_back(std::move(row_));
        row_ = Value();
        rowStarted_ = false;
    }

    Value finish()
    {
        endRow();
        return JoinColumn(rows_, emptyKind_);
    }

private:
    Value row_;                                    // the row being read
    bool rowStarted_ = false;                      // row_ holds a non-empty element
    std::vector<Value> rows_;                      // finished non-empty rows
    Value::Kind emptyKind_ = Value::Kind::Number;  // what an all-empty result is
};

// Keeps every element of { } as a cell; every non-empty row must have as many.
class CellBuilder {
public:
    void add(Value&& element) { rows_.back().push_back(std::move(element)); }
    void endRow() { rows_.emplace_back(); }

    Value finish()
    {
        Value cell;
        cell.kind = Value::Kind::Cell;
        std::vector<std::vector<Value>*> used;
        for (auto& elements : rows_) {
            if (elements.empty())
                continue;
            if (!used.empty() && elements.size() != used.front()->size())
                throw EvalError{"the rows of the cell array have different lengths (" +
                                std::to_string(used.front()->size()) + " and " +
                                std::to_string(elements.size()) + ")"};
            used.push_back(&elements);
        }
        if (used.empty())
            return cell;
        cell.rows = used.size();
        cell.cols = used.front()->size();
        cell.cells.reserve(cell.count());
        for (zxSize c = 0; c < cell.cols; ++c)
            for (zxSize r = 0; r < cell.rows; ++r)
                cell.cells.push_back(std::move((*used[r])[c]));
        return cell;
    }

private:
    std::vector<std::vector<Value>> rows_ = std::vector<std::vector<Value>>(1);  // as written
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    Value parseWhole()
    {
        skipBlanks(false);
        if (atEnd())
            throw EvalError{"the text is empty"};
        Value v = parseExpr(false);
        skipBlanks(false);
        if (!atEnd())
            fail("unexpected '" + std::string(1, peek()) + "'");
        return v;
    }

private:
    // inList: inside [ ] or { }, where a blank may separate elements and a newline rows.
    Value parseExpr(bool inList)
    {
        Value value = parseTerm(inList);
        for (;;) {
            // Blanks that end the element are left for the list to see.
            const std::size_t beforeBlanks = pos_;
            const bool blankBefore = skipBlanks(inList);
            if (atEnd() || (peek() != '+' && peek() != '-')) {
                pos_ = beforeBlanks;
                return value;
            }
            // In a list "1 -2" is two elements, "1 - 2" and "1-2" one.
            if (inList && blankBefore && pos_ + 1 < text_.size() && !IsBlank(text_[pos_ + 1])) {
                pos_ = beforeBlanks;
                return value;
            }
            const Op op = peek() == '+' ? Op::Add : Op::Sub;
            const std::size_t opPos = pos_++;
            skipBlanks(inList);
            Value rhs = parseTerm(inList);
            value = arithmeticAt(opPos, op, value, rhs);
        }
    }

    Value parseTerm(bool inList)
    {
        Value value = parseUnary(inList);
        for (;;) {
            const std::size_t beforeBlanks = pos_;
            skipBlanks(inList);
            if (atEnd() || (peek() != '*' && peek() != '/')) {
                pos_ = beforeBlanks;
                return value;
            }
            const Op op = peek() == '*' ? Op::Mul : Op::Div;
            const std::size_t opPos = pos_++;
            skipBlanks(inList);
            Value rhs = parseUnary(inList);
            value = arithmeticAt(opPos, op, value, rhs);
        }
    }

    Value arithmeticAt(std::size_t opPos, Op op, const Value& a, const Value& b)
    {
        try {
            return Arithmetic(op, a, b);
        } catch (const EvalError& e) {
            failAt(opPos, e.message);
        }
    }

    // Signs are counted rather than recursed into, so any number of them is safe.
    Value parseUnary(bool inList)
    {
        bool negate = false;
        bool anySign = false;
        while (!atEnd() && (peek() == '-' || peek() == '+')) {
            negate = negate != (peek() == '-');
            anySign = true;
            ++pos_;
            skipBlanks(inList);
        }
        Value value = parsePostfix(parsePrimary());
        if (anySign && value.kind != Value::Kind::Number)
            fail(std::string("a sign needs a number, not ") + KindName(value.kind));
        if (negate) {
            for (double& x : value.re)
                x = -x;
            for (double& x : value.im)
                x = -x;
        }
        return value;
    }

    // A quote right after a value, with no blank between, transposes it; a quote anywhere
    // else starts a text.
    Value parsePostfix(Value value)
    {
        for (;;) {
            if (!atEnd() && peek() == '\'') {
                ++pos_;
                value = Transposed(std::move(value), true);
            } else if (isTransposeAhead()) {
                pos_ += 2;
                value = Transposed(std::move(value), false);
            } else {
                return value;
            }
        }
    }

    Value parsePrimary()
    {
        if (atEnd())
            fail("a value is missing at the end of the text");
        const char c = peek();
        if (IsDigit(c) || (c == '.' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])))
            return parseNumber();
        if (IsNameStart(c))
            return parseName();
        if (c == '\'')
            return parseQuoted();
        if (c == '(' || c == '[' || c == '{') {
            NestingGuard guard(*this);
            if (c == '(')
                return parseParenthesised();
            if (c == '[')
                return parseList<MatrixBuilder>(']');
            return parseList<CellBuilder>('}');
        }
        fail("a value is missing before '" + std::string(1, c) + "'");
    }

    Value parseNumber()
    {
        const std::size_t start = pos_;
        while (!atEnd() && IsDigit(peek()))
            ++pos_;
        if (!atEnd() && peek() == '.') {
            ++pos_;
            while (!atEnd() && IsDigit(peek()))
                ++pos_;
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            std::size_t p = pos_ + 1;
            if (p < text_.size() && (text_[p] == '+' || text_[p] == '-'))
                ++p;
            if (p >= text_.size() || !IsDigit(text_[p]))
                fail("the exponent of a number has no digits");
            pos_ = p;
            while (!atEnd() && IsDigit(peek()))
                ++pos_;
        }
        const double magnitude = ParseClassicDouble(text_.substr(start, pos_ - start));
        bool imaginary = false;
        if (!atEnd() && (peek() == 'i' || peek() == 'j')) {
            imaginary = true;
            ++pos_;
        }
        if (!atEnd() && (IsNameChar(peek()) || (peek() == '.' && !isTransposeAhead())))
            fail("unexpected '" + std::string(1, peek()) + "' after a number");
        return imaginary ? Value::Scalar(0.0, magnitude) : Value::Scalar(magnitude);
    }

    Value parseName()
    {
        const std::size_t start = pos_;
        while (!atEnd() && IsNameChar(peek()))
            ++pos_;
        const std::string name = text_.substr(start, pos_ - start);
        if (name == "Inf" || name == "inf")
            return Value::Scalar(utGetInf());
        if (name == "NaN" || name == "nan")
            return Value::Scalar(utGetNaN());
        if (name == "pi")
            return Value::Scalar(std::numbers::pi);
        pos_ = start;
        fail("unknown name '" + name + "'");
    }

    Value parseQuoted()
    {
        ++pos_;
        Value v;
        v.kind = Value::Kind::Text;
        for (;;) {
            if (atEnd())
                fail("the quoted text has no closing quote");
            const char c = text_[pos_++];
            if (c == '\'') {
                if (!atEnd() && peek() == '\'') {
                    ++pos_;
                    v.chars.push_back(u'\'');
                    continue;
                }
                break;
            }
            if (c == '\n')
                fail("the quoted text has no closing quote on its line");
            v.chars.push_back(static_cast<unsigned char>(c));
        }
        v.cols = v.chars.size();
        v.rows = v.cols == 0 ? 0 : 1;
        return v;
    }

    Value parseParenthesised()
    {
        const std::size_t open = pos_++;
        skipBlanks(false);
        Value v = parseExpr(false);
        skipBlanks(false);
        if (atEnd() || peek() != ')') {
            if (atEnd())
                failAt(open, "the '(' is not closed");
            fail("expected ')' but found '" + std::string(1, peek()) + "'");
        }
        ++pos_;
        return v;
    }

    // [ ] joins its elements; { } makes each element a cell.
    template <class Builder>
    Value parseList(char close)
    {
        const std::size_t open = pos_++;
        Builder builder;
        bool elementDone = false;   // the current row ends with an element, not a comma
        for (;;) {
            const bool blank = skipBlanks(true);
            if (atEnd())
                failAt(open, std::string("the '") + text_[open] + "' is not closed");
            const char c = peek();
            if (c == close) {
                ++pos_;
                break;
            }
            if (c == ';' || c == '\n') {
                ++pos_;
                builder.endRow();
                elementDone = false;
                continue;
            }
            if (c == ',') {
                if (!elementDone)
                    fail("a value is missing before ','");
                ++pos_;
                elementDone = false;
                continue;
            }
            if (c == ')' || c == ']' || c == '}')
                fail(std::string("expected '") + close + "' but found '" + c + "'");
            if (elementDone && !blank)
                fail("expected ',' or a blank before '" + std::string(1, c) + "'");
            const std::size_t start = pos_;
            Value element = parseExpr(true);
            try {
                builder.add(std::move(element));
            } catch (const EvalError& e) {
                failAt(start, e.message);
            }
            elementDone = true;
        }
        try {
            return builder.finish();
        } catch (const EvalError& e) {
            failAt(open, e.message);
        }
    }

    struct NestingGuard {
        explicit NestingGuard(Parser& p) : parser(p)
        {
            if (++parser.depth_ > kMaxNesting)
                parser.fail("brackets nest deeper than " + std::to_string(kMaxNesting) + " levels");
        }
        ~NestingGuard() { --parser.depth_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
        Parser& parser;
    };

    // Skips blanks (and outside lists newlines); says whether any were skipped.
    bool skipBlanks(bool inList)
    {
        const std::size_t start = pos_;
        while (!atEnd() && (IsBlank(peek()) || (!inList && peek() == '\n')))
            ++pos_;
        return pos_ != start;
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    bool isTransposeAhead() const
    {
        return pos_ + 1 < text_.size() && text_[pos_] == '.' && text_[pos_ + 1] == '\'';
    }
    char peek() const { return text_[pos_]; }

    [[noreturn]] void fail(const std::string& what) { failAt(pos_, what); }
    [[noreturn]] void failAt(std::size_t at, const std::string& what)
    {
        throw EvalError{what + " (at character " + std::to_string(at + 1) + ")"};
    }

    const std::string& text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// Null when memory runs out; nothing is left behind then.
zxArray* ToArray(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::Number: {
        zxArray* a = zxCreateDoubleMatrix_730(v.rows, v.cols, v.im.empty() ? zxREAL : zxCOMPLEX);
        if (!a)
            return nullptr;
        if (!v.re.empty())
            std::memcpy(zxGetPr(a), v.re.data(), v.re.size() * sizeof(double));
        if (!v.im.empty())
            std::memcpy(zxGetPi(a), v.im.data(), v.im.size() * sizeof(double));
        return a;
    }
    case Value::Kind::Text: {
        const zxSize dims[2] = {v.rows, v.cols};
        zxArray* a = zxCreateNumericArray_730(2, dims, zxCHAR_CLASS, zxREAL);
        if (!a)
            return nullptr;
        if (!v.chars.empty())
            std::memcpy(zxGetData(a), v.chars.data(), v.chars.size() * sizeof(zxChar));
        return a;
    }
    case Value::Kind::Cell: {
        zxArray* a = zxCreateCellMatrix_730(v.rows, v.cols);
        if (!a)
            return nullptr;
        for (zxSize k = 0; k < v.cells.size(); ++k) {
            zxArray* element = ToArray(v.cells[k]);
            if (!element) {
                zxDestroyArray(a);
                return nullptr;
            }
            zxSetCell(a, k, element);
        }
        return a;
    }
    }
    return nullptr;
}

}  // namespace

namespace {
const char* const kOutOfMemory = "out of memory while evaluating the text";

// Setting the message may itself run out of memory; the caller still gets null then.
void SetError(std::string& error, const std::string& message) noexcept
{
    try {
        error = message;
    } catch (...) {
        error.clear();
    }
}
}  // namespace

zxArray* knEvalText(const std::string& text, std::string& error)
{
    error.clear();
    try {
        const Value value = Parser(text).parseWhole();
        zxArray* array = ToArray(value);
        if (!array)
            SetError(error, kOutOfMemory);
        return array;
    } catch (const EvalError& e) {
        SetError(error, e.message);
    } catch (const std::bad_alloc&) {
        SetError(error, kOutOfMemory);
    } catch (...) {
        SetError(error, "the text could not be evaluated");
    }
    return nullptr;
}

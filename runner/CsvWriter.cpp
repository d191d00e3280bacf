/*
 * Turns logged rows into CSV text on a second thread, using two batches of doubles that swap
 * roles. The run packs rows into filling_; when that is full or a flush is asked for, handOver()
 * swaps it with handed_ and sets busy_, and writeBatches() formats it into text_, drains that to
 * the stream and clears busy_. mutex_ guards the swap and both flags; the run touches the writing
 * thread's own fields only after flush() has found it idle.
 */
#include "CsvWriter.h"

#include "TextForms.h"

#include <algorithm>
#include <cstring>

namespace hxrun {

namespace {

// A one-value row takes 3 slots, two for its head and one for the value, so a batch of 32768 slots
// holds 10922 such rows.
constexpr std::size_t kBatchSlots = std::size_t{1} << 15;
constexpr std::size_t kTextBytes = std::size_t{1} << 16;

}  // namespace

std::string CsvWriter::Field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    // An inner quote is doubled: a"b becomes "a""b".
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

void CsvWriter::Batch::reserve(std::size_t size)
{
    if (size <= capacity)
        return;
    auto larger = std::make_unique_for_overwrite<double[]>(size);
    std::copy_n(slots.get(), used, larger.get());
    slots = std::move(larger);
    capacity = size;
}

CsvWriter::CsvWriter(std::ostream& out)
    : out_(out), text_(std::make_unique_for_overwrite<char[]>(kTextBytes)), thread_([this] { writeBatches(); })
{
    // The thread is already running here, but it looks at no batch until handOver() sets busy_, so
    // handed_ can still be given its memory.
    filling_.reserve(kBatchSlots);
    handed_.reserve(kBatchSlots);
}

CsvWriter::~CsvWriter()
{
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

int CsvWriter::signal(const std::string& name)
{
    flush();   // the writing thread reads the names while it formats
    fields_.push_back(Field(name));
    return static_cast<int>(fields_.size()) - 1;
}

void CsvWriter::header(int width)
{
    flush();
    out_ << "signal,time";
    if (width <= 1)
        out_ << ",value";
    else
        for (int k = 1; k <= width; ++k)
            out_ << ",value" << k;
    out_ << "\n";
}

void CsvWriter::row(int signal, double time, const double* values, int count)
{
    const std::size_t size = kHeadSlots + static_cast<std::size_t>(count);
    if (filling_.used + size > filling_.capacity) {
        if (filling_.used > 0)
            handOver();
        filling_.reserve(size);   // only for a row wider than a batch
    }
    double* at = filling_.slots.get() + filling_.used;
    const RowHead head{signal, count, time};
    std::memcpy(at, &head, sizeof head);
    std::copy_n(values, count, at + kHeadSlots);
    filling_.used += size;
}

void CsvWriter::flush()
{
    // The writing thread drains text_ at the end of each batch, so once it is idle a direct write
    // such as header()'s lands after the earlier rows.
    if (filling_.used > 0)
        handOver();
    std::unique_lock lock(mutex_);
    waitUntilIdle(lock);
}

void CsvWriter::waitUntilIdle(std::unique_lock<std::mutex>& lock)
{
    changed_.wait(lock, [this] { return !busy_; });
}

void CsvWriter::handOver()
{
    {
        std::unique_lock lock(mutex_);
        // Waiting here holds the run back when formatting falls behind, so rows never fill more
        // than the two batches.
        waitUntilIdle(lock);
        std::swap(filling_, handed_);
        busy_ = true;
    }
    changed_.notify_all();
    filling_.used = 0;
}

void CsvWriter::writeBatches()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || stopping_; });
        // Stopping counts only when no batch is pending, so one handed over before destruction is
        // still written.
        if (!busy_)
            return;
        // Formatting runs unlocked: busy_ keeps the run from swapping handed_ meanwhile.
        lock.unlock();
        write(handed_);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

void CsvWriter::write(const Batch& batch)
{
    for (std::size_t at = 0; at < batch.used;) {
        RowHead head;
        std::memcpy(&head, batch.slots.get() + at, sizeof head);
        formatRow(head, batch.slots.get() + at + kHeadSlots);
        at += kHeadSlots + static_cast<std::size_t>(head.count);
    }
    drainText();
}

void CsvWriter::formatRow(const RowHead& head, const double* values)
{
    // Successive rows of one time share its text; the initial NaN compares unequal to everything,
    // so the first row formats its own.
    if (head.time != lastTime_) {
        timeLength_ = static_cast<std::size_t>(WriteNumberText(timeText_, head.time) - timeText_);
        lastTime_ = head.time;
    }
    const std::string& field = fields_[static_cast<std::size_t>(head.signal)];
    put(field.data(), field.size());
    makeRoom(timeLength_ + 1);
    text_[textUsed_++] = ',';
    put(timeText_, timeLength_);
    for (int k = 0; k < head.count; ++k) {
        makeRoom(kMaxNumberText + 1);
        char* at = text_.get() + textUsed_;
        *at++ = ',';
        textUsed_ = static_cast<std::size_t>(WriteNumberText(at, values[k]) - text_.get());
    }
    makeRoom(1);
    text_[textUsed_++] = '\n';
}

void CsvWriter::put(const char* text, std::size_t length)
{
    if (length > kTextBytes) {   // a name longer than the whole buffer goes straight out
        drainText();
        out_.write(text, static_cast<std::streamsize>(length));
        return;
    }
    makeRoom(length);
    std::memcpy(text_.get() + textUsed_, text, length);
    textUsed_ += length;
}

// length must not exceed kTextBytes, since draining frees that much at most.
void CsvWriter::makeRoom(std::size_t length)
{
    if (textUsed_ + length > kTextBytes)
        drainText();
}

void CsvWriter::drainText()
{
    if (textUsed_ > 0)
        out_.write(text_.get(), static_cast<std::streamsize>(textUsed_));
    textUsed_ = 0;
}

}  // namespace hxrun

// The logged signals as CSV, written row by row while the run logs them, so that the rows
// never pile up in memory.
#pragma once

#include "TextForms.h"

#include <condition_variable>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace hxrun {

// "signal,time,value" rows (value1..valueN when a signal is wider than one), in the order they
// are logged. A row costs the run only a copy of its numbers: a thread of the writer's own turns
// them into text and hands it to the stream, a batch at a time, while the run goes on. The
// stream must outlive the writer and is touched by nothing else until flush or destruction.
class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out);
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;
    ~CsvWriter();

    // Names a signal for its rows; returns the number its rows are given under.
    int signal(const std::string& name);
    // The first line, for rows of at most width values.
    void header(int width);
    // Called for every logged row (bench/runner_rates.sh): allocation-free while the row fits
    // a batch.
    void row(int signal, double time, const double* values, int count);
    // Returns once every row so far is in the stream.
    void flush();

    // The field of a signal's name: quoted when it holds a separator, a quote or a line break.
    static std::string Field(const std::string& text);

private:
    // Rows as numbers: each row's head in two slots, then its values.
    struct RowHead {
        int signal;
        int count;
        double time;
    };
    static constexpr std::size_t kHeadSlots = 2;
    static_assert(sizeof(RowHead) == kHeadSlots * sizeof(double));

    struct Batch {
        std::unique_ptr<double[]> slots;
        std::size_t capacity = 0;
        std::size_t used = 0;
        void reserve(std::size_t size);
    };

    // Gives the filled batch to the writing thread once it has finished the one before.
    void handOver();
    void waitUntilIdle(std::unique_lock<std::mutex>& lock);
    void writeBatches();

    // The writing thread's side.
    void write(const Batch& batch);
    void formatRow(const RowHead& head, const double* values);
    void put(const char* text, std::size_t length);
    void makeRoom(std::size_t length);
    void drainText();

    // Each side's state on cache lines of its own, so that neither side's writes slow the
    // other's reads: the run's side,
    alignas(64) Batch filling_;

    // what the two share,
    alignas(64) std::mutex mutex_;
    std::condition_variable changed_;
    Batch handed_;   // the writing thread's while busy_
    bool busy_ = false;
    bool stopping_ = false;

    // and the writing thread's, which the run touches only while that thread is idle.
    alignas(64) std::ostream& out_;
    std::vector<std::string> fields_;
    std::unique_ptr<char[]> text_;   // drained to the stream when full
    std::size_t textUsed_ = 0;
    double lastTime_ = std::numeric_limits<double>::quiet_NaN();   // whose text timeText_ holds
    char timeText_[kMaxNumberText];
    std::size_t timeLength_ = 0;

    std::thread thread_;   // last, so that it starts after everything it uses
};

}  // namespace hxrun

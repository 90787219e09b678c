#pragma once
// The trace logger's queue: lines first in, first out, taken by the writer all at once. The
// lines lie one after the other in one buffer, and the writer hands its emptied buffer back in
// exchange, so that a burst of lines costs a few allocations, and steady tracing none. Not
// locked itself: its owner guards it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TraceLineQueue {
public:
    size_t Size() const { return ends_.size(); }
    bool Empty() const { return ends_.empty(); }
    // The line at `index`, 0 being the oldest; valid until the queue changes.
    std::string_view operator[](size_t index) const;

    void Push(std::string_view line);
    // Forgets the lines. Memory beyond `keepBytes` of text goes back to the heap, so that one
    // burst does not hold its memory for good.
    void Clear(size_t keepBytes);
    void Swap(TraceLineQueue& other) noexcept;

private:
    std::string text_;          // the lines, one after the other
    std::vector<size_t> ends_;  // where each line ends in text_
};

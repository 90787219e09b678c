#include "support/trace_line_queue.h"

#include <utility>

namespace {

// Lines are seldom shorter than this; it bounds the offsets kept along with the text.
constexpr size_t kShortestLine = 32;

}  // namespace

std::string_view TraceLineQueue::operator[](size_t index) const {
    size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
}

void TraceLineQueue::Push(std::string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
}

void TraceLineQueue::Clear(size_t keepBytes) {
    text_.clear();
    ends_.clear();
    if (text_.capacity() > keepBytes) std::string().swap(text_);
    if (ends_.capacity() > keepBytes / kShortestLine) std::vector<size_t>().swap(ends_);
}

void TraceLineQueue::Swap(TraceLineQueue& other) noexcept {
    text_.swap(other.text_);
    ends_.swap(other.ends_);
}

// A growing character buffer that the lines of a plan are formatted into:
// on the program's thread for the plan being asked, on a worker thread for
// plans of a batch file, and then written to the console or the report in
// one piece.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "dialogue/fixed_format.hpp"

namespace varnoke::dialogue {

// A number formatted once for both copies of a line.
class NumberText {
public:
    // What "%<width>.<precision>lf" prints.
    static NumberText fixed(double value, int width, int precision) {
        NumberText number;
        number.end_ = append_fixed(number.text_, value, width, precision);
        return number;
    }
    // What "%<width>ld" prints.
    static NumberText integer(long value, int width) {
        NumberText number;
        number.end_ = append_integer(number.text_, value, width);
        return number;
    }
    std::string_view text() const { return {text_, static_cast<std::size_t>(end_ - text_)}; }

    // Texts up to this long are copied as a block of this size, which is
    // cheaper than a copy of the text's own length; text_ holds the block.
    static constexpr std::size_t SHORT_TEXT = 32;

private:
    friend class TextBuffer;
    NumberText() = default;
    char text_[FIXED_TEXT_MAX];
    char* end_ = text_;
};

class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(std::size_t capacity) { grow(capacity); }

    // A constant text: copied with its length known when compiled, which
    // makes the short copies that most of a plan's text consists of cheap.
    template <std::size_t N>
    void write(const char (&text)[N]) {
        char* at = reserve(N - 1);
        std::memcpy(at, text, N - 1);
        size_ += N - 1;
    }
    void write(std::string_view text) {
        char* at = reserve(text.size());
        if (!text.empty()) std::memcpy(at, text.data(), text.size());
        size_ += text.size();
    }
    // A number: most are a few characters long, copied as one short block.
    void write(const NumberText& number) {
        const auto length = static_cast<std::size_t>(number.end_ - number.text_);
        if (length > NumberText::SHORT_TEXT) return write(number.text());
        char* at = reserve(NumberText::SHORT_TEXT);
        std::memcpy(at, number.text_, NumberText::SHORT_TEXT);
        size_ += length;
    }
    // What "%<width>ld" prints.
    void write_integer(long value, int width) {
        char* at = reserve(20 + static_cast<std::size_t>(width));
        commit(append_integer(at, value, width));
    }
    // What "%<width>.<precision>lf" prints.
    void write_fixed(double value, int width, int precision) {
        char* at = reserve(FIXED_TEXT_MAX);
        commit(append_fixed(at, value, width, precision));
    }

    std::string_view text() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }

private:
    // Room for `size` more characters at the end; commit(end) keeps them.
    char* reserve(std::size_t size) {
        if (capacity_ - size_ < size) grow(size_ + size);
        return data_.get() + size_;
    }
    void commit(char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    void grow(std::size_t needed) {
        std::size_t capacity = capacity_ < 256 ? 256 : capacity_;
        while (capacity < needed)
            capacity *= 2;
        std::unique_ptr<char[]> data(new char[capacity]);
        if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The two copies of a plan's text: what the console shows and what the
// report keeps.
struct PlanTexts {
    TextBuffer console;
    TextBuffer report;

    void clear() {
        console.clear();
        report.clear();
    }
};

}  // namespace varnoke::dialogue

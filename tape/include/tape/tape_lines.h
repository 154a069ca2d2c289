// SPDX-License-Identifier: MIT
#pragma once

#include "tape/tape_observer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string_view>
#include <utility>

namespace numvane {

// One printed line in 16 bytes: up to 15 characters stay inside (their count in the last byte), a
// longer line lives in a heap block of exactly its length. A tape of a million lines at the program's
// 16 columns then costs 48 bytes a line where a std::string costs 64.
class TTapeLine {
public:
    // The longest line kept without a heap block.
    static constexpr std::size_t InlineCapacity = 15;

    TTapeLine() noexcept = default;
    explicit TTapeLine(std::string_view Text);
    TTapeLine(const TTapeLine& Other);
    TTapeLine(TTapeLine&& Other) noexcept;
    TTapeLine& operator=(const TTapeLine& Other);
    TTapeLine& operator=(TTapeLine&& Other) noexcept;
    // Text may be a part of this line itself.
    TTapeLine& operator=(std::string_view Text);
    ~TTapeLine();

    std::string_view View() const noexcept;
    std::size_t Size() const noexcept;
    bool Empty() const noexcept { return Size() == 0; }
    // True while the characters sit inside the line (at most InlineCapacity of them).
    bool IsInline() const noexcept { return Tag() != HeapTag; }

    // Makes the line Size characters long and has Fill(char* Out) write all of them. Fill may still
    // read this line's old text: it is freed only afterwards.
    template <class TFill> void Build(std::size_t Size, TFill&& Fill) {
        TTapeLine Made(Size, Uninitialized{});
        std::forward<TFill>(Fill)(Made.Data());
        *this = std::move(Made);
    }

private:
    struct Uninitialized {};
    // Tag of a line on the heap; an inline line's tag is its length, 0 to InlineCapacity.
    static constexpr unsigned char HeapTag = 0xFF;
    static constexpr std::size_t TagAt = 15;
    static constexpr std::size_t SizeAt = 8;

    TTapeLine(std::size_t Size, Uninitialized);
    unsigned char Tag() const noexcept { return static_cast<unsigned char>(FBytes[TagAt]); }
    char* HeapData() const noexcept;
    char* Data() noexcept;
    void Release() noexcept;

    // Inline: the characters, then the length in the last byte. On the heap: the block's address,
    // its 32-bit length, and HeapTag in the last byte. Read and written with memcpy, never punned.
    alignas(char*) char FBytes[16] = {};
};

static_assert(sizeof(TTapeLine) == 16);

// The tape's lines, oldest first, read as std::string_view. Appending at the bottom and dropping the
// top line cost O(1) and never move the other lines.
class TTapeLines {
public:
    // Reads each line as a std::string_view.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;
        using pointer = void;

        const_iterator() = default;
        explicit const_iterator(const std::deque<TTapeLine>::const_iterator& At) : FAt(At) {}

        std::string_view operator*() const { return FAt->View(); }
        std::string_view operator[](difference_type N) const { return FAt[N].View(); }
        const_iterator& operator++() {
            ++FAt;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(FAt++); }
        const_iterator& operator--() {
            --FAt;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(FAt--); }
        const_iterator& operator+=(difference_type N) {
            FAt += N;
            return *this;
        }
        const_iterator& operator-=(difference_type N) {
            FAt -= N;
            return *this;
        }
        friend const_iterator operator+(const_iterator It, difference_type N) { return It += N; }
        friend const_iterator operator+(difference_type N, const_iterator It) { return It += N; }
        friend const_iterator operator-(const_iterator It, difference_type N) { return It -= N; }
        friend difference_type operator-(const const_iterator& A, const const_iterator& B) { return A.FAt - B.FAt; }
        friend bool operator==(const const_iterator& A, const const_iterator& B) { return A.FAt == B.FAt; }
        friend auto operator<=>(const const_iterator& A, const const_iterator& B) { return A.FAt <=> B.FAt; }

    private:
        std::deque<TTapeLine>::const_iterator FAt;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    std::size_t size() const noexcept { return FLines.size(); }
    bool empty() const noexcept { return FLines.empty(); }
    std::string_view operator[](std::size_t Index) const { return FLines[Index].View(); }
    std::string_view Front() const { return FLines.front().View(); }
    std::string_view Back() const { return FLines.back().View(); }
    const_iterator begin() const { return const_iterator(FLines.cbegin()); }
    const_iterator end() const { return const_iterator(FLines.cend()); }

    // The kind of line Index: how it was printed (Blank for paper and cleared lines). A re-fit that
    // rewrites a line keeps its kind.
    TTapeLineKind Kind(std::size_t Index) const { return FKinds[Index]; }

    void PushBack(std::string_view Text, TTapeLineKind Kind = TTapeLineKind::Text) {
        FLines.emplace_back(Text);
        FKinds.push_back(Text.empty() && Kind == TTapeLineKind::Text ? TTapeLineKind::Blank : Kind);
    }
    void PushBack(TTapeLine&& Line, TTapeLineKind Kind) {
        FLines.push_back(std::move(Line));
        FKinds.push_back(Kind);
    }
    // Count empty lines of kind Blank above the first.
    void PrependBlank(std::size_t Count) {
        FLines.insert(FLines.begin(), Count, TTapeLine());
        FKinds.insert(FKinds.begin(), Count, TTapeLineKind::Blank);
    }
    void PopFront() {
        FLines.pop_front();
        FKinds.pop_front();
    }
    // Calls Fn(Index, TTapeLine&) for every line, oldest first: one walk, no lookup per line.
    template <class TFn> void ForEachSlot(TFn&& Fn) {
        std::size_t Index = 0;
        for (TTapeLine& Line : FLines) {
            Fn(Index++, Line);
        }
    }
    // Count empty lines.
    void AssignBlank(std::size_t Count);
    // Every line becomes empty, of kind Blank; the count stays.
    void BlankAll();
    void Clear() noexcept {
        FLines.clear();
        FKinds.clear();
    }

private:
    std::deque<TTapeLine> FLines;
    // One byte a line beside the 16 of its text.
    std::deque<TTapeLineKind> FKinds;
};

static_assert(std::random_access_iterator<TTapeLines::const_iterator>);

} // namespace numvane

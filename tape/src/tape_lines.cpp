// SPDX-License-Identifier: MIT
#include "tape/tape_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace numvane {

// Sizes up to InlineCapacity live in FBytes, with the tag byte holding the size. Larger sizes get
// a heap block of exactly Size characters: its pointer is copied into the start of FBytes, its
// 32-bit length goes at SizeAt, and the tag becomes HeapTag. The characters are left unset for the
// caller to write through Data().
TTapeLine::TTapeLine(std::size_t Size, Uninitialized) {
    if (Size <= InlineCapacity) {
        FBytes[TagAt] = static_cast<char>(Size);
        return;
    }
    // The heap length is stored in 32 bits, so a longer line throws before anything is allocated.
    if (Size > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("tape line too long");
    }
    // Exactly the characters: no terminator, no spare room; lines are rewritten whole.
    char* Block = new char[Size];
    const auto Length = static_cast<std::uint32_t>(Size);
    std::memcpy(FBytes, &Block, sizeof Block);
    std::memcpy(FBytes + SizeAt, &Length, sizeof Length);
    FBytes[TagAt] = static_cast<char>(HeapTag);
}

TTapeLine::TTapeLine(std::string_view Text) : TTapeLine(Text.size(), Uninitialized{}) {
    // An empty text skips the copy, since its data pointer may be null.
    if (!Text.empty()) {
        std::memcpy(Data(), Text.data(), Text.size());
    }
}

TTapeLine::TTapeLine(const TTapeLine& Other) : TTapeLine(Other.View()) {}

TTapeLine::TTapeLine(TTapeLine&& Other) noexcept {
    // The raw bytes, heap pointer included, are taken over. Setting Other's tag to 0 means Other
    // no longer owns the block, so two owners never free it twice.
    std::memcpy(FBytes, Other.FBytes, sizeof FBytes);
    Other.FBytes[TagAt] = 0;
}

TTapeLine& TTapeLine::operator=(const TTapeLine& Other) {
    if (this != &Other) {
        *this = Other.View();
    }
    return *this;
}

TTapeLine& TTapeLine::operator=(TTapeLine&& Other) noexcept {
    if (this != &Other) {
        // Frees this line's own block before overwriting the bytes that point to it.
        Release();
        std::memcpy(FBytes, Other.FBytes, sizeof FBytes);
        Other.FBytes[TagAt] = 0;
    }
    return *this;
}

TTapeLine& TTapeLine::operator=(std::string_view Text) {
    // Copied out before the old text is freed: Text may point into it.
    TTapeLine Made(Text);
    return *this = std::move(Made);
}

TTapeLine::~TTapeLine() {
    Release();
}

// The pointer sits in a char array with no alignment promise, so it is read with memcpy rather
// than a cast.
char* TTapeLine::HeapData() const noexcept {
    char* Block = nullptr;
    std::memcpy(&Block, FBytes, sizeof Block);
    return Block;
}

char* TTapeLine::Data() noexcept {
    return IsInline() ? FBytes : HeapData();
}

std::size_t TTapeLine::Size() const noexcept {
    if (IsInline()) {
        return Tag();
    }
    std::uint32_t Length = 0;
    std::memcpy(&Length, FBytes + SizeAt, sizeof Length);
    return Length;
}

std::string_view TTapeLine::View() const noexcept {
    if (IsInline()) {
        return {FBytes, Tag()};
    }
    return {HeapData(), Size()};
}

void TTapeLine::Release() noexcept {
    if (!IsInline()) {
        delete[] HeapData();
        // Resetting the tag after the delete stops a second Release, or a later View, from
        // reaching the freed block.
        FBytes[TagAt] = 0;
    }
}

void TTapeLines::AssignBlank(std::size_t Count) {
    FLines.clear();
    // Count default lines, each empty, with their kinds kept in step as Blank.
    FLines.resize(Count);
    FKinds.assign(Count, TTapeLineKind::Blank);
}

// The number of lines stays the same. Each assignment frees any heap block, and every kind goes
// back to Blank.
void TTapeLines::BlankAll() {
    for (TTapeLine& Line : FLines) {
        Line = TTapeLine();
    }
    std::fill(FKinds.begin(), FKinds.end(), TTapeLineKind::Blank);
}

} // namespace numvane

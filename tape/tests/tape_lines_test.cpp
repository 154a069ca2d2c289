// SPDX-License-Identifier: MIT
#include "tape/tape_lines.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace numvane {
namespace {

// Distinct characters, so that a line cut or shifted by one shows.
std::string Text(std::size_t Size) {
    std::string S;
    for (std::size_t I = 0; I < Size; ++I) {
        S.push_back(static_cast<char>('a' + I % 26));
    }
    return S;
}

// One row of the length table: the text to store and whether the line must hold it inside itself
// (Inline) rather than on the heap.
struct TLengthCase {
    const char* Name;
    std::string Text;
    bool Inline;
};

// The 15 and 16 rows sit on either side of the inline limit, so one loop checks both storage paths
// and the boundary between them.
TEST(TapeLine, KeepsEveryLengthAcrossTheInlineLimit) {
    const std::vector<TLengthCase> Cases = {
        {"empty", "", true},
        {"one", "7", true},
        {"fifteen fill the inline room", Text(15), true},
        {"sixteen go to the heap", Text(16), false},
        {"the program's widest entry", Text(24), false},
        {"long", Text(300), false},
        // The last inline byte holds the length: a character 0xFF there must not read as the heap tag.
        {"fifteen bytes of 0xFF", std::string(15, '\xFF'), true},
        {"embedded zeros", std::string("1\0002\0003", 5), true},
        {"sixteen bytes of 0xFF", std::string(16, '\xFF'), false},
    };
    // One loop runs every row, so SCOPED_TRACE names the row that failed.
    for (const TLengthCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TTapeLine Line(Case.Text);
        EXPECT_EQ(Line.View(), Case.Text);
        EXPECT_EQ(Line.Size(), Case.Text.size());
        EXPECT_EQ(Line.Empty(), Case.Text.empty());
        // The table fixes the storage choice: 15 bytes or fewer are inline, 16 or more go to the
        // heap.
        EXPECT_EQ(Line.IsInline(), Case.Inline);
    }
}

// A default line needs no heap block: it starts empty and inline.
TEST(TapeLine, DefaultIsEmptyAndInline) {
    const TTapeLine Line;
    EXPECT_TRUE(Line.Empty());
    EXPECT_TRUE(Line.IsInline());
    EXPECT_EQ(Line.View(), "");
}

TEST(TapeLine, ReassignmentMovesBetweenInlineAndHeap) {
    // Each pair assigns a text of length To over a line of length From. The pairs cover inline to
    // heap, heap to inline, heap growing and shrinking, equal sizes and empty on either side.
    const std::vector<std::pair<std::size_t, std::size_t>> Sizes = {
        {3, 20}, {20, 3}, {20, 40}, {40, 20}, {16, 16}, {15, 16}, {16, 15}, {20, 0}, {0, 20}, {5, 5},
    };
    for (const auto& [From, To] : Sizes) {
        SCOPED_TRACE(std::to_string(From) + " -> " + std::to_string(To));
        TTapeLine Line(Text(From));
        const std::string Next(To, 'x');
        Line = Next;
        EXPECT_EQ(Line.View(), Next);
        // Storage follows only the new length, never the old one, so {16, 15} must end inline.
        EXPECT_EQ(Line.IsInline(), To <= TTapeLine::InlineCapacity);
    }
}

// Re-fitting a line writes a part of its own text back into it.
TEST(TapeLine, AssignsAndBuildsFromItsOwnText) {
    // By the length table, cutting two from 16 leaves 14 and moves the line inline, while cutting
    // two from 18 leaves 16 and stays on the heap.
    for (const std::size_t Size : {6u, 15u, 16u, 18u, 30u}) {
        SCOPED_TRACE(Size);
        const std::string Original = Text(Size);

        TTapeLine Cut(Original);
        // The right side is a view into Cut's own buffer, so assignment has to read its source
        // before it overwrites or frees that buffer.
        Cut = Cut.View().substr(2);
        EXPECT_EQ(Cut.View(), Original.substr(2));

        TTapeLine Padded(Original);
        // Old points into Padded's own storage while Build runs. The callback writes three blanks
        // and then copies from Old, so the old bytes must still be readable inside the callback.
        const std::string_view Old = Padded.View();
        // Build gets the final size, Old.size() + 3, and writes through Out. For Size 15 that is
        // 18, which also moves the line from inline to the heap.
        Padded.Build(Old.size() + 3, [&](char* Out) {
            Out[0] = Out[1] = Out[2] = ' ';
            Old.copy(Out + 3, Old.size());
        });
        EXPECT_EQ(Padded.View(), "   " + Original);
    }
}

// Uses one inline size (4) and one heap size (24). A copy and a copy-assignment must each own
// their text, so changing Original afterwards shows in neither.
TEST(TapeLine, CopiesAreIndependent) {
    for (const std::size_t Size : {4u, 24u}) {
        SCOPED_TRACE(Size);
        TTapeLine Original(Text(Size));
        TTapeLine Copy(Original);
        TTapeLine Assigned("old text that lives on the heap");
        Assigned = Original;
        Original = "changed";
        EXPECT_EQ(Copy.View(), Text(Size));
        EXPECT_EQ(Assigned.View(), Text(Size));
        // Inline text lives inside each object, so only heap copies can be checked for separate
        // blocks.
        if (Size > TTapeLine::InlineCapacity) {
            EXPECT_NE(Copy.View().data(), Assigned.View().data());
        }

        // Self copy-assignment through a reference must leave the text as it was.
        const TTapeLine& Self = Copy;
        Copy = Self;
        EXPECT_EQ(Copy.View(), Text(Size));
    }
}

TEST(TapeLine, MovingHandsOverTheTextAndEmptiesTheSource) {
    for (const std::size_t Size : {4u, 24u}) {
        SCOPED_TRACE(Size);
        TTapeLine Source(Text(Size));
        // Block records the source's buffer address before the move, so the heap case can check
        // that the block itself was handed over.
        const char* Block = Source.View().data();
        TTapeLine Moved(std::move(Source));
        EXPECT_EQ(Moved.View(), Text(Size));
        EXPECT_TRUE(Source.Empty()); // NOLINT(bugprone-use-after-move): a moved-from line is empty
        if (Size > TTapeLine::InlineCapacity) {
            EXPECT_EQ(Moved.View().data(), Block) << "a heap line moves without copying";
        }

        // Over a heap line: its old block is freed (the sanitizer build sees a leak otherwise).
        TTapeLine Target(Text(40));
        // The target holds 40 characters, so move-assignment has to release that heap block before
        // it takes the source's text.
        Target = std::move(Moved);
        EXPECT_EQ(Target.View(), Text(Size));
        EXPECT_TRUE(Moved.Empty()); // NOLINT(bugprone-use-after-move)

        // Self move-assignment must keep the text rather than empty the line.
        TTapeLine& Self = Target;
        Target = std::move(Self);
        EXPECT_EQ(Target.View(), Text(Size));
    }
}

TEST(TapeLines, ReadsAsStringViewsInOrder) {
    TTapeLines Lines;
    // Two blank lines are laid and then popped, so the pushes below start from an empty list that
    // has already held lines.
    Lines.AssignBlank(2);
    Lines.PopFront();
    Lines.PopFront();
    // Only the separator is given a kind; the other pushes use PushBack's default kind.
    Lines.PushBack("___________________", TTapeLineKind::Separator);
    Lines.PushBack("");
    Lines.PushBack(Text(20));
    Lines.PushBack("003");
    ASSERT_EQ(Lines.size(), 4u);
    EXPECT_EQ(Lines.Front(), "___________________");
    EXPECT_EQ(Lines[1], "");
    EXPECT_EQ(Lines[2], Text(20));
    EXPECT_EQ(Lines.Back(), "003");

    // Each element converts to std::string, so the range constructor copies every line in order.
    const std::vector<std::string> Copied(Lines.begin(), Lines.end());
    EXPECT_EQ(Copied, (std::vector<std::string>{"___________________", "", Text(20), "003"}));
    // The iterators are random access: they support differences, indexing and arithmetic.
    EXPECT_EQ(Lines.end() - Lines.begin(), 4);
    EXPECT_EQ(Lines.begin()[3], "003");
    EXPECT_EQ(*(Lines.end() - 2), Text(20));

    // Clear leaves no lines, and begin equals end.
    Lines.Clear();
    EXPECT_TRUE(Lines.empty());
    EXPECT_EQ(Lines.begin(), Lines.end());
}

} // namespace
} // namespace numvane

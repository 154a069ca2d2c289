// SPDX-License-Identifier: MIT
// The megabyte paste and window text through the widget: typed a slice at a time with the event loop
// turning between slices, and the calculator answers the next key once the text is typed.

#include "core/calculator_core.h"
#include "core/engine.h"
#include "core/number_text.h"
#include "tape/tape.h"
#include "testing/calculator_fixture.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace numvane::test {
namespace {

// The widget paints once per slice of a paste or window text, not per key. Under the sanitizers, which slow
// everything several times over, the same paths run on an eighth of the text.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t Scale = 8;
#else
constexpr std::size_t Scale = 1;
#endif
constexpr std::size_t MegaByte = (1u << 20) / Scale;
constexpr std::size_t DigitBytes = MegaByte;

// The same text as the core-level test: "1+" a block, letters, blanks, line ends and UTF-8 around it.
QString MixedText(std::size_t& Blocks) {
    const QString Block = QString::fromUtf8("Zahl 1\u20ac,\t+ Rr@ \u00d7\r\n");
    QString Text;
    const std::size_t BlockBytes = static_cast<std::size_t>(Block.toUtf8().size());
    Blocks = (MegaByte - 8) / BlockBytes;
    Text.reserve(static_cast<qsizetype>(Blocks) * Block.size() + 8);
    for (std::size_t I = 0; I < Blocks; ++I) {
        Text += Block;
    }
    Text += QStringLiteral(" 1 =\r\n");
    return Text;
}

void Report(const char* What, const QElapsedTimer& Clock) {
    std::puts(("[ time     ] " + std::string(What) + ": " + std::to_string(Clock.elapsed()) + " ms").c_str());
}

class WidgetPasteStress : public CalculatorWidgetTest {
protected:
    // Pastes a text through Ctrl+V and turns the event loop until it is typed.
    // Sliced: the text is far more than one slice of work on any machine, so it must still be pending after Ctrl+V.
    static void PasteThroughCtrlV(TCalculator& C, const std::string& Text, const char* What, bool Sliced = false) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size())));
        QElapsedTimer Clock;
        Clock.start();
        Key(C, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
        if (Sliced) {
            EXPECT_TRUE(C.TypingPending()) << "typed in slices, the event loop turning between them";
        }
        FinishTyping(C);
        Report(What, Clock);
        QGuiApplication::clipboard()->clear();
    }
};

TEST_F(WidgetPasteStress, MegabyteOfMixedTextThroughCtrlV) {
    THosted C = MakeProgramCalculator();
    std::size_t Blocks = 0;
    QGuiApplication::clipboard()->setText(MixedText(Blocks));
    const auto LinesBefore = C->TapeLines().size();

    QElapsedTimer Clock;
    Clock.start();
    Key(*C, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    FinishTyping(*C);
    Report(("widget paste of " + std::to_string(MegaByte) + " bytes of mixed text").c_str(), Clock);

    EXPECT_EQ(Shown(*C), std::to_string(Blocks + 1) + ".00");
    // The blank paper at the top went first; every printed line is there (the program shows no item
    // count): the entries, the "1 =" line, the total and the separator.
    EXPECT_EQ(C->TapeLines().size(), std::max<std::size_t>(LinesBefore, Blocks + 1 + 2));
    // The calculator answers the next key at once.
    Type(*C, "7=");
    EXPECT_EQ(Shown(*C), "7.00");
}

TEST_F(WidgetPasteStress, MegabyteOfMixedTextAsWindowText) {
    THosted C = MakeProgramCalculator();
    std::size_t Blocks = 0;
    QString Text = MixedText(Blocks);
    // Window text types "r" and "@"; leave them out so the sum is the same.
    Text.remove(QChar(u'r')).remove(QChar(u'@'));

    QElapsedTimer Clock;
    Clock.start();
    C->setText(Text);
    FinishTyping(*C);
    Report(("widget window text of " + std::to_string(MegaByte) + " bytes of mixed text").c_str(), Clock);

    EXPECT_EQ(Shown(*C), std::to_string(Blocks + 1) + ".00");
    Type(*C, "7=");
    EXPECT_EQ(Shown(*C), "7.00");
}

// Digits: the entry passes the range of the extended type at its 4,933rd digit and the error stands while the rest
// of the paste goes to the same entry; the tape gets nothing and the calculator answers after Esc.
TEST_F(WidgetPasteStress, DigitsThroughCtrlV) {
    THosted C = MakeProgramCalculator();
    std::string Digits;
    Digits.reserve(DigitBytes);
    while (Digits.size() < DigitBytes) {
        Digits += static_cast<char>('1' + Digits.size() % 9);
    }
    QGuiApplication::clipboard()->setText(QString::fromLatin1(Digits));

    QElapsedTimer Clock;
    Clock.start();
    Key(*C, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    FinishTyping(*C);
    Report(("widget paste of " + std::to_string(DigitBytes) + " digits").c_str(), Clock);

    EXPECT_EQ(Shown(*C), "******");
    for (const auto& Line : C->TapeLines()) {
        ASSERT_TRUE(Line.empty());
    }
    Key(*C, Qt::Key_Escape, QString(QChar(27)));
    Type(*C, "7=");
    EXPECT_EQ(Shown(*C), "7.00");
}

// A fraction of a megabyte of digits: one entry, read to the bit as its whole text, shown as typed (the panel
// paints only what fits), and the calculation goes on from it.
TEST_F(WidgetPasteStress, MegabyteFraction) {
    THosted C = MakeProgramCalculator();
    std::string Text = "0.";
    while (Text.size() < MegaByte) {
        Text += static_cast<char>('0' + (Text.size() * 7) % 10);
    }
    PasteThroughCtrlV(*C, Text, "widget paste of a megabyte fraction");

    const TCalculatorCore& Core = TCalculatorProbe::Core(*C);
    EXPECT_TRUE(Core.EntryText() == Text);
    const TExtended Operand = Core.Operand();
    const TExtended Whole = TextToNumber(Text, '.');
    EXPECT_EQ(Operand.Bits(), Whole.Bits());
    EXPECT_TRUE(C->text().toStdString() == Text + "  ") << "the display is the entry, too long to be padded";
    Type(*C, "+1=");
    EXPECT_EQ(Shown(*C), FormatDisplayNumber(Whole + 1, 2, '.'));
}

// 50 MB of digits: the entry passes the range at its 4,933rd digit and the error stands while the rest would
// go to the same entry, which the paste skips (one beep, no more digits kept); nothing reaches the tape, and
// Esc brings the calculator back.
TEST_F(WidgetPasteStress, FiftyMegabytesOfDigits) {
    THosted C = MakeProgramCalculator();
    const std::size_t Size = 50 * MegaByte;
    std::string Digits;
    Digits.reserve(Size);
    while (Digits.size() < Size) {
        Digits += static_cast<char>('1' + Digits.size() % 9);
    }
    PasteThroughCtrlV(*C, Digits, "widget paste of 50 MB of digits", true);

    EXPECT_EQ(Shown(*C), "******");
    EXPECT_TRUE(TCalculatorProbe::Core(*C).EntryOverflowed());
    EXPECT_EQ(TCalculatorProbe::Core(*C).EntryText().size(), 4933U);
    for (const auto& Line : C->TapeLines()) {
        ASSERT_TRUE(Line.empty());
    }
    Type(*C, "+1=");
    EXPECT_EQ(Shown(*C), "******") << "no total from an entry past the range";
    Key(*C, Qt::Key_Escape, QString(QChar(27)));
    Type(*C, "7=");
    EXPECT_EQ(Shown(*C), "7.00");
}

// 5 MB of "1+": every press prints a line, the tape keeps them all, and keys typed during the paste follow it.
TEST_F(WidgetPasteStress, FiveMegabytesOfOnePlus) {
    THosted C = MakeProgramCalculator();
    std::string Text;
    Text.reserve(5 * MegaByte);
    while (Text.size() < 5 * MegaByte) {
        Text += "1+";
    }
    const std::size_t Entries = Text.size() / 2;
    QGuiApplication::clipboard()->setText(QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size())));
    QElapsedTimer Clock;
    Clock.start();
    Key(*C, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    ASSERT_TRUE(C->TypingPending());
    Type(*C, "2=");
    FinishTyping(*C);
    Report("widget paste of 5 MB of 1+", Clock);
    QGuiApplication::clipboard()->clear();

    EXPECT_EQ(Shown(*C), std::to_string(Entries + 2) + ".00");
    const TCalcTape& Tape = TCalculatorProbe::Tape(*C);
    // The entries, the "2 =" line, the total and the separator (the program shows no item count).
    EXPECT_EQ(Tape.LineCount(), static_cast<std::int32_t>(Entries + 3));
    EXPECT_EQ(TCalculatorProbe::Core(*C).Engine().States().Contains(esError), false);
}

} // namespace
} // namespace numvane::test

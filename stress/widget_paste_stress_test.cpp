// The megabyte paste and window text through the widget: typed a slice at a time with the event loop
// turning between slices, and the calculator answers the next key once the text is typed.

#include "testing/calculator_fixture.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

namespace numvane::test {
namespace {

// The widget paints once after a paste or window text, not per key. Under the sanitizers, which slow
// everything several times over, the same paths run on an eighth of the text.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t Scale = 8;
#else
constexpr std::size_t Scale = 1;
#endif
constexpr std::size_t MegaByte = (1u << 20) / Scale;
constexpr std::size_t DigitBytes = MegaByte;

using WidgetPasteStress = CalculatorWidgetTest;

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

// Digits: the entry passes the range of long double at its 4,933rd digit and the error stands while the rest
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

} // namespace
} // namespace numvane::test

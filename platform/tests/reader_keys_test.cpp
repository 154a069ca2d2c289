// SPDX-License-Identifier: MIT
#include "platform/reader_keys.h"
#include "testing/qt_test_app.h"

#include <QKeyEvent>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace numvane {
namespace {

// Records the keys it is given: "5", "^5" for a release.
class TKeySink final : public QObject {
public:
    std::string Keys;

protected:
    bool event(QEvent* Event) override {
        if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease) {
            const auto* Key = static_cast<QKeyEvent*>(Event);
            Keys += (Event->type() == QEvent::KeyRelease ? "^" : "") + Key->text().toStdString() + " ";
            return true;
        }
        return QObject::event(Event);
    }
};

// The reader as the tests play it: every question is kept, to be answered in any order.
struct TFakeReader {
    std::vector<std::function<void(TReaderAnswer)>> Questions;
    bool Reachable = true;

    TReaderKeyGate::TAsk Ask() {
        return [this](const QKeyEvent&, std::function<void(TReaderAnswer)> Answer) {
            if (!Reachable) {
                return false;
            }
            Questions.push_back(std::move(Answer));
            return true;
        };
    }
};

QKeyEvent Key(QEvent::Type Type, char Character) {
    return {Type, Qt::Key_0 + (Character - '0'), Qt::NoModifier, QString(QChar::fromLatin1(Character))};
}

void Deliver() {
    QCoreApplication::sendPostedEvents();
}

TEST(ReaderKeyGate, KeysPassInTheirOrderOnceEachAnswerIsInAndTakenKeysNever) {
    test::EnsureQtApp();
    TFakeReader Reader;
    TReaderKeyGate Gate(Reader.Ask());
    TKeySink Sink;
    for (const char C : {'1', '2', '3'}) {
        const QKeyEvent Press = Key(QEvent::KeyPress, C);
        EXPECT_TRUE(Gate.Hold(&Sink, Press));
    }
    ASSERT_EQ(Reader.Questions.size(), 3U);
    // The last answer first: nothing may pass before the keys ahead of it are answered.
    Reader.Questions[2](TReaderAnswer::NotConsumed);
    Deliver();
    EXPECT_EQ(Sink.Keys, "");
    Reader.Questions[1](TReaderAnswer::Consumed);
    Deliver();
    EXPECT_EQ(Sink.Keys, "");
    Reader.Questions[0](TReaderAnswer::NotConsumed);
    Deliver();
    EXPECT_EQ(Sink.Keys, "1 3 ");
    EXPECT_EQ(Gate.HeldCount(), 0U);
}

TEST(ReaderKeyGate, AKeyTheReaderTookStaysTakenWhateverComesLater) {
    // The double KP_Enter: both presses and releases are the reader's; a second or late answer changes
    // nothing, and a key never answered (timeout, broken bus) goes on exactly once.
    test::EnsureQtApp();
    TFakeReader Reader;
    TReaderKeyGate Gate(Reader.Ask());
    TKeySink Sink;
    const QKeyEvent Press = Key(QEvent::KeyPress, '5');
    const QKeyEvent Release = Key(QEvent::KeyRelease, '5');
    Gate.Hold(&Sink, Press);
    Gate.Hold(&Sink, Release);
    Gate.Hold(&Sink, Press);
    Reader.Questions[0](TReaderAnswer::Consumed);
    Reader.Questions[0](TReaderAnswer::NotConsumed);
    Reader.Questions[1](TReaderAnswer::Consumed);
    Reader.Questions[2](TReaderAnswer::Failed);
    Reader.Questions[2](TReaderAnswer::NotConsumed);
    Deliver();
    EXPECT_EQ(Sink.Keys, "5 ");
}

TEST(ReaderKeyGate, WithoutABusKeysAreNotHeldAndAGoneReceiverOrGateIsNoFault) {
    test::EnsureQtApp();
    TFakeReader Reader;
    Reader.Reachable = false;
    TReaderKeyGate Unreachable(Reader.Ask());
    TKeySink Sink;
    const QKeyEvent Press = Key(QEvent::KeyPress, '7');
    EXPECT_FALSE(Unreachable.Hold(&Sink, Press));
    EXPECT_EQ(Unreachable.HeldCount(), 0U);

    Reader.Reachable = true;
    auto Gate = std::make_unique<TReaderKeyGate>(Reader.Ask());
    auto Gone = std::make_unique<TKeySink>();
    Gate->Hold(Gone.get(), Press);
    Gate->Hold(&Sink, Press);
    Gone.reset();
    Reader.Questions[0](TReaderAnswer::NotConsumed);
    Reader.Questions[1](TReaderAnswer::NotConsumed);
    Deliver();
    EXPECT_EQ(Sink.Keys, "7 ");
    Gate->Hold(&Sink, Press);
    Gate.reset();
    Reader.Questions[2](TReaderAnswer::NotConsumed);
    Deliver();
    EXPECT_EQ(Sink.Keys, "7 ");
}

} // namespace
} // namespace numvane

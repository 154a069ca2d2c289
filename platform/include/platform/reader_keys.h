// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace numvane {

// What a screen reader answered about one key: it took the key as its own command, it let it pass, or no
// answer came (no reader, a broken bus, a timeout).
enum class TReaderAnswer : std::uint8_t { Consumed, NotConsumed, Failed };

// Holds the keys of the window system until the screen reader has said whether they are its own commands,
// then delivers, in their order, exactly those it let pass (and those it never answered for), each once.
//
// The toolkit's own forwarding gives up after 100 ms and then delivers every waiting key while the reader
// may still take them, and matches late answers to the wrong keys: a reader's double KP_Enter reached the
// calculator as "=". Here every key waits for its own answer, however late.
class TReaderKeyGate final : public QObject {
    Q_OBJECT

public:
    // Asks the reader about Event and returns true, calling Answer once later (never from inside Ask); false
    // when it cannot ask now (no bus).
    using TAsk = std::function<bool(const QKeyEvent& Event, std::function<void(TReaderAnswer)> Answer)>;

    explicit TReaderKeyGate(TAsk Ask, QObject* Parent = nullptr);
    ~TReaderKeyGate() override;
    TReaderKeyGate(const TReaderKeyGate&) = delete;
    TReaderKeyGate& operator=(const TReaderKeyGate&) = delete;

    // Takes a key press or release the window system sent to Receiver: true when it is held for the reader's
    // answer (it is delivered later as a posted copy, or never); false when it could not be asked, and the
    // caller delivers it now.
    bool Hold(QObject* Receiver, const QKeyEvent& Event);
    // Keys held and not yet delivered or dropped.
    std::size_t HeldCount() const { return FHeld.size(); }

private:
    struct THeld {
        QPointer<QObject> Receiver;
        std::unique_ptr<QKeyEvent> Event;
        std::optional<TReaderAnswer> Answer;
    };

    void Answered(std::uint64_t Serial, TReaderAnswer Answer);
    // Delivers or drops the answered keys at the front, stopping at the first still waiting.
    void Release();

    TAsk FAsk;
    std::deque<THeld> FHeld;
    // The serial number of FHeld's front.
    std::uint64_t FFrontSerial = 0;
    // Set while the gate lives: answers that come after it went are ignored.
    std::shared_ptr<TReaderKeyGate*> FSelf;
};

// The ask of the accessibility bus: the registry's NotifyListenersSync, sent over the toolkit's own
// connection to that bus, with a timeout longer than the registry's own wait for a reader; no ask (false)
// while that connection is not up.
bool AskAccessibilityBus(const QKeyEvent& Event, std::function<void(TReaderAnswer)> Answer);

} // namespace numvane

// SPDX-License-Identifier: MIT
#include "platform/reader_keys.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeyEvent>
#include <utility>

namespace numvane {

namespace {

// Builds a heap copy carrying every field the constructor takes, so a held key can be posted after
// the original event is gone; Hold puts it in a unique_ptr and Release passes that ownership to
// postEvent.
QKeyEvent* CopyOf(const QKeyEvent& Event) {
    return new QKeyEvent(Event.type(), Event.key(), Event.modifiers(), Event.nativeScanCode(), Event.nativeVirtualKey(),
                         Event.nativeModifiers(), Event.text(), Event.isAutoRepeat(),
                         static_cast<quint16>(Event.count()));
}

// The names the registry knows keys by where their text says nothing (as the toolkit itself sends them, so
// that the reader's bindings match): the plain name, and the keypad's where it has one.
struct TKeyName {
    int Key;
    const char* Name;
    // Null where the keypad has no name of its own; KeyString then falls back to Name.
    const char* KeypadName;
};
// Searched front to back by KeyString and the first matching row wins; Enter and Return both give
// "Return".
constexpr TKeyName KeyNames[] = {
    {Qt::Key_Tab, "Tab", nullptr},
    {Qt::Key_Backtab, "Backtab", nullptr},
    {Qt::Key_Control, "Control_L", nullptr},
    {Qt::Key_Left, "Left", "KP_Left"},
    {Qt::Key_Right, "Right", "KP_Right"},
    {Qt::Key_Up, "Up", "KP_Up"},
    {Qt::Key_Down, "Down", "KP_Down"},
    {Qt::Key_Enter, "Return", nullptr},
    {Qt::Key_Return, "Return", nullptr},
    {Qt::Key_Backspace, "BackSpace", nullptr},
    {Qt::Key_Delete, "Delete", nullptr},
    {Qt::Key_PageUp, "Page_Up", "KP_Page_Up"},
    {Qt::Key_PageDown, "Page_Down", "KP_Page_Down"},
    {Qt::Key_Home, "Home", "KP_Home"},
    {Qt::Key_End, "End", "KP_End"},
    {Qt::Key_Escape, "Escape", nullptr},
    {Qt::Key_Space, "space", nullptr},
    {Qt::Key_CapsLock, "Caps_Lock", nullptr},
    {Qt::Key_NumLock, "Num_Lock", nullptr},
    {Qt::Key_Insert, "Insert", nullptr},
};

// Keypad Clear is handled before the table as "KP_Begin". A key with no row falls back to the
// event's text, which can be empty; the bus call then reports that there is no text.
QString KeyString(const QKeyEvent& Event) {
    const bool Keypad = Event.modifiers().testFlag(Qt::KeypadModifier);
    if (Event.key() == Qt::Key_Clear && Keypad) {
        return QStringLiteral("KP_Begin");
    }
    for (const TKeyName& Row : KeyNames) {
        if (Row.Key == Event.key()) {
            return QString::fromLatin1(Keypad && Row.KeypadName != nullptr ? Row.KeypadName : Row.Name);
        }
    }
    return Event.text();
}

// The registry's modifier bits: shift 0, shift lock 1, control 2, alt 3, meta 4.
int ModifierMask(const QKeyEvent& Event) {
    const Qt::KeyboardModifiers Modifiers = Event.modifiers();
    const int Key = Event.key();
    int Mask = 0;
    // A modifier key's own event does not count it as held. Pressing Shift alone gives 0, while
    // Ctrl+Shift+A gives 1 | 4 = 5.
    if (Modifiers.testFlag(Qt::ShiftModifier) && Key != Qt::Key_Shift) {
        Mask |= 1 << 0;
    }
    // The X lock mask: caps lock.
    constexpr quint32 XLockMask = 2;
    // Caps lock is read from the native modifier state, not from Qt's flags.
    if ((Event.nativeModifiers() & XLockMask) != 0) {
        Mask |= 1 << 1;
    }
    if (Modifiers.testFlag(Qt::ControlModifier) && Key != Qt::Key_Control) {
        Mask |= 1 << 2;
    }
    if (Modifiers.testFlag(Qt::AltModifier) && Key != Qt::Key_Alt) {
        Mask |= 1 << 3;
    }
    if (Modifiers.testFlag(Qt::MetaModifier) && Key != Qt::Key_Meta) {
        Mask |= 1 << 4;
    }
    return Mask;
}

} // namespace

// FSelf is the one strong owner of a pointer back to this gate. Callbacks keep only weak copies,
// so an answer that arrives after the gate is destroyed finds nothing and is dropped.
TReaderKeyGate::TReaderKeyGate(TAsk Ask, QObject* Parent)
    : QObject(Parent), FAsk(std::move(Ask)), FSelf(std::make_shared<TReaderKeyGate*>(this)) {}

TReaderKeyGate::~TReaderKeyGate() = default;

bool TReaderKeyGate::Hold(QObject* Receiver, const QKeyEvent& Event) {
    if (!FAsk) {
        return false;
    }
    // Serials count up in the order of Hold and index FHeld by offset from FFrontSerial. With
    // FFrontSerial 7 and two keys held, the new key gets 9 and sits at index 2.
    const std::uint64_t Serial = FFrontSerial + FHeld.size();
    FHeld.push_back({Receiver, std::unique_ptr<QKeyEvent>(CopyOf(Event)), std::nullopt});
    const std::weak_ptr<TReaderKeyGate*> Gate = FSelf;
    const bool Asked = FAsk(Event, [Gate, Serial](TReaderAnswer Answer) {
        if (const std::shared_ptr<TReaderKeyGate*> Self = Gate.lock()) {
            (*Self)->Answered(Serial, Answer);
        }
    });
    // When the question could not be asked, the copy is discarded and false tells the caller to
    // deliver the key itself.
    if (!Asked) {
        FHeld.pop_back();
    }
    return Asked;
}

void TReaderKeyGate::Answered(std::uint64_t Serial, TReaderAnswer Answer) {
    // A serial below the front was already released; one past the end was never held. Both are
    // ignored.
    if (Serial < FFrontSerial || Serial - FFrontSerial >= FHeld.size()) {
        return;
    }
    THeld& Held = FHeld[static_cast<std::size_t>(Serial - FFrontSerial)];
    // Only the first answer for a key counts.
    if (!Held.Answer) {
        Held.Answer = Answer;
        Release();
    }
}

// Stops at the first unanswered key, so a fast answer for a later key waits for the earlier ones
// and keys reach their receivers in the order they were typed.
void TReaderKeyGate::Release() {
    while (!FHeld.empty() && FHeld.front().Answer) {
        THeld Held = std::move(FHeld.front());
        FHeld.pop_front();
        ++FFrontSerial;
        // A key the reader never answered for goes on once: the keyboard must not die with the reader.
        if (*Held.Answer != TReaderAnswer::Consumed && !Held.Receiver.isNull()) {
            // If the receiver was deleted meanwhile, the event is never posted and is freed along
            // with Held.
            QCoreApplication::postEvent(Held.Receiver.data(), Held.Event.release());
        }
    }
}

// Returns false when the toolkit has no bus connection. Otherwise the answer comes later, through
// the watcher, on this thread's event loop.
bool AskAccessibilityBus(const QKeyEvent& Event, std::function<void(TReaderAnswer)> Answer) {
    // The toolkit's connection to the accessibility bus, by the name it gives it.
    QDBusConnection Bus(QStringLiteral("a11y"));
    if (!Bus.isConnected()) {
        return false;
    }
    QDBusMessage Call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("NotifyListenersSync"));
    const QString Text = KeyString(Event);
    QDBusArgument Device;
    Device.beginStructure();
    // Press is sent as 0 and release as 1, followed by the key codes, the mask from ModifierMask,
    // the timestamp, the name and whether it is non-empty.
    Device << static_cast<quint32>(Event.type() == QEvent::KeyPress ? 0 : 1)
           << static_cast<qint32>(Event.nativeVirtualKey()) << static_cast<qint32>(Event.nativeScanCode())
           << static_cast<qint32>(ModifierMask(Event)) << static_cast<qint32>(Event.timestamp()) << Text
           << !Text.isEmpty();
    Device.endStructure();
    Call << QVariant::fromValue(Device);
    // The registry waits up to 3 s for each reader before it answers that none took the key.
    constexpr int TimeoutMs = 5000;
    auto* Watcher = new QDBusPendingCallWatcher(Bus.asyncCall(Call, TimeoutMs));
    QObject::connect(Watcher, &QDBusPendingCallWatcher::finished, Watcher,
                     [Answer = std::move(Answer)](QDBusPendingCallWatcher* Finished) {
                         // Any error, a timeout included, becomes Failed, and Release still passes
                         // the key on. Only a true reply swallows the key.
                         const QDBusPendingReply<bool> Reply = *Finished;
                         Finished->deleteLater();
                         if (Reply.isError()) {
                             Answer(TReaderAnswer::Failed);
                         } else {
                             Answer(Reply.value() ? TReaderAnswer::Consumed : TReaderAnswer::NotConsumed);
                         }
                     });
    return true;
}

} // namespace numvane

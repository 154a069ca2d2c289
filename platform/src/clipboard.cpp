// SPDX-License-Identifier: MIT
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <utility>

#if NUMVANE_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace numvane {

// Returns an empty string when there is no application clipboard yet; otherwise the toolkit's text
// is converted to UTF-8.
std::string ClipboardText() {
    const QClipboard* C = QGuiApplication::clipboard();
    return C == nullptr ? std::string() : C->text().toStdString();
}

// Text is taken as UTF-8; without an application clipboard the call does nothing.
void SetClipboardText(std::string_view Text) {
    if (QClipboard* C = QGuiApplication::clipboard()) {
        C->setText(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
    }
}

namespace {

// A synchronous answer from the toolkit's clipboard, always marked as answered; a null Context
// drops it and Done is never called.
void AnswerNow(QObject* Context, const std::function<void(TClipboardAnswer)>& Done) {
    if (Context != nullptr) {
        Done({true, ClipboardText()});
    }
}

#if NUMVANE_HAVE_XCB

// The X11 selection protocol spoken by the program itself, on the toolkit's connection, with the replies
// taken from the event stream as they come: ConvertSelection to a window of our own, then SelectionNotify,
// the property read (and, for a long text, PropertyNotify for each further part). The toolkit's own
// clipboard would wait for the reply without turning the event loop, for up to five seconds per request.
class TSelectionReader final : public QObject, public QAbstractNativeEventFilter {
public:
    // Lives as long as the application (its child) and is told of every event before the toolkit.
    TSelectionReader(xcb_connection_t* Connection, xcb_window_t Root)
        : QObject(QCoreApplication::instance()), FConnection(Connection) {
        // Each atom costs one blocking round trip, done once because the reader lives as long as
        // the application; NUMVANE_PASTE names the property on our window that the owner writes
        // into.
        FClipboard = Atom("CLIPBOARD");
        FUtf8 = Atom("UTF8_STRING");
        FIncr = Atom("INCR");
        FProperty = Atom("NUMVANE_PASTE");
        // A 1x1 input-only window that never shows; its property-change mask is what delivers
        // PropertyNotify for each part of an incremental answer.
        FWindow = xcb_generate_id(FConnection);
        const std::uint32_t Events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, Root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &Events);
        xcb_flush(FConnection);
        FTimer.setSingleShot(true);
        FTimer.setInterval(ClipboardTimeoutMs);
        // On timeout the request ends unanswered, so Done gets false and an empty text.
        QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Finish(false); });
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TSelectionReader() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        xcb_destroy_window(FConnection, FWindow);
    }
    TSelectionReader(const TSelectionReader&) = delete;
    TSelectionReader& operator=(const TSelectionReader&) = delete;

    // Resets the per-request state before asking; with no selection owner the answer is an
    // immediate empty text, marked as answered.
    void Request(QObject* Context, std::function<void(TClipboardAnswer)> Done) {
        FContext = Context;
        FDone = std::move(Done);
        FText.clear();
        FIncremental = false;
        FStringType = false;
        const xcb_window_t Owner = SelectionOwner();
        if (Owner == XCB_NONE) {
            Finish(true);
            return;
        }
        // UTF8_STRING is asked first; a refusal (property None) makes nativeEventFilter retry with
        // STRING.
        Convert(FUtf8);
    }

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override {
        // While no request is pending, every event goes on to the toolkit untouched.
        if (!FDone || EventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        // The high bit flags events sent by another client with SendEvent, which is how owners
        // deliver SelectionNotify, so it must be masked off before matching.
        switch (Event->response_type & ~0x80U) {
        case XCB_SELECTION_NOTIFY: {
            const auto* Notify = reinterpret_cast<const xcb_selection_notify_event_t*>(Event);
            // Notifications for other windows or selections belong to the toolkit, so false lets
            // them through.
            if (Notify->requestor != FWindow || Notify->selection != FClipboard) {
                return false;
            }
            if (Notify->property == XCB_NONE) {
                // No UTF-8 text: plain Latin-1 text, else no text at all.
                if (Notify->target == FUtf8) {
                    Convert(XCB_ATOM_STRING);
                } else {
                    Finish(true);
                }
                return true;
            }
            ReadProperty(false);
            return true;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* Notify = reinterpret_cast<const xcb_property_notify_event_t*>(Event);
            // Only new values of our property during an incremental transfer count; the deletions
            // our own reads cause arrive as PropertyNotify too and are passed on.
            if (!FIncremental || Notify->window != FWindow || Notify->atom != FProperty ||
                Notify->state != XCB_PROPERTY_NEW_VALUE) {
                return false;
            }
            ReadProperty(true);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Blocks for the reply; XCB_NONE when the request fails. The reply is malloc'ed by xcb, hence
    // free.
    xcb_atom_t Atom(const char* Name) {
        const xcb_intern_atom_cookie_t Cookie =
            xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name);
        xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(FConnection, Cookie, nullptr);
        const xcb_atom_t Result = Reply != nullptr ? Reply->atom : XCB_NONE;
        std::free(Reply);
        return Result;
    }

    // Blocks for the reply; XCB_NONE both when nobody owns CLIPBOARD and when the request fails.
    xcb_window_t SelectionOwner() {
        xcb_get_selection_owner_reply_t* Reply =
            xcb_get_selection_owner_reply(FConnection, xcb_get_selection_owner(FConnection, FClipboard), nullptr);
        const xcb_window_t Owner = Reply != nullptr ? Reply->owner : XCB_NONE;
        std::free(Reply);
        return Owner;
    }

    // The owner answers with SelectionNotify on FWindow; each conversion restarts the timeout.
    void Convert(xcb_atom_t Target) {
        FTarget = Target;
        xcb_convert_selection(FConnection, FWindow, FClipboard, Target, FProperty, XCB_CURRENT_TIME);
        xcb_flush(FConnection);
        FTimer.start();
    }

    // Reads and deletes the property the owner wrote (deleting it asks a long answer's next part).
    void ReadProperty(bool Part) {
        // The delete flag makes the read also delete the property; the length is counted in 32-bit
        // units, so UINT32_MAX / 4 covers any byte count. The flush sends the delete out now,
        // since in an incremental transfer it is what prompts the owner to write the next part.
        xcb_get_property_reply_t* Reply = xcb_get_property_reply(
            FConnection,
            xcb_get_property(FConnection, 1, FWindow, FProperty, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
            nullptr);
        xcb_flush(FConnection);
        if (Reply == nullptr) {
            Finish(true);
            return;
        }
        const auto* Data = static_cast<const char*>(xcb_get_property_value(Reply));
        const auto Size = static_cast<std::size_t>(xcb_get_property_value_length(Reply));
        const xcb_atom_t Type = Reply->type;
        // The first INCR reply carries only a size, not text, so its data is not appended.
        if (!Part && Type == FIncr) {
            // The answer comes in parts, each announced by a new value of the property.
            FIncremental = true;
            FTimer.start();
        } else if (Part && Size == 0) {
            Finish(true);
        } else {
            // The type of the latest part decides whether the whole text is treated as Latin-1.
            FStringType = Type == XCB_ATOM_STRING;
            FText.append(Data, Size);
            if (Part) {
                FTimer.start();
            } else {
                Finish(true);
            }
        }
        std::free(Reply);
    }

    // State is cleared before Done runs, so a callback that starts a new request finds the reader
    // idle; a Context destroyed meanwhile silently drops the answer.
    void Finish(bool Answered) {
        FTimer.stop();
        FIncremental = false;
        const std::function<void(TClipboardAnswer)> Done = std::exchange(FDone, {});
        std::string Text = std::exchange(FText, {});
        if (!Done || FContext.isNull()) {
            return;
        }
        // STRING data is Latin-1, converted so callers always receive UTF-8; the single byte 0xE9
        // becomes the two bytes C3 A9.
        if (FStringType) {
            const QByteArray Utf8 = QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size())).toUtf8();
            Text.assign(Utf8.constData(), static_cast<std::size_t>(Utf8.size()));
        }
        // A timeout discards any parts already collected.
        Done({Answered, Answered ? std::move(Text) : std::string()});
    }

    xcb_connection_t* FConnection;
    xcb_window_t FWindow = XCB_NONE;
    xcb_atom_t FClipboard = XCB_NONE;
    xcb_atom_t FUtf8 = XCB_NONE;
    xcb_atom_t FIncr = XCB_NONE;
    xcb_atom_t FProperty = XCB_NONE;
    xcb_atom_t FTarget = XCB_NONE;
    QTimer FTimer;
    QPointer<QObject> FContext;
    std::function<void(TClipboardAnswer)> FDone;
    std::string FText;
    bool FIncremental = false;
    bool FStringType = false;
};

// The reader on the toolkit's X11 connection, made on first need; nullptr on any other window system.
TSelectionReader* SelectionReader() {
    // QPointer becomes null if the reader is destroyed, and the next call then builds a new one.
    static QPointer<TSelectionReader> Reader;
    if (Reader.isNull()) {
        auto* App = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* Connection = App != nullptr ? App->connection() : nullptr;
        const xcb_screen_t* Screen =
            Connection != nullptr ? xcb_setup_roots_iterator(xcb_get_setup(Connection)).data : nullptr;
        // No X11 connection (another window system) or no screen: nullptr, and the caller falls
        // back to the toolkit.
        if (Screen == nullptr) {
            return nullptr;
        }
        Reader = new TSelectionReader(Connection, Screen->root);
    }
    return Reader.data();
}

#endif

} // namespace

void RequestClipboardText(QObject* Context, std::function<void(TClipboardAnswer)> Done) {
#if NUMVANE_HAVE_XCB
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    // When this application owns the clipboard, the toolkit answers from its own data without
    // asking the X server, so the reader is used only for other owners.
    if (TSelectionReader* Reader = SelectionReader();
        Reader != nullptr && Clipboard != nullptr && !Clipboard->ownsClipboard()) {
        Reader->Request(Context, std::move(Done));
        return;
    }
#endif
    // Any other window system, or our own selection: answered synchronously.
    AnswerNow(Context, Done);
}

} // namespace numvane

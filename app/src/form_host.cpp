// SPDX-License-Identifier: MIT
#include "app/form_host.h"

#include "control/calculator.h"
#include "platform/system_colors.h"
#include "platform/window_activation.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace numvane {

// Every control lives in FClient, which ApplyLayout offsets by the border width.
TFormHost::TFormHost(QWidget* Parent) : QWidget(Parent), FClient(new QWidget(this)) {
    FClient->setObjectName(QStringLiteral("Client"));
}

TFormHost::~TFormHost() = default;

// Only the client is resized here; the window and the aligned controls follow in ApplyLayout.
void TFormHost::SetClientWidth(std::int32_t Value) {
    FClientWidth = Value;
    FClient->resize(FClientWidth, FClientHeight);
}

void TFormHost::SetClientHeight(std::int32_t Value) {
    FClientHeight = Value;
    FClient->resize(FClientWidth, FClientHeight);
}

// Gives null for a name never registered.
QObject* TFormHost::FindObject(std::string_view Name) const {
    const auto Found = FObjects.find(Name);
    return Found == FObjects.end() ? nullptr : Found->second;
}

// An empty handler for every name, so each handler named in a description is refused.
TNotifyEvent TFormHost::HandlerByName(std::string_view) {
    return {};
}

// Gives up nothing, so Place keeps the form's height.
std::int32_t TFormHost::GiveUpHeight(std::int32_t) {
    return 0;
}

// Registering a name again replaces the earlier object under it.
void TFormHost::RegisterObject(const std::string& Name, QObject* Object) {
    Object->setObjectName(QString::fromStdString(Name));
    FObjects[Name] = Object;
}

namespace {

// Sets Control's value in Pairs, added at the end when it has none yet (so the order is the first setting's).
template <typename TValue>
void SetFor(std::vector<std::pair<QWidget*, TValue>>& Pairs, QWidget* Control, TValue Value) {
    const auto Found = std::find_if(Pairs.begin(), Pairs.end(), [&](const auto& P) { return P.first == Control; });
    if (Found != Pairs.end()) {
        Found->second = Value;
    } else {
        Pairs.emplace_back(Control, Value);
    }
}

} // namespace

void TFormHost::SetAlign(QWidget* Control, TAlign Align) {
    SetFor(FAligned, Control, Align);
}

void TFormHost::SetTabOrderOf(QWidget* Control, std::int32_t Order) {
    SetFor(FTabOrders, Control, Order);
}

namespace {

// The calculator is placed through its own SetBounds rather than setGeometry.
void PlaceControl(QWidget* Control, const QRect& Bounds) {
    if (auto* Calculator = qobject_cast<TCustomCalculator*>(Control)) {
        Calculator->SetBounds(Bounds.left(), Bounds.top(), Bounds.width(), Bounds.height());
    } else {
        Control->setGeometry(Bounds);
    }
}

} // namespace

// Worked example: with a 200x300 client, an alTop control of height 20 takes y 0..19, and an
// alBottom control of height 30 takes y 270..299. Any alClient control then gets (0, 20, 200,
// 250).
void TFormHost::ApplyLayout() {
    const std::int32_t Border = std::max(FBorderWidth, 0);
    FClient->setGeometry(Border, Border, std::max(FClientWidth, 0), std::max(FClientHeight, 0));
    // The window is the client plus a border on each side; negative sizes count as 0.
    resize(FClient->width() + 2 * Border, FClient->height() + 2 * Border);

    // Edges first in the order the controls came, then the rest goes to alClient, as a form aligns.
    QRect Free(0, 0, FClient->width(), FClient->height());
    for (const auto& [Control, Align] : FAligned) {
        const QSize Size = Control->size();
        switch (Align) {
        case TAlign::alTop:
            PlaceControl(Control, QRect(Free.left(), Free.top(), Free.width(), Size.height()));
            Free.setTop(Free.top() + Size.height());
            break;
        case TAlign::alBottom:
            PlaceControl(Control, QRect(Free.left(), Free.bottom() + 1 - Size.height(), Free.width(), Size.height()));
            Free.setBottom(Free.bottom() - Size.height());
            break;
        case TAlign::alLeft:
            PlaceControl(Control, QRect(Free.left(), Free.top(), Size.width(), Free.height()));
            Free.setLeft(Free.left() + Size.width());
            break;
        case TAlign::alRight:
            PlaceControl(Control, QRect(Free.right() + 1 - Size.width(), Free.top(), Size.width(), Free.height()));
            Free.setRight(Free.right() - Size.width());
            break;
        case TAlign::alNone:
        case TAlign::alClient:
            break;
        }
    }
    // Every alClient control gets the same remaining rectangle.
    for (const auto& [Control, Align] : FAligned) {
        if (Align == TAlign::alClient) {
            PlaceControl(Control, Free);
        }
    }

    std::vector<std::pair<QWidget*, std::int32_t>> Order = FTabOrders;
    // A stable sort keeps controls with equal order values in the order they were first set.
    std::stable_sort(Order.begin(), Order.end(), [](const auto& A, const auto& B) { return A.second < B.second; });
    for (std::size_t I = 1; I < Order.size(); ++I) {
        QWidget::setTabOrder(Order[I - 1].first, Order[I].first);
    }
}

void TFormHost::ApplySize() {
    ApplyLayout();
    if (FBorderStyle != TFormBorderStyle::bsSizeable) {
        // A form that is not sizeable is fixed at its laid-out size.
        setFixedSize(size());
    }
}

void TFormHost::ShowForm() {
    Qt::WindowFlags Flags = Qt::Window;
    if (FBorderStyle == TFormBorderStyle::bsNone) {
        Flags |= Qt::FramelessWindowHint;
    }
    if (FFormStyle == TFormStyle::fsStayOnTop) {
        Flags |= Qt::WindowStaysOnTopHint;
    }
    setWindowFlags(Flags);
    setWindowTitle(FCaption);
    if (!FIcon.isNull()) {
        setWindowIcon(FIcon);
    }
    ApplySize();

    // A window may have no screen yet, so the primary screen is used; with neither, the centring
    // positions leave the form where it is.
    const QScreen* Screen = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    switch (FPosition) {
    case TFormPosition::poScreenCenter:
    case TFormPosition::poDesktopCenter:
        if (Screen != nullptr) {
            // poScreenCenter centres in this screen's available area, poDesktopCenter in the area
            // spanning all screens.
            Place(FPosition == TFormPosition::poScreenCenter ? Screen->availableGeometry()
                                                             : Screen->availableVirtualGeometry());
        }
        break;
    case TFormPosition::poDesigned:
        move(FLeft, FTop);
        break;
    case TFormPosition::poDefault:
        break;
    }

    show();
    raise();
    activateWindow();
    if (FActiveControl != nullptr) {
        FActiveControl->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TFormHost::Place(const QRect& Area) {
    // Too tall for the area (a large scale factor on a small screen): the controls give up what they can.
    if (const std::int32_t Excess = height() - Area.height(); Excess > 0) {
        if (const std::int32_t Shorter = GiveUpHeight(Excess); Shorter > 0) {
            FClientHeight -= Shorter;
            // setFixedSize set both limits earlier; they are lifted so that ApplySize can shrink
            // the form and fix it again.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            ApplySize();
        }
    }
    // Centres Size within Length but never starts before Start. With Start 0 and Length 1000, Size
    // 400 gives 300 and Size 1200 gives 0.
    const auto Centred = [](int Start, int Length, int Size) {
        return std::max(Start, Start + std::min((Length - Size) / 2, Length - Size));
    };
    move(Centred(Area.left(), Area.width(), width()), Centred(Area.top(), Area.height(), height()));
}

void TFormHost::BringForward(const TActivationTokens& Tokens) {
    // A minimized window is restored rather than raised before activation.
    if (isMinimized()) {
        showNormal();
    } else {
        raise();
    }
    ActivateWindow(*this, Tokens);
}

void TFormHost::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    // The whole widget is filled, so the border around the client shows this colour.
    Painter.fillRect(rect(), ResolveColor(FColor));
}

} // namespace numvane

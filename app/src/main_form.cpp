#include "app/main_form.h"

#include "app/caption_strip.h"
#include "app/settings.h"
#include "control/calculator.h"
#include "platform/clipboard.h"
#include "platform/open_url.h"
#include "platform/system_colors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace numvane {

TF1::TF1(QWidget* Parent) : QWidget(Parent), FClient(new QWidget(this)) {
    FClient->setObjectName(QStringLiteral("Client"));
}

TF1::~TF1() = default;

QObject* TF1::FindObject(std::string_view Name) const {
    const auto found = FObjects.find(Name);
    return found == FObjects.end() ? nullptr : found->second;
}

TCalculator* TF1::Calculator1() const {
    return qobject_cast<TCalculator*>(FindObject("Calculator1"));
}
TMemo* TF1::Memo1() const {
    return qobject_cast<TMemo*>(FindObject("Memo1"));
}
TPopupMenu* TF1::PopupMenu1() const {
    return qobject_cast<TPopupMenu*>(FindObject("PopupMenu1"));
}
TRunOnce* TF1::RunOnce1() const {
    return qobject_cast<TRunOnce*>(FindObject("RunOnce1"));
}
TCaptionStrip* TF1::CaptionStrip1() const {
    return qobject_cast<TCaptionStrip*>(FindObject("CaptionStrip1"));
}
TImage* TF1::Image1() const {
    return qobject_cast<TImage*>(FindObject("Image1"));
}
TImage* TF1::Image2() const {
    return qobject_cast<TImage*>(FindObject("Image2"));
}

void TF1::CopyTape1Click(QObject*) {
    TCalculator* calculator = Calculator1();
    if (calculator == nullptr) {
        return;
    }
    const std::string text = calculator->TapeText();
    // The memo carries the text as the form always did; the clipboard gets it directly, since a text box
    // would turn each CR LF into its own paragraph break on the way out.
    if (TMemo* memo = Memo1()) {
        memo->clear();
        memo->setPlainText(QString::fromStdString(text));
        memo->selectAll();
    }
    SetClipboardText(text);
}

void TF1::Image2DblClick(QObject*) {
    close();
    QCoreApplication::quit();
}

void TF1::VisitWebSite1Click(QObject*) {
    OpenUrl(QString::fromLatin1(WebSiteAddress));
}

TNotifyEvent TF1::HandlerByName(std::string_view Name) {
    using THandler = void (TF1::*)(QObject*);
    static constexpr std::pair<std::string_view, THandler> handlers[] = {
        {"CopyTape1Click", &TF1::CopyTape1Click},
        {"Image2DblClick", &TF1::Image2DblClick},
        {"VisitWebSite1Click", &TF1::VisitWebSite1Click},
    };
    for (const auto& [HandlerName, Handler] : handlers) {
        if (SameName(HandlerName, Name)) {
            return [this, Handler](QObject* Sender) { (this->*Handler)(Sender); };
        }
    }
    return {};
}

void TF1::RegisterObject(const std::string& Name, QObject* Object) {
    Object->setObjectName(QString::fromStdString(Name));
    FObjects[Name] = Object;
}

void TF1::SetAlign(QWidget* Control, TAlign Align) {
    const auto found =
        std::find_if(FAligned.begin(), FAligned.end(), [&](const auto& p) { return p.first == Control; });
    if (found != FAligned.end()) {
        found->second = Align;
    } else {
        FAligned.emplace_back(Control, Align);
    }
}

void TF1::SetTabOrderOf(QWidget* Control, std::int32_t Order) {
    const auto found =
        std::find_if(FTabOrders.begin(), FTabOrders.end(), [&](const auto& p) { return p.first == Control; });
    if (found != FTabOrders.end()) {
        found->second = Order;
    } else {
        FTabOrders.emplace_back(Control, Order);
    }
}

namespace {

void PlaceControl(QWidget* Control, const QRect& Bounds) {
    if (auto* calculator = qobject_cast<TCustomCalculator*>(Control)) {
        calculator->SetBounds(Bounds.left(), Bounds.top(), Bounds.width(), Bounds.height());
    } else {
        Control->setGeometry(Bounds);
    }
}

} // namespace

void TF1::ApplyLayout() {
    const std::int32_t border = std::max(BorderWidth, 0);
    FClient->setGeometry(border, border, std::max(ClientWidth, 0), std::max(ClientHeight, 0));
    resize(FClient->width() + 2 * border, FClient->height() + 2 * border);

    // Edges first in the order the controls came, then the rest goes to alClient, as a form aligns.
    QRect free(0, 0, FClient->width(), FClient->height());
    for (const auto& [control, align] : FAligned) {
        const QSize size = control->size();
        switch (align) {
        case TAlign::alTop:
            PlaceControl(control, QRect(free.left(), free.top(), free.width(), size.height()));
            free.setTop(free.top() + size.height());
            break;
        case TAlign::alBottom:
            PlaceControl(control, QRect(free.left(), free.bottom() + 1 - size.height(), free.width(), size.height()));
            free.setBottom(free.bottom() - size.height());
            break;
        case TAlign::alLeft:
            PlaceControl(control, QRect(free.left(), free.top(), size.width(), free.height()));
            free.setLeft(free.left() + size.width());
            break;
        case TAlign::alRight:
            PlaceControl(control, QRect(free.right() + 1 - size.width(), free.top(), size.width(), free.height()));
            free.setRight(free.right() - size.width());
            break;
        case TAlign::alNone:
        case TAlign::alClient:
            break;
        }
    }
    for (const auto& [control, align] : FAligned) {
        if (align == TAlign::alClient) {
            PlaceControl(control, free);
        }
    }

    std::vector<std::pair<QWidget*, std::int32_t>> order = FTabOrders;
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1].first, order[i].first);
    }
}

void TF1::ShowForm() {
    Qt::WindowFlags flags = Qt::Window;
    if (BorderStyle == TFormBorderStyle::bsNone) {
        flags |= Qt::FramelessWindowHint;
    }
    if (FormStyle == TFormStyle::fsStayOnTop) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    setWindowFlags(flags);
    setWindowTitle(Caption);
    if (!Icon.isNull()) {
        setWindowIcon(Icon);
    }
    ApplyLayout();
    if (BorderStyle != TFormBorderStyle::bsSizeable) {
        setFixedSize(size());
    }

    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (Position) {
    case TFormPosition::poScreenCenter:
    case TFormPosition::poDesktopCenter:
        if (screen != nullptr) {
            const QRect area =
                Position == TFormPosition::poScreenCenter ? screen->geometry() : screen->virtualGeometry();
            move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
        }
        break;
    case TFormPosition::poDesigned:
        move(Left, Top);
        break;
    case TFormPosition::poDefault:
        break;
    }

    show();
    raise();
    activateWindow();
    if (ActiveControl != nullptr) {
        ActiveControl->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TF1::BringForward() {
    if (isMinimized()) {
        showNormal();
    } else {
        raise();
    }
    activateWindow();
}

void TF1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ResolveColor(Color));
}

} // namespace numvane

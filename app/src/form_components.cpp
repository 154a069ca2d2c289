#include "app/form_components.h"

#include "platform/single_instance.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

namespace numvane {

TImage::TImage(QWidget* Parent) : QWidget(Parent) {}

void TImage::SetPicture(const QPixmap& Value) {
    FPicture = Value;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (!FPicture.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, FPicture);
    }
}

void TImage::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) {
        FPressed = true;
        Event->accept();
        return;
    }
    QWidget::mousePressEvent(Event);
}

void TImage::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(Event);
        return;
    }
    // A click is a press and a release over the picture; letting go elsewhere cancels it.
    const bool click = FPressed && rect().contains(Event->position().toPoint());
    FPressed = false;
    Event->accept();
    if (click && OnClick) {
        OnClick(this);
    }
}

TMemo::TMemo(QWidget* Parent) : QPlainTextEdit(Parent) {}

TMenuItem::TMenuItem(QObject* Parent) : QAction(Parent) {
    connect(this, &QAction::triggered, this, [this] {
        if (OnClick) {
            OnClick(this);
        }
    });
}

void TMenuItem::SetCaption(const QString& Value) {
    FCaption = Value;
    const bool separator = Value == QStringLiteral("-");
    setSeparator(separator);
    setText(separator ? QString() : Value);
}

TPopupMenu::TPopupMenu(QWidget* Parent) : QMenu(Parent) {}

TRunOnce::TRunOnce(QObject* Parent) : QObject(Parent) {}

TRunOnce::~TRunOnce() = default;

TRunOnceResult TRunOnce::Check(const QString& Title, const QString& Directory) {
    FInstance = std::make_unique<TSingleInstance>(Title, Directory);
    switch (FInstance->Claim()) {
    case TInstanceClaim::Primary:
        // A copy that could not open its channel still holds the lock: it runs, and a later start ends
        // quietly without reaching it.
        FErrorText = FInstance->ErrorText();
        connect(FInstance.get(), &TSingleInstance::ComeForwardRequested, this, [this] {
            if (OnComeForward) {
                OnComeForward(this);
            }
        });
        return TRunOnceResult::Run;
    case TInstanceClaim::Secondary:
        if (RestorePrevInst) {
            FInstance->RequestComeForward();
        }
        if (ShowMessage) {
            QMessageBox::information(nullptr, Title, MessageText);
        }
        if (OnExists) {
            OnExists(this);
        }
        return Terminate ? TRunOnceResult::End : TRunOnceResult::Run;
    case TInstanceClaim::Failed:
        break;
    }
    FErrorText = FInstance->ErrorText();
    return TRunOnceResult::Failed;
}

} // namespace numvane

// SPDX-License-Identifier: MIT
// The main window's own objects as screen readers see them; the calculator brings its own interfaces.
#include "app_accessible.h"

#include "app/caption_strip.h"
#include "app/form_components.h"
#include "app/form_host.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace numvane {

namespace {

// A picture: a button when clicking it does something, named by its accessible name or else its hint.
class TPictureAccessible final : public QAccessibleWidget {
public:
    explicit TPictureAccessible(TImage* Image)
        : QAccessibleWidget(Image, Image->OnClick ? QAccessible::Button : QAccessible::Graphic) {}

    QString text(QAccessible::Text Kind) const override {
        switch (Kind) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty() ? widget()->toolTip() : widget()->accessibleName();
        case QAccessible::Description:
            // The hint is the name already; saying it twice helps no one.
            return widget()->accessibleDescription();
        default:
            return QAccessibleWidget::text(Kind);
        }
    }
    QStringList actionNames() const override {
        QStringList Names = QAccessibleWidget::actionNames();
        if (Image().OnClick) {
            Names.prepend(pressAction());
        }
        return Names;
    }
    void doAction(const QString& ActionName) override {
        if (ActionName == pressAction() && Image().OnClick) {
            Image().OnClick(&Image());
            return;
        }
        QAccessibleWidget::doAction(ActionName);
    }

private:
    TImage& Image() const { return *static_cast<TImage*>(widget()); }
};

// The main window and its caption strip, named by the form's caption without the blanks that place it.
class TCaptionedAccessible final : public QAccessibleWidget {
public:
    TCaptionedAccessible(QWidget* Widget, QAccessible::Role Role) : QAccessibleWidget(Widget, Role) {}

    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return widget()->window()->windowTitle().trimmed();
        }
        return QAccessibleWidget::text(Kind);
    }
};

QAccessibleInterface* AppFactory(const QString&, QObject* Object) {
    if (auto* Image = qobject_cast<TImage*>(Object)) {
        return new TPictureAccessible(Image);
    }
    if (auto* Form = qobject_cast<TFormHost*>(Object)) {
        return new TCaptionedAccessible(Form, QAccessible::Window);
    }
    if (auto* Strip = qobject_cast<TCaptionStrip*>(Object)) {
        return new TCaptionedAccessible(Strip, QAccessible::TitleBar);
    }
    return nullptr;
}

} // namespace

void InstallAppAccessibility() {
    static const bool Installed = [] {
        QAccessible::installFactory(&AppFactory);
        return true;
    }();
    static_cast<void>(Installed);
}

} // namespace numvane

// SPDX-License-Identifier: MIT
#pragma once

#include "control/calculator.h"
#include "control/form_description.h"
#include "testing/calculator_probe.h"
#include "testing/qt_test_app.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace numvane {
// Keys print as numbers in failure messages.
inline void PrintTo(TCalculatorButton Button, std::ostream* Out) {
    *Out << static_cast<int>(Button);
}
} // namespace numvane

namespace numvane::test {

// The calculator's assignments in the program's own form description (the file the program compiles in),
// in the order a form loader applies them.
inline const std::vector<TFormAssignment>& ProgramFormProperties() {
    static const std::vector<TFormAssignment> Properties = [] {
        std::ifstream File(NUMVANE_MAIN_FORM_FILE, std::ios::binary);
        const std::string Text((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
        TFormObject Root;
        TFormError Error;
        if (!ParseFormDescription(Text, Root, Error)) {
            ADD_FAILURE() << NUMVANE_MAIN_FORM_FILE << ": " << Error.Text();
        }
        for (const TFormObject& Child : Root.Children) {
            if (Child.ClassName == "TCalculator") {
                return Child.Properties;
            }
        }
        ADD_FAILURE() << NUMVANE_MAIN_FORM_FILE << " holds no calculator";
        return std::vector<TFormAssignment>();
    }();
    return Properties;
}

// Widget tests: the offscreen platform, the classic look and the font substitutions.
class CalculatorWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApp(); }

    // A calculator on a form of its own, as the program places it; the form goes with it.
    class THosted {
    public:
        THosted() = default;
        static THosted Create() {
            THosted H;
            H.FForm = std::make_unique<QWidget>();
            H.FCalculator = new TCalculator(H.FForm.get());
            return H;
        }
        TCalculator* operator->() const { return FCalculator; }
        TCalculator& operator*() const { return *FCalculator; }
        TCalculator* get() const { return FCalculator; }
        QWidget& Form() const { return *FForm; }
        void reset() {
            FForm.reset();
            FCalculator = nullptr;
        }

    private:
        std::unique_ptr<QWidget> FForm;
        TCalculator* FCalculator = nullptr;
    };

    // A control loaded as the program's form loads it, then shown (its window created) and focused.
    static THosted MakeProgramCalculator() {
        THosted C = THosted::Create();
        C.Form().resize(196, 442);
        C->BeginLoading();
        for (const TFormAssignment& Assignment : ProgramFormProperties()) {
            std::string Error;
            EXPECT_EQ(C->SetProperty(Assignment.Name, Assignment.Value, Error), TPropertyResult::Done)
                << Assignment.Name << ": " << Error;
        }
        C->EndLoading();
        Show(C);
        return C;
    }

    // A control with its creation defaults, shown.
    static THosted MakeDefaultCalculator() {
        THosted C = THosted::Create();
        C.Form().resize(200, 140);
        Show(C);
        return C;
    }

    static void Show(const THosted& C) {
        C.Form().show();
        QApplication::setActiveWindow(&C.Form());
        C->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    static void Show(TCalculator& C) {
        C.show();
        QApplication::setActiveWindow(&C);
        C.setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    // One key press as the keyboard delivers it.
    static void Key(QWidget& W, int Code, const QString& Text = {}, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        QKeyEvent Press(QEvent::KeyPress, Code, Modifiers, Text);
        QApplication::sendEvent(&W, &Press);
        QKeyEvent Release(QEvent::KeyRelease, Code, Modifiers, Text);
        QApplication::sendEvent(&W, &Release);
    }

    // Types printable characters one key each.
    static void Type(QWidget& W, std::string_view Text) {
        for (const char Ch : Text) {
            const int Code = Ch >= 'a' && Ch <= 'z' ? Qt::Key_A + (Ch - 'a') : static_cast<unsigned char>(Ch);
            Key(W, Code, QString(QChar::fromLatin1(Ch)));
        }
    }

    static void Mouse(QWidget& W, QEvent::Type Type, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
        const Qt::MouseButtons Buttons = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Button);
        QMouseEvent Event(Type, QPointF(At), QPointF(W.mapToGlobal(At)), Button, Buttons, Qt::NoModifier);
        QApplication::sendEvent(&W, &Event);
    }

    // The centre of a key in widget coordinates.
    static QPoint KeyCentre(const TCalculator& C, TCalculatorButton Button) {
        const TRect& P = TCalculatorProbe::Cell(C, Button).Position;
        return C.ClientRect().topLeft() + QPoint((P.Left + P.Right) / 2, (P.Top + P.Bottom) / 2);
    }

    // Turns the event loop until a paste or window text is typed to its end (and the input that waited
    // for it has run).
    static void FinishTyping(const TCalculator& C) {
        while (C.TypingPending()) {
            QApplication::processEvents(QEventLoop::AllEvents);
        }
        QApplication::processEvents();
    }

    // The display text without the padding blanks.
    static std::string Shown(const TCalculator& C) {
        const std::string Text = C.text().toStdString();
        const auto First = Text.find_first_not_of(' ');
        const auto Last = Text.find_last_not_of(' ');
        return First == std::string::npos ? std::string() : Text.substr(First, Last - First + 1);
    }
};

} // namespace numvane::test

// SPDX-License-Identifier: MIT
// The floor: a bare Qt 6 window of the calculator's size. A digit key changes a display line, Enter
// prints it on a tape of lines; both are painted by one widget that repaints only the changed part.
//
//   numvane_floor DISPLAY_X,Y,W,H TAPE_X,Y,W,H
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStringList>
#include <QWidget>

namespace {

// The text "X,Y,W,H" is split at commas, so "9,305,168,17" gives QRect(9, 305, 168, 17); any count
// other than four parts gives a null rectangle, and a part that is not a number becomes 0.
QRect ParseRect(const char* Text) {
    const QStringList parts = QString::fromLatin1(Text).split(u',');
    if (parts.size() != 4) {
        return {};
    }
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

class TFloorWindow final : public QWidget {
public:
    TFloorWindow(QRect Display, QRect Tape) : FDisplay(Display), FTape(Tape) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setFixedSize(200, 446);
        // This promises Qt that every pixel is painted, so the background is not cleared first;
        // paintEvent fills the whole rect before drawing any text.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        painter.fillRect(FTape, Qt::white);
        painter.fillRect(FDisplay, Qt::white);
        painter.setPen(Qt::black);
        const int row = 16;
        int y = FTape.bottom() - row;
        // The newest line is drawn at the bottom of the tape, and each older line is drawn 16
        // pixels higher until y passes the tape's top; lines above that stay in FLines but are not
        // drawn.
        for (qsizetype i = FLines.size() - 1; i >= 0 && y >= FTape.top(); --i, y -= row) {
            painter.drawText(QRect(FTape.left(), y, FTape.width() - 4, row), Qt::AlignRight | Qt::AlignVCenter,
                             FLines[i]);
        }
        painter.drawText(FDisplay.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                         FEntry.isEmpty() ? QStringLiteral("0") : FEntry);
    }

    void keyPressEvent(QKeyEvent* Event) override {
        const QString text = Event->text();
        // Enter prints the entry with " =" (an empty entry prints "0 ="), empties it and repaints
        // both areas.
        if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
            FLines.append((FEntry.isEmpty() ? QStringLiteral("0") : FEntry) + QStringLiteral(" ="));
            FEntry.clear();
            update(FTape);
            update(FDisplay);
        } else if (text.size() == 1 && text[0].isDigit()) {
            FEntry += text;
            update(FDisplay);
        } else {
            // Any other key goes to the base handler and changes nothing here.
            QWidget::keyPressEvent(Event);
        }
    }

private:
    QRect FDisplay;
    QRect FTape;
    QString FEntry;
    QStringList FLines;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // A missing argument uses the built-in rectangle; a malformed one gives an empty rectangle.
    const QRect display = argc > 1 ? ParseRect(argv[1]) : QRect(9, 305, 168, 17);
    const QRect tape = argc > 2 ? ParseRect(argv[2]) : QRect(7, 40, 172, 259);
    TFloorWindow window(display, tape);
    window.show();
    return QApplication::exec();
}

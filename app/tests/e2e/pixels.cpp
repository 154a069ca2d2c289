// SPDX-License-Identifier: MIT
// Screenshots and the checks the end-to-end tests make on them, by command:
//   grab WINDOW OUT.png                   the window's pixels as the X server has them (device pixels)
//   same A.png B.png                      exits 1 when the two differ, naming the first pixel that does
//   contrast IMAGE LABEL:X,Y,W,H:LEAST... in each region, the contrast between its commonest colour (the
//                                         background) and the colour that stands out most from it (the text)
//   bevels IMAGE FACE LIGHT SHADOW DARK WIDTH
//                                         finds every key by the dark line along its bottom and measures each
//                                         side's lines; exits 1 unless every line of every key is WIDTH wide
//   sharp IMAGE X,Y,W,H                   exits 1 when the region is a picture doubled pixel by pixel
// Colours are six hexadecimal digits (RRGGBB). Run without a scale factor, on the X display under test.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

void Say(const QString& Line) {
    std::fputs(qPrintable(Line + QLatin1Char('\n')), stdout);
}

int Fail(const std::string& Text) {
    std::fputs(("pixels: " + Text + "\n").c_str(), stderr);
    return 1;
}

double Linear(int Channel) {
    const double C = Channel / 255.0;
    return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb C) {
    return 0.2126 * Linear(qRed(C)) + 0.7152 * Linear(qGreen(C)) + 0.0722 * Linear(qBlue(C));
}

double Contrast(QRgb A, QRgb B) {
    const double La = Luminance(A);
    const double Lb = Luminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

QString Hex(QRgb C) {
    return QStringLiteral("#%1").arg(C & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

bool ReadRect(const QString& Text, QRect& R) {
    const QStringList Parts = Text.split(QLatin1Char(','));
    if (Parts.size() != 4) {
        return false;
    }
    bool Ok[4] = {};
    R = QRect(Parts[0].toInt(&Ok[0]), Parts[1].toInt(&Ok[1]), Parts[2].toInt(&Ok[2]), Parts[3].toInt(&Ok[3]));
    return Ok[0] && Ok[1] && Ok[2] && Ok[3] && !R.isEmpty();
}

QRgb ReadColor(const QString& Text) {
    return 0xFF000000u | Text.toUInt(nullptr, 16);
}

QImage Load(const QString& Path) {
    return QImage(Path).convertToFormat(QImage::Format_RGB32);
}

int Grab(const QStringList& Args) {
    bool Ok = false;
    const WId Window = Args.value(0).toULongLong(&Ok, 0);
    QScreen* Screen = QGuiApplication::primaryScreen();
    if (!Ok || Screen == nullptr) {
        return Fail("grab WINDOW OUT.png");
    }
    const QPixmap Shot = Screen->grabWindow(Window);
    return !Shot.isNull() && Shot.save(Args.value(1)) ? 0 : Fail("cannot grab window " + Args.value(0).toStdString());
}

int Same(const QStringList& Args) {
    const QImage A = Load(Args.value(0));
    const QImage B = Load(Args.value(1));
    if (A.isNull() || B.isNull()) {
        return Fail("same A.png B.png");
    }
    if (A.size() != B.size()) {
        return Fail(QStringLiteral("sizes differ: %1x%2 and %3x%4")
                        .arg(A.width())
                        .arg(A.height())
                        .arg(B.width())
                        .arg(B.height())
                        .toStdString());
    }
    int Differ = 0;
    QPoint First(-1, -1);
    for (int Y = 0; Y < A.height(); ++Y) {
        for (int X = 0; X < A.width(); ++X) {
            if (A.pixel(X, Y) != B.pixel(X, Y)) {
                if (Differ++ == 0) {
                    First = QPoint(X, Y);
                }
            }
        }
    }
    if (Differ > 0) {
        return Fail(QStringLiteral("%1 pixels differ, the first at %2,%3: %4 and %5")
                        .arg(Differ)
                        .arg(First.x())
                        .arg(First.y())
                        .arg(Hex(A.pixel(First)), Hex(B.pixel(First)))
                        .toStdString());
    }
    return 0;
}

int ContrastOf(const QStringList& Args) {
    const QImage Image = Load(Args.value(0));
    if (Image.isNull() || Args.size() < 2) {
        return Fail("contrast IMAGE LABEL:X,Y,W,H:LEAST...");
    }
    int Status = 0;
    for (const QString& Check : Args.mid(1)) {
        const QStringList Parts = Check.split(QLatin1Char(':'));
        QRect R;
        bool Ok = false;
        const double Least = Parts.value(2).toDouble(&Ok);
        if (Parts.size() != 3 || !ReadRect(Parts[1], R) || !Ok || !Image.rect().contains(R)) {
            return Fail("bad check " + Check.toStdString());
        }
        std::map<QRgb, int> Count;
        for (int Y = R.top(); Y <= R.bottom(); ++Y) {
            for (int X = R.left(); X <= R.right(); ++X) {
                ++Count[Image.pixel(X, Y)];
            }
        }
        const QRgb Back = std::max_element(Count.begin(), Count.end(), [](const auto& A, const auto& B) {
                              return A.second < B.second;
                          })->first;
        QRgb Front = Back;
        for (const auto& [Color, N] : Count) {
            if (Contrast(Color, Back) > Contrast(Front, Back)) {
                Front = Color;
            }
        }
        const double Ratio = Contrast(Front, Back);
        Say(QStringLiteral("%1 %2 on %3: %4 (at least %5)")
                .arg(Parts[0], -28)
                .arg(Hex(Front), Hex(Back), QString::number(Ratio, 'f', 2), QString::number(Least, 'f', 1)));
        if (Ratio < Least) {
            Status = Fail(Parts[0].toStdString() + " reads at less than its least contrast");
        }
    }
    return Status;
}

int Bevels(const QStringList& Args) {
    const QImage Image = Load(Args.value(0));
    bool Ok = false;
    const int Width = Args.value(5).toInt(&Ok);
    if (Image.isNull() || Args.size() != 6 || !Ok) {
        return Fail("bevels IMAGE FACE LIGHT SHADOW DARK WIDTH");
    }
    const QRgb Face = ReadColor(Args[1]);
    const QRgb Light = ReadColor(Args[2]);
    const QRgb Shadow = ReadColor(Args[3]);
    const QRgb Dark = ReadColor(Args[4]);
    const auto At = [&](int X, int Y) { return Image.rect().contains(X, Y) ? Image.pixel(X, Y) : 0u; };
    const auto Run = [&](int X, int Y, int Dx, int Dy, QRgb Color) {
        int N = 0;
        while (At(X, Y) == Color) {
            ++N;
            X += Dx;
            Y += Dy;
        }
        return N;
    };
    // A key's bottom: the top row of a horizontal run of the dark colour at least 12 pixels long, with the
    // shadow colour just above it.
    int Keys = 0;
    int Status = 0;
    for (int Y = 1; Y < Image.height(); ++Y) {
        for (int X = 0; X < Image.width();) {
            if (At(X, Y) != Dark || At(X, Y - 1) == Dark) {
                ++X;
                continue;
            }
            const int Length = Run(X, Y, 1, 0, Dark);
            if (Length < 12 || At(X + Width, Y - 1) != Shadow) {
                X += Length;
                continue;
            }
            ++Keys;
            // Measured just inside the left and top lines, where no caption reaches.
            const int Cx = X + Width;
            const int Bottom = Run(Cx, Y, 0, 1, Dark);
            const int Inner = Run(Cx, Y - 1, 0, -1, Shadow);
            int Ty = Y - 1 - Inner;
            while (At(Cx, Ty) == Face) {
                --Ty;
            }
            const int Top = Run(Cx, Ty, 0, -1, Light);
            const int Cy = Ty + Width + 1;
            const int Left = Run(X, Cy, 1, 0, Light);
            int Rx = Cx;
            while (At(Rx, Cy) == Face) {
                ++Rx;
            }
            const int RightInner = Run(Rx, Cy, 1, 0, Shadow);
            const int Right = Run(Rx + RightInner, Cy, 1, 0, Dark);
            Say(QStringLiteral("key at %1,%2: top %3 left %4 bottom %5+%6 right %7+%8")
                    .arg(X)
                    .arg(Y)
                    .arg(Top)
                    .arg(Left)
                    .arg(Inner)
                    .arg(Bottom)
                    .arg(RightInner)
                    .arg(Right));
            for (const int Line : {Top, Left, Inner, Bottom, RightInner, Right}) {
                if (Line != Width) {
                    Status = 1;
                }
            }
            X += Length;
        }
    }
    Say(QStringLiteral("%1 keys").arg(Keys));
    if (Keys == 0) {
        return Fail("no keys found");
    }
    return Status == 0 ? 0 : Fail("a key's bevel is not " + std::to_string(Width) + " pixels wide on every side");
}

int Sharp(const QStringList& Args) {
    const QImage Image = Load(Args.value(0));
    QRect R;
    if (Image.isNull() || !ReadRect(Args.value(1), R) || !Image.rect().contains(R)) {
        return Fail("sharp IMAGE X,Y,W,H");
    }
    // A doubled picture repeats every pixel in a 2 x 2 block on one grid or another.
    for (const QPoint Phase : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
        bool Doubled = true;
        for (int Y = R.top() + Phase.y(); Doubled && Y + 1 <= R.bottom(); Y += 2) {
            for (int X = R.left() + Phase.x(); Doubled && X + 1 <= R.right(); X += 2) {
                const QRgb P = Image.pixel(X, Y);
                Doubled = P == Image.pixel(X + 1, Y) && P == Image.pixel(X, Y + 1) && P == Image.pixel(X + 1, Y + 1);
            }
        }
        if (Doubled) {
            return Fail("the region is a picture doubled pixel by pixel");
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Only a grab needs the display.
    if (argc < 2 || std::string(argv[1]) != "grab") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication Application(argc, argv);
    QStringList Args = QCoreApplication::arguments().mid(1);
    const QString Command = Args.isEmpty() ? QString() : Args.takeFirst();
    if (Command == QLatin1String("grab")) {
        return Grab(Args);
    }
    if (Command == QLatin1String("same")) {
        return Same(Args);
    }
    if (Command == QLatin1String("contrast")) {
        return ContrastOf(Args);
    }
    if (Command == QLatin1String("bevels")) {
        return Bevels(Args);
    }
    if (Command == QLatin1String("sharp")) {
        return Sharp(Args);
    }
    return Fail("commands: grab, same, contrast, bevels, sharp");
}

// SPDX-License-Identifier: MIT
// The print module: the one part of the program that uses Qt's print support, loaded on first use.
#include "app/print_job.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

void SetError(const TNumvanePrintJob& Job, std::string_view Text) {
    if (Job.Error == nullptr || Job.ErrorSize == 0) {
        return;
    }
    const std::size_t Size = std::min(Text.size(), Job.ErrorSize - 1);
    std::memcpy(Job.Error, Text.data(), Size);
    Job.Error[Size] = '\0';
}

// Negative amounts are drawn red as on the tape: the first character that is not a blank is a minus.
bool IsNegative(std::string_view Line) {
    const std::size_t First = Line.find_first_not_of(" \t\r\n");
    return First != std::string_view::npos && Line[First] == '-';
}

QColor ColorOf(std::uint32_t Rgb) {
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000U | Rgb));
}

bool PrintLines(const TNumvanePrintJob& Job, QPrinter& Printer) {
    QPainter Painter;
    if (!Painter.begin(&Printer)) {
        return false;
    }
    // The tape's size on paper is its size on a 96-dot screen.
    QFont Font(QString::fromUtf8(Job.FontFamily != nullptr ? Job.FontFamily : ""));
    Font.setStyleHint(QFont::TypeWriter);
    Font.setPointSizeF(std::max(Job.FontPixelSize, 1) * 72.0 / 96.0);
    Painter.setFont(Font);
    const QFontMetrics Metrics(Font, &Printer);
    const QRect Page = Printer.pageLayout().paintRectPixels(Printer.resolution());
    const QRect Area(0, 0, Page.width(), Page.height());
    const int LineHeight = std::max(Metrics.lineSpacing(), 1);
    // The page number's line and a blank line above it.
    const int Footer = 2 * LineHeight;
    const int LinesPerPage = std::max((Area.height() - Footer) / LineHeight, 1);
    const auto Pages = static_cast<int>((Job.LineCount + static_cast<std::size_t>(LinesPerPage) - 1) /
                                        static_cast<std::size_t>(LinesPerPage));
    const int Width = std::max(Job.LineWidth, 0);
    for (int PageIndex = 0; PageIndex < std::max(Pages, 1); ++PageIndex) {
        if (PageIndex > 0 && !Printer.newPage()) {
            return false;
        }
        for (int Row = 0; Row < LinesPerPage; ++Row) {
            const std::size_t Index = static_cast<std::size_t>(PageIndex) * static_cast<std::size_t>(LinesPerPage) +
                                      static_cast<std::size_t>(Row);
            if (Index >= Job.LineCount) {
                break;
            }
            const TNumvanePrintLine& Line = Job.Lines[Index];
            const std::string_view Text(Line.Text, Line.Size);
            QString Shown = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
            if (Shown.size() < Width) {
                Shown += QString(Width - Shown.size(), QLatin1Char(' '));
            }
            Painter.setPen(ColorOf(IsNegative(Text) ? Job.NegativeRgb : Job.TextRgb));
            Painter.drawText(0, Row * LineHeight + Metrics.ascent(), Shown);
        }
        Painter.setPen(ColorOf(Job.TextRgb));
        const QString Number = QStringLiteral("%1 / %2").arg(PageIndex + 1).arg(std::max(Pages, 1));
        Painter.drawText(QRect(0, Area.height() - LineHeight, Area.width(), LineHeight), Qt::AlignHCenter, Number);
    }
    return Painter.end();
}

} // namespace

extern "C" __attribute__((visibility("default"))) int NumvanePrintTape(const TNumvanePrintJob* Job) {
    if (Job == nullptr || Job->StructSize != sizeof(TNumvanePrintJob)) {
        return NumvanePrintFailed;
    }
    QPrinter Printer(QPrinter::HighResolution);
    const QString Title = QString::fromUtf8(Job->Title != nullptr ? Job->Title : "");
    Printer.setDocName(Title);
    Printer.setCreator(Title);
    if (Job->OutputFile != nullptr && Job->OutputFile[0] != '\0') {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(QString::fromLocal8Bit(Job->OutputFile));
    } else {
        QPrintDialog Dialog(&Printer, Job->Parent);
        Dialog.setWindowTitle(QCoreApplication::translate("numvane::TF1", "Print Tape"));
        if (Dialog.exec() != QDialog::Accepted) {
            return NumvanePrintCancelled;
        }
    }
    if (!PrintLines(*Job, Printer)) {
        const QString Why = Printer.outputFileName().isEmpty()
                                ? QCoreApplication::translate("numvane::TF1", "the printer could not be started")
                                : QCoreApplication::translate("numvane::TF1", "the file could not be written");
        SetError(*Job, Why.toStdString());
        return NumvanePrintFailed;
    }
    return NumvanePrinted;
}

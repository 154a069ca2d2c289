// SPDX-License-Identifier: MIT
// The print module: the one part of the program that uses Qt's print support, loaded on first use.
#include "app/print_job.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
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

// Copies Text into Buffer, terminated and cut to Size; nothing when Buffer is null.
void CopyOut(char* Buffer, std::size_t Size, const QByteArray& Text) {
    if (Buffer == nullptr || Size == 0) {
        return;
    }
    const std::size_t Length = std::min(static_cast<std::size_t>(Text.size()), Size - 1);
    std::memcpy(Buffer, Text.constData(), Length);
    Buffer[Length] = '\0';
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
    const int Rows = std::max((Area.height() - Footer) / LineHeight, 1);
    const int Width = std::max(Job.LineWidth, 0);
    // A narrow tape goes down the page in columns, two characters apart.
    const int ColumnWidth = std::max(Metrics.horizontalAdvance(QString(std::max(Width, 1), QLatin1Char('0'))), 1);
    const int Gap = Metrics.horizontalAdvance(QStringLiteral("00"));
    const int Columns = std::max((Area.width() + Gap) / (ColumnWidth + Gap), 1);
    const std::size_t PerPage = static_cast<std::size_t>(Rows) * static_cast<std::size_t>(Columns);
    const auto Pages = static_cast<int>(std::max<std::size_t>((Job.LineCount + PerPage - 1) / PerPage, 1));
    for (int PageIndex = 0; PageIndex < Pages; ++PageIndex) {
        if (PageIndex > 0 && !Printer.newPage()) {
            return false;
        }
        for (std::size_t Slot = 0; Slot < PerPage; ++Slot) {
            const std::size_t Index = static_cast<std::size_t>(PageIndex) * PerPage + Slot;
            if (Index >= Job.LineCount) {
                break;
            }
            const auto Column = static_cast<int>(Slot / static_cast<std::size_t>(Rows));
            const auto Row = static_cast<int>(Slot % static_cast<std::size_t>(Rows));
            const TNumvanePrintLine& Line = Job.Lines[Index];
            const std::string_view Text(Line.Text, Line.Size);
            QString Shown = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
            if (Shown.size() < Width) {
                Shown += QString(Width - Shown.size(), QLatin1Char(' '));
            }
            Painter.setPen(ColorOf(IsNegative(Text) ? Job.NegativeRgb : Job.TextRgb));
            Painter.drawText(Column * (ColumnWidth + Gap), Row * LineHeight + Metrics.ascent(), Shown);
        }
        Painter.setPen(ColorOf(Job.TextRgb));
        const QString Number = QStringLiteral("%1 / %2").arg(PageIndex + 1).arg(Pages);
        Painter.drawText(QRect(0, Area.height() - LineHeight, Area.width(), LineHeight), Qt::AlignHCenter, Number);
    }
    return Painter.end();
}

// Margins of at least PrintMarginMillimetres, or the printer's own least margins where they are wider.
void SetMargins(QPrinter& Printer) {
    QPageLayout Layout = Printer.pageLayout();
    Layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF Least = Layout.minimumMargins();
    const double Margin = PrintMarginMillimetres;
    Layout.setMargins(QMarginsF(std::max(Least.left(), Margin), std::max(Least.top(), Margin),
                                std::max(Least.right(), Margin), std::max(Least.bottom(), Margin)));
    Printer.setPageLayout(Layout);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int NumvanePrintTape(const TNumvanePrintJob* Job) {
    if (Job == nullptr || Job->StructSize != sizeof(TNumvanePrintJob)) {
        return NumvanePrintFailed;
    }
    CopyOut(Job->ChosenFile, Job->ChosenFileSize, {});
    QPrinter Printer(QPrinter::HighResolution);
    const QString Title = QString::fromUtf8(Job->Title != nullptr ? Job->Title : "");
    Printer.setDocName(Title);
    Printer.setCreator(Title);
    if (Job->OutputFile != nullptr && Job->OutputFile[0] != '\0') {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(QFile::decodeName(Job->OutputFile));
        SetMargins(Printer);
    } else {
        // The dialog offers the default file for a PDF; with a printer there it still starts on the printer,
        // and choosing the printer drops the file.
        if (Job->DefaultOutputFile != nullptr && Job->DefaultOutputFile[0] != '\0') {
            const QString PrinterName = Printer.printerName();
            Printer.setOutputFileName(QFile::decodeName(Job->DefaultOutputFile));
            if (!PrinterName.isEmpty()) {
                Printer.setOutputFormat(QPrinter::NativeFormat);
                Printer.setPrinterName(PrinterName);
            }
        }
        SetMargins(Printer);
        QPrintDialog Dialog(&Printer, Job->Parent);
        Dialog.setWindowTitle(QString::fromUtf8(Job->DialogTitle != nullptr ? Job->DialogTitle : ""));
        if (Dialog.exec() != QDialog::Accepted) {
            return NumvanePrintCancelled;
        }
        // The page the user chose may have other least margins.
        SetMargins(Printer);
        if (Printer.outputFormat() == QPrinter::PdfFormat) {
            CopyOut(Job->ChosenFile, Job->ChosenFileSize, QFile::encodeName(Printer.outputFileName()));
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

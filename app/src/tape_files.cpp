// SPDX-License-Identifier: MIT
// The tape as files: saved as text or CSV, and printed through the print module, which is loaded on
// first use so that the print support libraries never load at start.
#include "app/main_form.h"
#include "app/print_job.h"
#include "control/calculator.h"
#include "machine/calculator_machine.h"
#include "machine/tape_export.h"
#include "platform/system_colors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace numvane {

namespace {

constexpr auto TextFilter = QT_TRANSLATE_NOOP("numvane::TF1", "Plain text (*.txt)");
constexpr auto CsvFilter = QT_TRANSLATE_NOOP("numvane::TF1", "CSV for spreadsheets (*.csv)");
constexpr auto ModuleFile = "libnumvane-print.so";

// The print entry of the module, loaded once: from beside the program (a build tree), else from the
// program's library folder. Null with Error when neither loads.
TNumvanePrintTape PrintEntry(QString& Error) {
    static TNumvanePrintTape Entry = nullptr;
    if (Entry != nullptr) {
        return Entry;
    }
    const QString Folder = QCoreApplication::applicationDirPath();
    const std::array<QString, 2> Candidates = {
        Folder + QLatin1Char('/') + QLatin1String(ModuleFile),
        QDir::cleanPath(Folder + QStringLiteral("/" NUMVANE_MODULE_DIR "/") + QLatin1String(ModuleFile)),
    };
    QStringList Why;
    for (const QString& Candidate : Candidates) {
        if (!QFileInfo::exists(Candidate)) {
            Why << TF1::tr("%1 is missing").arg(Candidate);
            continue;
        }
        // Never unloaded (QLibrary's destructor leaves it loaded): the print support it brings stays for the
        // rest of the run.
        QLibrary Library(Candidate);
        Entry = reinterpret_cast<TNumvanePrintTape>(Library.resolve("NumvanePrintTape"));
        if (Entry != nullptr) {
            return Entry;
        }
        Why << Library.errorString();
    }
    Error = TF1::tr("The print module could not be loaded: %1.").arg(Why.join(QStringLiteral("; ")));
    return nullptr;
}

std::uint32_t Rgb(TColor Color) {
    return static_cast<std::uint32_t>(ResolveColor(Color).rgb() & 0xFFFFFFU);
}

} // namespace

bool TF1::SaveTape(const QString& Path, TTapeFileType Type, QString& Error) {
    TCalculator* Calculator = Calculator1();
    if (Calculator == nullptr) {
        Error = tr("There is no tape.");
        return false;
    }
    const std::string Bytes =
        Type == TTapeFileType::Csv ? TapeAsCsv(Calculator->TapeLines()) : TapeAsText(Calculator->TapeLines());
    QSaveFile File(Path);
    if (!File.open(QIODevice::WriteOnly)) {
        Error = File.errorString();
        return false;
    }
    if (File.write(Bytes.data(), static_cast<qint64>(Bytes.size())) != static_cast<qint64>(Bytes.size())) {
        Error = File.errorString();
        File.cancelWriting();
        return false;
    }
    if (!File.commit()) {
        Error = File.errorString();
        return false;
    }
    return true;
}

void TF1::SaveTapeAs1Click(QObject*) {
    const QString TextType = tr(TextFilter);
    const QString CsvType = tr(CsvFilter);
    QString Filter = TextType;
    const QString Folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString Path = QFileDialog::getSaveFileName(this, tr("Save Tape As"), Folder + QStringLiteral("/tape.txt"),
                                                      QStringLiteral("%1;;%2").arg(TextType, CsvType), &Filter);
    if (Path.isEmpty()) {
        return;
    }
    // The file type chosen decides, unless the name typed ends in the other type's suffix.
    const QString Suffix = QFileInfo(Path).suffix().toLower();
    TTapeFileType Type = Filter == CsvType ? TTapeFileType::Csv : TTapeFileType::Text;
    if (Suffix == QLatin1String("csv")) {
        Type = TTapeFileType::Csv;
    } else if (Suffix == QLatin1String("txt")) {
        Type = TTapeFileType::Text;
    }
    QString Target = Path;
    if (QFileInfo(Target).suffix().isEmpty()) {
        Target += Type == TTapeFileType::Csv ? QStringLiteral(".csv") : QStringLiteral(".txt");
    }
    QString Error;
    if (!SaveTape(Target, Type, Error)) {
        QMessageBox::warning(this, tr("Save Tape As"), tr("The tape could not be saved to %1:\n%2").arg(Target, Error));
    }
}

bool TF1::PrintTape(const QString& OutputFile, QString& Error) {
    TCalculator* Calculator = Calculator1();
    if (Calculator == nullptr) {
        Error = tr("There is no tape.");
        return false;
    }
    const TNumvanePrintTape Print = PrintEntry(Error);
    if (Print == nullptr) {
        return false;
    }
    const TTapeLines& Lines = Calculator->TapeLines();
    std::vector<TNumvanePrintLine> Printed;
    for (std::size_t Index = 0; Index < Lines.size(); ++Index) {
        if (Lines.Kind(Index) != TTapeLineKind::Blank) {
            const std::string_view Line = Lines[Index];
            Printed.push_back({Line.data(), Line.size(), static_cast<std::uint8_t>(Lines.Kind(Index))});
        }
    }
    const TFont& TapeFont = Calculator->TapeFont();
    const QByteArray File = QFile::encodeName(OutputFile);
    std::array<char, 512> Why{};
    TNumvanePrintJob Job{};
    Job.StructSize = sizeof Job;
    Job.Lines = Printed.data();
    Job.LineCount = Printed.size();
    Job.FontFamily = TapeFont.Name().c_str();
    Job.FontPixelSize = std::abs(TapeFont.Height());
    Job.LineWidth = Calculator->Machine().Tape().LineWidth();
    Job.TextRgb = Rgb(TapeFont.Color());
    Job.NegativeRgb = Rgb(clRed);
    Job.Title = "numvane-tape";
    Job.Parent = this;
    Job.OutputFile = File.isEmpty() ? nullptr : File.constData();
    Job.Error = Why.data();
    Job.ErrorSize = Why.size();
    if (Print(&Job) == NumvanePrintFailed) {
        Error = QString::fromUtf8(Why.data());
        if (Error.isEmpty()) {
            Error = tr("Printing failed.");
        }
        return false;
    }
    return true;
}

void TF1::PrintTape1Click(QObject*) {
    QString Error;
    if (!PrintTape(QString(), Error)) {
        QMessageBox::warning(this, tr("Print Tape"), tr("The tape could not be printed:\n%1").arg(Error));
    }
}

} // namespace numvane

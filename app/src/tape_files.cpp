// SPDX-License-Identifier: MIT
// The tape as files: saved as text or CSV, and printed through the print module, which is loaded on
// first use so that the print support libraries never load at start.
#include "app/main_form.h"
#include "app/print_job.h"
#include "app/settings.h"
#include "app/texts.h"
#include "control/calculator.h"
#include "machine/calculator_machine.h"
#include "machine/tape_export.h"
#include "platform/system_colors.h"

#include <QCoreApplication>
#include <QDate>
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

// The module's file name, looked for in the two folders that PrintEntry tries in turn.
constexpr auto ModuleFile = "libnumvane-print.so";

// The print entry of the module, loaded once: from beside the program (a build tree), else from the
// program's library folder. Null with Error when neither loads.
TNumvanePrintTape PrintEntry(QString& Error) {
    // Only a found entry is kept, so after a failed load each later call searches and tries to
    // load again.
    static TNumvanePrintTape Entry = nullptr;
    if (Entry != nullptr) {
        return Entry;
    }
    const QString Folder = QCoreApplication::applicationDirPath();
    // The first candidate sits beside the program; the second is the module folder taken relative
    // to the program's folder, with cleanPath folding its "." and ".." parts.
    const std::array<QString, 2> Candidates = {
        Folder + QLatin1Char('/') + QLatin1String(ModuleFile),
        QDir::cleanPath(Folder + QStringLiteral("/" NUMVANE_MODULE_DIR "/") + QLatin1String(ModuleFile)),
    };
    // One reason per candidate that failed, joined with "; " into the error text.
    QStringList Why;
    for (const QString& Candidate : Candidates) {
        if (!QFileInfo::exists(Candidate)) {
            Why << TF1::tr("%1 is missing").arg(Candidate);
            continue;
        }
        // Never unloaded (QLibrary's destructor leaves it loaded): the print support it brings stays for the
        // rest of the run.
        QLibrary Library(Candidate);
        // resolve loads the library first, so a null result covers both a file that would not load
        // and a missing symbol; errorString tells which.
        Entry = reinterpret_cast<TNumvanePrintTape>(Library.resolve("NumvanePrintTape"));
        if (Entry != nullptr) {
            return Entry;
        }
        Why << Library.errorString();
    }
    Error = TF1::tr("The print module could not be loaded: %1.").arg(Why.join(QStringLiteral("; ")));
    return nullptr;
}

// Resolves the colour, which may be a system colour, and drops alpha to give 0xRRGGBB; the print
// module sets the alpha back to opaque.
std::uint32_t Rgb(TColor Color) {
    return static_cast<std::uint32_t>(ResolveColor(Color).rgb() & 0xFFFFFFU);
}

} // namespace

// Builds the whole file in memory, then writes it through QSaveFile, so an existing file is
// replaced only by a successful commit; a short write cancels and leaves it as it was.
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

// The translated file-name pattern with %1 filled by the day in ISO form (YYYY-MM-DD).
QString DatedTapeName(const QDate& Day) {
    return QCoreApplication::translate("numvane::TF1", texts::TapeFileName).arg(Day.toString(Qt::ISODate));
}

// The folder last used by a save or a PDF print; otherwise Documents when it exists as a folder,
// else the home folder.
QString TF1::TapeFileFolder() const {
    if (!FTapeFolder.isEmpty()) {
        return FTapeFolder;
    }
    const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(Documents).isDir() ? Documents : QDir::homePath();
}

void TF1::SaveTapeAs1Click(QObject*) {
    const QString TextFilter = tr(texts::TextFilter);
    const QString CsvFilter = tr(texts::CsvFilter);
    QString Filter = TextFilter;
    const QString Suggested =
        TapeFileFolder() + QLatin1Char('/') + DatedTapeName(QDate::currentDate()) + QStringLiteral(".txt");
    const QString Path = QFileDialog::getSaveFileName(this, tr(texts::SaveTapeTitle), Suggested,
                                                      QStringLiteral("%1;;%2").arg(TextFilter, CsvFilter), &Filter);
    // An empty path means the dialog was cancelled.
    if (Path.isEmpty()) {
        return;
    }
    // Remembered even when the save below fails.
    FTapeFolder = QFileInfo(Path).absolutePath();
    // The file type chosen decides, unless the name typed ends in the other type's suffix.
    const QString Suffix = QFileInfo(Path).suffix().toLower();
    // For example, the CSV filter with "tape.txt" gives Text, and the CSV filter with plain "tape"
    // gives Csv, with ".csv" added below.
    TTapeFileType Type = Filter == CsvFilter ? TTapeFileType::Csv : TTapeFileType::Text;
    if (Suffix == QLatin1String("csv")) {
        Type = TTapeFileType::Csv;
    } else if (Suffix == QLatin1String("txt")) {
        Type = TTapeFileType::Text;
    }
    QString Target = Path;
    // A name with another suffix, such as "tape.log", is kept as typed and written as the chosen
    // filter's type.
    if (QFileInfo(Target).suffix().isEmpty()) {
        Target += Type == TTapeFileType::Csv ? QStringLiteral(".csv") : QStringLiteral(".txt");
    }
    QString Error;
    if (!SaveTape(Target, Type, Error)) {
        QMessageBox::warning(this, tr(texts::SaveTapeTitle),
                             tr("The tape could not be saved to %1:\n%2").arg(Target, Error));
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
    // Blank lines are left out. Each entry points into the calculator's tape text, so the tape
    // must not change before Print returns.
    std::vector<TNumvanePrintLine> Printed;
    for (std::size_t Index = 0; Index < Lines.size(); ++Index) {
        if (Lines.Kind(Index) != TTapeLineKind::Blank) {
            const std::string_view Line = Lines[Index];
            Printed.push_back({Line.data(), Line.size(), static_cast<std::uint8_t>(Lines.Kind(Index))});
        }
    }
    const TFont& TapeFont = Calculator->TapeFont();
    // An empty OutputFile sends no file, and the module then shows its print dialog; a path makes
    // it write a PDF there with no dialog.
    const QByteArray File = QFile::encodeName(OutputFile);
    const QByteArray Offered = QFile::encodeName(TapeFileFolder() + QLatin1Char('/') +
                                                 DatedTapeName(QDate::currentDate()) + QStringLiteral(".pdf"));
    // The module empties Chosen first and fills it only when a PDF was chosen in the dialog, so a
    // non-empty Chosen means a file was written there.
    std::array<char, 4096> Chosen{};
    std::array<char, 512> Why{};
    TNumvanePrintJob Job{};
    Job.StructSize = sizeof Job;
    Job.Lines = Printed.data();
    Job.LineCount = Printed.size();
    Job.FontFamily = TapeFont.Name().c_str();
    // The sign is dropped; the module raises anything under 1 to 1.
    Job.FontPixelSize = std::abs(TapeFont.Height());
    Job.LineWidth = Calculator->Machine().Tape().LineWidth();
    Job.TextRgb = Rgb(TapeFont.Color());
    Job.NegativeRgb = Rgb(clRed);
    // The PDF's title and the print queue's entry: the program's name.
    Job.Title = ApplicationTitle;
    Job.Parent = this;
    const QByteArray DialogTitle = tr(texts::PrintTapeTitle).toUtf8();
    Job.DialogTitle = DialogTitle.constData();
    // Every string pointer in Job points at locals or the tape font's name, which outlive the
    // call.
    Job.OutputFile = File.isEmpty() ? nullptr : File.constData();
    Job.DefaultOutputFile = Offered.constData();
    Job.ChosenFile = Chosen.data();
    Job.ChosenFileSize = Chosen.size();
    Job.Error = Why.data();
    Job.ErrorSize = Why.size();
    const int Result = Print(&Job);
    if (Chosen[0] != '\0') {
        FTapeFolder = QFileInfo(QFile::decodeName(Chosen.data())).absolutePath();
    }
    // A cancelled dialog is not a failure and returns true with no error.
    if (Result == NumvanePrintFailed) {
        Error = QString::fromUtf8(Why.data());
        // A job the module rejects, as on a struct size mismatch, fails without writing any error
        // text.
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
        QMessageBox::warning(this, tr(texts::PrintTapeTitle), tr("The tape could not be printed:\n%1").arg(Error));
    }
}

} // namespace numvane

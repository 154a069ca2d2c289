// SPDX-License-Identifier: MIT
#pragma once

// What the program hands the print module (libnumvane-print.so, loaded on first use so that the print
// support libraries stay out of the start): plain data only, and one C entry.

#include <cstddef>
#include <cstdint>

class QWidget;

extern "C" {

// One printed line of the tape.
struct TNumvanePrintLine {
    const char* Text; // UTF-8, not terminated
    std::size_t Size;
    std::uint8_t Kind; // TTapeLineKind: 1 entry, 2 total, 3 text, 4 separator
};

struct TNumvanePrintJob {
    // sizeof(TNumvanePrintJob) as the caller knows it: a module refuses a job of another size.
    std::size_t StructSize;
    const TNumvanePrintLine* Lines;
    std::size_t LineCount;
    // The tape's font: its family and its height in pixels at 96 dots per inch.
    const char* FontFamily;
    std::int32_t FontPixelSize;
    // Lines are filled out to this many characters (the tape's width), as the tape shows them.
    std::int32_t LineWidth;
    // 0xRRGGBB of the text and of negative amounts.
    std::uint32_t TextRgb;
    std::uint32_t NegativeRgb;
    // The document's name (the PDF's title, the print queue's entry).
    const char* Title;
    // The print dialog's parent and title; either may be null.
    QWidget* Parent;
    const char* DialogTitle;
    // Not null and not empty: printed straight to this PDF file, without the dialog.
    const char* OutputFile;
    // The file the dialog offers for printing to a PDF; may be null.
    const char* DefaultOutputFile;
    // Receives the PDF file the dialog printed to (terminated, cut to ChosenFileSize), else an empty text;
    // may be null.
    char* ChosenFile;
    std::size_t ChosenFileSize;
    // Why printing failed, terminated, cut to ErrorSize; may be null.
    char* Error;
    std::size_t ErrorSize;
};

inline constexpr double PrintMarginMillimetres = 10.0;

enum TNumvanePrintResult : int { NumvanePrinted = 0, NumvanePrintCancelled = 1, NumvanePrintFailed = 2 };

// Asks for a printer (or a PDF file) and prints the lines in the tape's font, negative amounts in their
// colour, inside margins of at least PrintMarginMillimetres, in as many columns of the tape's width as fit
// the page (filled one after the other), a page number under each page.
using TNumvanePrintTape = int (*)(const TNumvanePrintJob* Job);
int NumvanePrintTape(const TNumvanePrintJob* Job);

} // extern "C"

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
    // The print dialog's parent; may be null.
    QWidget* Parent;
    // Not null and not empty: printed straight to this PDF file, without the dialog.
    const char* OutputFile;
    // Why printing failed, terminated, cut to ErrorSize; may be null.
    char* Error;
    std::size_t ErrorSize;
};

enum TNumvanePrintResult : int { NumvanePrinted = 0, NumvanePrintCancelled = 1, NumvanePrintFailed = 2 };

// Asks for a printer (or a PDF file) and prints the lines, one column in the tape's font, negative
// amounts in their colour, a page number under each page.
using TNumvanePrintTape = int (*)(const TNumvanePrintJob* Job);
int NumvanePrintTape(const TNumvanePrintJob* Job);

} // extern "C"

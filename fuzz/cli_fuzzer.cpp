// SPDX-License-Identifier: MIT
// Drives the command-line adding machine in-process with arbitrary arguments and standard input, and
// checks what a filter promises: the exit status, one well-formed short line on stderr per cause, the
// outputs' shapes, and that reading the input in tiny pieces changes nothing.
//
// Input format (the seeds are written in it, see make_seeds.py):
//   byte 0  bit 0 "," as the locale's decimal separator (else "."), bit 1 the output counts as live
//   byte 1  the read size of the piecewise run: 1 + byte % 8
//   then the arguments, each ended by a zero byte, up to a byte 0xFF (or the end of the data);
//   after the 0xFF, standard input.

#include "cli/tape_cli.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace numvane;

struct TOutcome {
    int Status = -1;
    std::string Out;
    std::string Err;
};

TOutcome Run(const std::vector<std::string>& Args, const std::string& Input, const TTapeEnvironment& Environment) {
    std::istringstream In(Input);
    std::ostringstream Out;
    std::ostringstream Err;
    TOutcome Outcome;
    Outcome.Status = RunTape(Args, In, Out, Err, Environment);
    Outcome.Out = Out.str();
    Outcome.Err = Err.str();
    return Outcome;
}

[[noreturn]] void Fail(const char* What, const TOutcome& Outcome) {
    std::fprintf(stderr, "broken: %s\nstatus %d\nstderr:\n%s\n", What, Outcome.Status, Outcome.Err.c_str());
    std::abort();
}

// Messages quote at most 40 characters of the user's text, each shown as at most 4, around a fixed
// text of their own.
constexpr std::size_t MaxMessageLength = 400;

void CheckMessages(const TOutcome& Outcome) {
    std::size_t Lines = 0;
    std::size_t Start = 0;
    while (Start < Outcome.Err.size()) {
        const std::size_t End = Outcome.Err.find('\n', Start);
        if (End == std::string::npos) {
            Fail("a message without its line end", Outcome);
        }
        const std::string_view Line(Outcome.Err.data() + Start, End - Start);
        if (Line.substr(0, 14) != "numvane-tape: " || Line.size() > MaxMessageLength) {
            Fail("a message not of the program's form", Outcome);
        }
        for (const char Ch : Line) {
            const auto Byte = static_cast<unsigned char>(Ch);
            if (Byte < 0x20 || Byte >= 0x7F) {
                Fail("a message with an unprintable byte", Outcome);
            }
        }
        ++Lines;
        Start = End + 1;
    }
    const bool Quiet = Lines == 0;
    if ((Outcome.Status == 0) != Quiet) {
        Fail("status 0 exactly when nothing was said", Outcome);
    }
    if (Outcome.Status != 0 && Outcome.Status != 2 && Outcome.Status != 3) {
        Fail("a status other than 0, 2 or 3 with streams that never fail", Outcome);
    }
}

std::size_t CountOf(std::string_view Text, char Ch) {
    std::size_t Count = 0;
    for (const char C : Text) {
        Count += C == Ch ? 1 : 0;
    }
    return Count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 2) {
        return 0;
    }
    TTapeEnvironment Environment;
    Environment.LocaleSeparator = (Data[0] & 1u) != 0 ? ',' : '.';
    Environment.LiveOutput = (Data[0] & 2u) != 0;
    const std::size_t SmallReads = 1 + Data[1] % 8;

    std::vector<std::string> Args;
    std::string Input;
    std::string Current;
    bool InArguments = true;
    for (std::size_t At = 2; At < Size; ++At) {
        const auto Ch = static_cast<char>(Data[At]);
        if (!InArguments) {
            Input.push_back(Ch);
        } else if (Data[At] == 0xFF) {
            InArguments = false;
        } else if (Ch == '\0') {
            Args.push_back(Current);
            Current.clear();
        } else {
            Current.push_back(Ch);
        }
    }
    if (InArguments && !Current.empty()) {
        Args.push_back(Current);
    }

    const TOutcome Outcome = Run(Args, Input, Environment);
    CheckMessages(Outcome);

    TTapeOptions Options;
    std::string Error;
    if (!ParseTapeArguments(Args, Environment.LocaleSeparator, Options, Error)) {
        if (Outcome.Status != 2 || !Outcome.Out.empty() || CountOf(Outcome.Err, '\n') != 1 ||
            Outcome.Err.find(Error) == std::string::npos) {
            Fail("a usage error must print nothing and say so in its one line", Outcome);
        }
        return 0;
    }
    if (Options.Help || Options.Version) {
        if (Outcome.Status != 0 || Outcome.Out.empty()) {
            Fail("help and version print and succeed", Outcome);
        }
        return 0;
    }
    // Only a bad name among the KEYS prints nothing at all; the display is printed per input line.
    const bool AlwaysPrints = Options.Output == TTapeOutput::Total || Options.Output == TTapeOutput::Csv ||
                              (Options.Output == TTapeOutput::Display && !Options.KeyArguments.empty());
    if (Outcome.Out.empty() && Outcome.Status != 2 && AlwaysPrints) {
        Fail("the display, the total and the CSV header are always printed", Outcome);
    }
    if (Options.Output == TTapeOutput::Total && !Outcome.Out.empty() &&
        (CountOf(Outcome.Out, '\n') != 1 || Outcome.Out.back() != '\n')) {
        Fail("--total prints exactly one line", Outcome);
    }
    if (Options.Output == TTapeOutput::Csv && !Outcome.Out.empty() &&
        Outcome.Out.rfind("line,amount,operator,kind\n", 0) != 0) {
        Fail("--csv begins with its header", Outcome);
    }
    if (Options.KeyArguments.empty()) {
        // Read in tiny pieces with room for every key of a line: the same run, to the byte.
        TTapeEnvironment Pieces = Environment;
        Pieces.ReadSize = SmallReads;
        Pieces.KeyLimit = Input.size() + 1;
        Pieces.LiveOutput = !Environment.LiveOutput;
        const TOutcome Again = Run(Args, Input, Pieces);
        if (Again.Status != Outcome.Status || Again.Out != Outcome.Out || Again.Err != Outcome.Err) {
            Fail("reading the input in pieces changed the run", Again);
        }
    }
    return 0;
}

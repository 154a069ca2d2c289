// SPDX-License-Identifier: MIT
#include "cli/descriptor_output.h"
#include "cli/tape_cli.h"
#include "core/options.h"
#include "key_reader.h"
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "machine/headless_host.h"
#include "machine/tape_export.h"
#include "message_text.h"
#include "numvane/version_notice.h"
#include "tape/tape_observer.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <istream>
#include <ostream>
#include <system_error>

#ifndef NUMVANE_VERSION
#define NUMVANE_VERSION "0"
#endif

namespace numvane {

namespace {

constexpr std::string_view ProgramName = "numvane-tape";

// Lines printed between two emptyings of the tape: the output has them, so the tape needs to keep
// none, and emptying it now and then keeps its memory bounded however long the input runs.
constexpr std::int64_t LinesBetweenEmptyings = 4096;

// How a message names a key: its name in braces, or its character.
std::string KeyText(TCalculatorButton Button, char DecimalPoint) {
    const TKeyInfo& Key = KeyTable[Button];
    if (!Key.CommandName.empty()) {
        return "{" + std::string(Key.CommandName) + "}";
    }
    if (Key.Caption.DecimalSeparator) {
        return std::string(1, DecimalPoint);
    }
    return std::string(Key.Caption.Text);
}

std::string TrimmedBlanks(std::string_view Text) {
    const std::size_t First = Text.find_first_not_of(' ');
    if (First == std::string_view::npos) {
        return {};
    }
    return std::string(Text.substr(First, Text.find_last_not_of(' ') - First + 1));
}

// Where a key was written, for a message: "line 3, column 4" or "argument 2, column 1".
std::string PlaceText(TKeyPlace Place, std::uint64_t Line) {
    const std::string Column = WholeNumberText(Place.Offset + 1);
    if (Place.Part == 0) {
        return Message("line %1, column %2", {WholeNumberText(Line), Column});
    }
    return Message("argument %1, column %2", {WholeNumberText(Place.Part), Column});
}

// The reason a write failed, when the stream can tell it.
std::string OutputFailureText(const std::ostream& Out) {
    const auto* Buffer = dynamic_cast<const TDescriptorOutput*>(Out.rdbuf());
    if (Buffer != nullptr && Buffer->Error() != 0) {
        return ": " + std::generic_category().message(Buffer->Error());
    }
    return {};
}

// Writes Text and flushes; false, with the one line on Err, when it could not be written.
bool WriteAll(std::ostream& Out, std::ostream& Err, std::string_view Text) {
    Out << Text;
    Out.flush();
    if (!Out) {
        Err << ProgramName << ": " << Message("cannot write the output") << OutputFailureText(Out) << '\n';
        return false;
    }
    return true;
}

// One list item (an input line or an argument) as the list mode sees it.
struct TListItem {
    std::vector<TKeyPress> Presses;
    bool HeldAnything = false;
    bool BeginsWithSign = false;
    bool EndsInAmount = false;
};

// One run: a calculator machine set up as the options say, what it prints, and how the run went.
class TTapeSession final : public TTapeObserver {
public:
    TTapeSession(const TTapeOptions& Options, std::ostream& Out, std::ostream& Err)
        : FOptions(Options), FOut(Out), FErr(Err), FHost(Options.DecimalPoint), FMachine(FHost, FClipboard) {
        FMachine.Core().SetDecimals(Options.Decimals);
        TCalculatorOptions CoreOptions = DefaultCalculatorOptions;
        CoreOptions.Include(coShowTape);
        if (!Options.ItemCount) {
            CoreOptions.Exclude(coShowItemCount);
        }
        if (Options.SeparatePercent) {
            CoreOptions.Include(coShowSeparatePercent);
        }
        FMachine.SetOptions(CoreOptions);
        FMachine.Core().SetTapeSeparatorChar(Options.SeparatorChar);
        FMachine.AddTapeObserver(*this);
        FMachine.StartHeadless(Options.Width);
        if (Options.Output == TTapeOutput::Csv) {
            FOut << TapeCsvHeader();
        }
    }
    ~TTapeSession() override { FMachine.RemoveTapeObserver(*this); }
    TTapeSession(const TTapeSession&) = delete;
    TTapeSession& operator=(const TTapeSession&) = delete;

    void LineAdded(TTapeLineKind Kind, std::string_view Line) override {
        ++FLinesSinceEmptied;
        if (FOptions.Output == TTapeOutput::Tape) {
            FOut.write(Line.data(), static_cast<std::streamsize>(Line.size()));
            FOut.put('\n');
        } else if (FOptions.Output == TTapeOutput::Csv) {
            FOut << TapeCsvRecord(++FCsvNumber, Kind, Line);
        }
    }

    // Presses each key in turn; Line is the input line's number, for messages (arguments name themselves).
    void Type(const std::vector<TKeyPress>& Presses, std::uint64_t Line) {
        for (const TKeyPress& Press : Presses) {
            if (Pressed(Press.Button)) {
                FErr << ProgramName << ": " << PlaceText(Press.Place, Line) << ": "
                     << Message("the key %1 showed the error display",
                                {Quoted(KeyText(Press.Button, FOptions.DecimalPoint))})
                     << '\n';
            }
        }
    }

    // Types one item of a list: an item ending in an amount is added to the amounts before it.
    // Where names the item ("line 3", "argument 2"); FromInput tells a line of the input from an argument.
    void TypeListItem(const TListItem& Item, std::uint64_t Line, std::string_view Where, bool FromInput) {
        if (!Item.HeldAnything) {
            return;
        }
        if (Item.EndsInAmount && FLastEndedInAmount && !Item.BeginsWithSign && Pressed(cbtPlus)) {
            FErr << ProgramName << ": " << Where << ": "
                 << (FromInput ? Message("the + pressed before the line showed the error display")
                               : Message("the + pressed before the argument showed the error display"))
                 << '\n';
        }
        Type(Item.Presses, Line);
        FLastEndedInAmount = Item.EndsInAmount;
    }

    // The end of a list: = once after an amount. True when it was pressed.
    bool EndList(std::string_view Where) {
        if (!FLastEndedInAmount) {
            return false;
        }
        FLastEndedInAmount = false;
        if (Pressed(cbtEquals)) {
            FErr << ProgramName << ": " << Where << ": " << Message("the = pressed at the end showed the error display")
                 << '\n';
        }
        return true;
    }

    void PrintDisplay() { FOut << FHost.DisplayText() << '\n'; }
    void PrintTotal() { FOut << TrimmedBlanks(FHost.DisplayText()) << '\n'; }

    // False, with the one line on Err, once the output could not be written.
    bool OutputWritten() {
        if (!FOutputFailed && !FOut) {
            FOutputFailed = true;
            FErr << ProgramName << ": " << Message("cannot write the output") << OutputFailureText(FOut) << '\n';
        }
        return !FOutputFailed;
    }
    void Flush() {
        FOut.flush();
        OutputWritten();
    }

    void InputFailed(std::string_view Reason) {
        FInputFailed = true;
        FErr << ProgramName << ": " << Message("cannot read the input") << (Reason.empty() ? "" : ": ") << Reason
             << '\n';
    }
    bool HasInputFailed() const { return FInputFailed; }
    // A line that was not typed (its message already written).
    void Refused() { FRefused = true; }
    std::ostream& Err() { return FErr; }

    // The end of a run: the display or the total when the options ask for it, everything flushed; the
    // run's exit status.
    int Finish() {
        if (FOptions.Output == TTapeOutput::Display) {
            PrintDisplay();
        } else if (FOptions.Output == TTapeOutput::Total) {
            PrintTotal();
        }
        Flush();
        return Status();
    }

    int Status() const {
        if (FOutputFailed || FInputFailed) {
            return 1;
        }
        if (FRefused) {
            return 2;
        }
        return FErrorShown ? 3 : 0;
    }

private:
    // One press; true when it is the first that showed the error display.
    bool Pressed(TCalculatorButton Button) {
        // Digits and points going to an entry past the range would only fail again: they are not stored, so
        // that endless digits run in the same memory.
        if (!FMachine.Core().PressIntoOverflow(Button)) {
            FMachine.Press(Button);
        }
        if (FLinesSinceEmptied >= LinesBetweenEmptyings) {
            FMachine.Tape().ClearLines();
            FLinesSinceEmptied = 0;
        }
        if (!FErrorShown && FMachine.Core().Engine().States().Contains(esError)) {
            FErrorShown = true;
            return true;
        }
        return false;
    }

    const TTapeOptions& FOptions;
    std::ostream& FOut;
    std::ostream& FErr;
    THeadlessHost FHost;
    // Key names type no copy or paste, so the clipboard stays empty.
    TMemoryClipboard FClipboard;
    TCalculatorMachine FMachine;
    std::int64_t FLinesSinceEmptied = 0;
    std::size_t FCsvNumber = 0;
    bool FLastEndedInAmount = false;
    bool FErrorShown = false;
    bool FRefused = false;
    bool FOutputFailed = false;
    bool FInputFailed = false;
};

// The KEYS arguments: checked whole before the first press, so that a bad name types nothing.
int TypeArguments(const TTapeOptions& Options, std::ostream& Out, std::ostream& Err) {
    const auto Refuse = [&](const TKeyReader& Reader) {
        Err << ProgramName << ": " << PlaceText(Reader.ErrorPlace(), 0) << ": "
            << Message("%1; nothing typed", {Reader.Error()}) << '\n';
        return 2;
    };
    // The arguments are in memory already, so every run is decided whole.
    TKeyReader Reader(Options.DecimalPoint, SIZE_MAX);
    if (!Options.Sum) {
        std::vector<TKeyPress> Presses;
        for (const TKeysArgument& Argument : Options.KeyArguments) {
            Reader.Read(Argument.Text, {0, Argument.Number}, Presses);
            Reader.EndComment();
        }
        Reader.Finish(Presses);
        if (Reader.Failed()) {
            return Refuse(Reader);
        }
        TTapeSession Session(Options, Out, Err);
        Session.Type(Presses, 0);
        return Session.Finish();
    }

    std::vector<TListItem> Items;
    for (const TKeysArgument& Argument : Options.KeyArguments) {
        Reader.Reset();
        TListItem Item;
        Reader.Read(Argument.Text, {0, Argument.Number}, Item.Presses);
        Reader.Finish(Item.Presses);
        if (Reader.Failed()) {
            return Refuse(Reader);
        }
        Item.HeldAnything = Reader.HeldAnything();
        Item.BeginsWithSign = Reader.BeginsWithSign();
        Item.EndsInAmount = Reader.EndsInAmount();
        Items.push_back(std::move(Item));
    }
    TTapeSession Session(Options, Out, Err);
    for (std::size_t Index = 0; Index < Items.size(); ++Index) {
        Session.TypeListItem(Items[Index], 0,
                             Message("argument %1", {WholeNumberText(Options.KeyArguments[Index].Number)}), false);
    }
    Session.EndList(Message("end of the arguments"));
    return Session.Finish();
}

// Sets a stream's exception mask for as long as it lives, so that a failing read throws with its reason.
class TExceptionMask {
public:
    TExceptionMask(std::istream& In, std::ios::iostate Mask) : FIn(In), FOld(In.exceptions()) { In.exceptions(Mask); }
    ~TExceptionMask() {
        try {
            FIn.exceptions(FOld);
        } catch (const std::exception&) {
            // The state stays as the failure left it; the failure was reported already.
        }
    }
    TExceptionMask(const TExceptionMask&) = delete;
    TExceptionMask& operator=(const TExceptionMask&) = delete;

private:
    std::istream& FIn;
    std::ios::iostate FOld;
};

// Standard input, line by line, each read in pieces so that no line has to fit in memory.
void TypeInput(TTapeSession& Session, const TTapeOptions& Options, const TTapeEnvironment& Environment,
               std::istream& In) {
    const std::size_t KeyLimit = std::max<std::size_t>(Environment.KeyLimit, 1);
    TKeyReader Reader(Options.DecimalPoint, KeyLimit);
    TListItem Item;
    // getline stores at most its size less one, then a zero.
    std::vector<char> Buffer(std::max<std::size_t>(Environment.ReadSize, 1) + 1);
    const auto BufferSize = static_cast<std::streamsize>(Buffer.size());
    bool InputEnded = false;
    for (std::uint64_t Line = 1; !InputEnded; ++Line) {
        Reader.Reset();
        Item.Presses.clear();
        std::uint64_t Column = 0;
        bool LineSeen = false;
        bool PartTyped = false;
        bool TooLong = false;
        for (;;) {
            In.getline(Buffer.data(), BufferSize);
            const bool Full = In.fail() && !In.eof();
            InputEnded = In.eof();
            auto Count = static_cast<std::size_t>(In.gcount());
            if (!Full && !InputEnded && Count > 0) {
                --Count; // the line end
                LineSeen = true;
            }
            LineSeen = LineSeen || Count > 0;
            if (!TooLong) {
                Reader.Read(std::string_view(Buffer.data(), Count), {Column, 0}, Item.Presses);
            }
            Column += Count;
            if (!Full) {
                break;
            }
            In.clear();
            if (Item.Presses.size() >= KeyLimit && !TooLong) {
                if (Options.Sum) {
                    // Whether + comes first depends on how the line ends, so a list line is typed whole.
                    TooLong = true;
                    Item.Presses.clear();
                } else {
                    Session.Type(Item.Presses, Line);
                    Item.Presses.clear();
                    PartTyped = true;
                    if (!Session.OutputWritten()) {
                        return;
                    }
                }
            }
        }
        if (!LineSeen) {
            break;
        }
        if (!TooLong) {
            Reader.Finish(Item.Presses);
        }
        if (TooLong) {
            Session.Err() << ProgramName << ": "
                          << Message("line %1: more than %2 keys in one list line; line not typed",
                                     {WholeNumberText(Line), WholeNumberText(KeyLimit)})
                          << '\n';
            Session.Refused();
        } else if (Reader.Failed()) {
            Session.Err() << ProgramName << ": " << PlaceText(Reader.ErrorPlace(), Line) << ": "
                          << (PartTyped ? Message("%1; the rest of the line not typed", {Reader.Error()})
                                        : Message("%1; line not typed", {Reader.Error()}))
                          << '\n';
            Session.Refused();
        } else if (Options.Sum) {
            Item.HeldAnything = Reader.HeldAnything();
            Item.BeginsWithSign = Reader.BeginsWithSign();
            Item.EndsInAmount = Reader.EndsInAmount();
            Session.TypeListItem(Item, Line, Message("line %1", {WholeNumberText(Line)}), true);
        } else {
            Session.Type(Item.Presses, Line);
        }
        if (Options.Output == TTapeOutput::Display) {
            Session.PrintDisplay();
        }
        // A reader may wait on this line's output: it goes out before the program waits for more input.
        if (Environment.LiveOutput && In.rdbuf()->in_avail() <= 0) {
            Session.Flush();
        }
        if (!Session.OutputWritten()) {
            return;
        }
    }
    if (Options.Sum && Session.EndList(Message("end of input")) && Options.Output == TTapeOutput::Display) {
        Session.PrintDisplay();
    }
}

} // namespace

int RunTape(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err,
            const TTapeEnvironment& Environment) {
    TTapeOptions Options;
    std::string Error;
    if (!ParseTapeArguments(Args, Environment.LocaleSeparator, Options, Error)) {
        Err << ProgramName << ": " << Message("%1 (see --help)", {Error}) << '\n';
        return 2;
    }
    if (Options.Help) {
        return WriteAll(Out, Err, TapeHelpText()) ? 0 : 1;
    }
    if (Options.Version) {
        return WriteAll(Out, Err, std::string(ProgramName) + " " + NUMVANE_VERSION + "\n" + VersionNotice) ? 0 : 1;
    }
    if (!Options.DecimalPointGiven && !Environment.MissingLocale.empty()) {
        Err << ProgramName << ": "
            << Message("the locale %1 is not installed; the decimal point is \".\"",
                       {Quoted(Environment.MissingLocale)})
            << '\n';
    }
    if (!Options.KeyArguments.empty()) {
        return TypeArguments(Options, Out, Err);
    }

    TTapeSession Session(Options, Out, Err);
    try {
        const TExceptionMask Mask(In, std::ios::badbit);
        TypeInput(Session, Options, Environment, In);
    } catch (const std::system_error& Failure) {
        Session.InputFailed(Failure.code().message());
    } catch (const std::exception&) {
        Session.InputFailed({});
    }
    if (!Session.HasInputFailed() && Options.Output == TTapeOutput::Total) {
        Session.PrintTotal();
    }
    Session.Flush();
    return Session.Status();
}

} // namespace numvane

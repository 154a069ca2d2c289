// SPDX-License-Identifier: MIT
#include "control/form_value.h"

#include "form_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace numvane {

namespace {

// Limits for a number read from text: negative numbers go down to the int32 minimum and positive
// ones up to the uint32 maximum. So "$FFFFFFFF" (4294967295) is accepted here and narrowed later
// by each reader: ReadInteger refuses it, while ReadColor keeps its 32 bits.
constexpr std::int64_t SmallestInteger = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t LargestInteger = std::numeric_limits<std::uint32_t>::max();

// These character classes cover ASCII only, so bytes from 128 up are never name characters, digits
// or blanks, whatever the locale.
bool IsNameStart(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}
bool IsNameChar(char C) {
    return IsNameStart(C) || (C >= '0' && C <= '9');
}
bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}
bool IsHexDigit(char C) {
    return IsDigit(C) || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f');
}
// Blanks are space, tab and carriage return only. A newline is not a blank, so Value reports it as
// an unexpected character.
bool IsBlank(char C) {
    return C == ' ' || C == '\t' || C == '\r';
}
// Lowers ASCII letters only and leaves every other byte as it is, so comparing UTF-8 text
// case-insensitively never changes its multibyte sequences.
char LowerAscii(char C) {
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}
// Control characters go into strings as #nn pieces; bytes from 128 up belong to UTF-8 text and stay.
bool IsControl(char C) {
    const auto Code = static_cast<unsigned char>(C);
    return Code < 32 || Code == 127;
}

// Some rows share a value (clSilver and clLtGray, clGray and clDkGray), so going from a value back
// to a name is not one-to-one. The system rows carry SystemColorFlag together with an index from 0
// to 22.
constexpr TNamed<TColor> ColorNameRows[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clScrollBar", SystemColorFlag | 0},
    {"clBackground", SystemColorFlag | 1},
    {"clActiveCaption", SystemColorFlag | 2},
    {"clInactiveCaption", SystemColorFlag | 3},
    {"clMenu", SystemColorFlag | 4},
    {"clWindow", SystemColorFlag | 5},
    {"clWindowFrame", SystemColorFlag | 6},
    {"clMenuText", SystemColorFlag | 7},
    {"clWindowText", SystemColorFlag | 8},
    {"clCaptionText", SystemColorFlag | 9},
    {"clActiveBorder", SystemColorFlag | 10},
    {"clInactiveBorder", SystemColorFlag | 11},
    {"clAppWorkSpace", SystemColorFlag | 12},
    {"clHighlight", SystemColorFlag | 13},
    {"clHighlightText", SystemColorFlag | 14},
    {"clBtnFace", SystemColorFlag | 15},
    {"clBtnShadow", SystemColorFlag | 16},
    {"clGrayText", SystemColorFlag | 17},
    {"clBtnText", SystemColorFlag | 18},
    {"clInactiveCaptionText", SystemColorFlag | 19},
    {"clBtnHighlight", SystemColorFlag | 20},
    {"cl3DDkShadow", SystemColorFlag | 21},
    {"cl3DLight", SystemColorFlag | 22},
};

// Named flags and enumerators that a description may write inside sets or as identifiers.
constexpr TNamed<TFontStyle> FontStyleNameRows[] = {
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
};

constexpr TNamed<TFormBorderStyle> BorderStyleNameRows[] = {
    {"bsNone", TFormBorderStyle::bsNone},
    {"bsSingle", TFormBorderStyle::bsSingle},
    {"bsSizeable", TFormBorderStyle::bsSizeable},
    {"bsDialog", TFormBorderStyle::bsDialog},
};

constexpr TNamed<TCalculatorOption> CalculatorOptionNameRows[] = {
    {"coShowItemCount", coShowItemCount},
    {"coShowMemoryButtons", coShowMemoryButtons},
    {"coShowClearTapeButton", coShowClearTapeButton},
    {"coShowTape", coShowTape},
    {"coShowSeparatePercent", coShowSeparatePercent},
};

// Charset and pitch names map to small byte codes rather than to an enumeration.
constexpr TNamed<std::uint8_t> CharsetNameRows[] = {
    {"ANSI_CHARSET", 0},
    {"DEFAULT_CHARSET", 1},
    {"SYMBOL_CHARSET", 2},
};

constexpr TNamed<std::uint8_t> PitchNameRows[] = {
    {"fpDefault", 0},
    {"fpVariable", 1},
    {"fpFixed", 2},
};

} // namespace

// The public tables are views over the private rows, and FindName and NameOf below search them.
const TNameTable<TColor> ColorNames = ColorNameRows;
const TNameTable<TFontStyle> FontStyleNames = FontStyleNameRows;
const TNameTable<TFormBorderStyle> BorderStyleNames = BorderStyleNameRows;
const TNameTable<TCalculatorOption> CalculatorOptionNames = CalculatorOptionNameRows;
const TNameTable<std::uint8_t> CharsetNames = CharsetNameRows;
const TNameTable<std::uint8_t> PitchNames = PitchNameRows;

// Compares ASCII case-insensitively, so "TRUE" equals "True". The sizes are compared first, so
// std::equal never reads past the end of B.
bool SameName(std::string_view A, std::string_view B) {
    return A.size() == B.size() &&
           std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) { return LowerAscii(X) == LowerAscii(Y); });
}

// Orders names with the same case folding as SameName, so two names that SameName calls equal,
// such as "clRed" and "CLRED", are neither less nor greater than each other.
bool TNameLess::operator()(std::string_view A, std::string_view B) const {
    return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(),
                                        [](char X, char Y) { return LowerAscii(X) < LowerAscii(Y); });
}

// An empty or all-blank text gives an empty view. The result still points into the caller's
// storage, so it must not outlive that storage.
std::string_view TrimBlanks(std::string_view Text) {
    while (!Text.empty() && IsBlank(Text.front())) {
        Text.remove_prefix(1);
    }
    while (!Text.empty() && IsBlank(Text.back())) {
        Text.remove_suffix(1);
    }
    return Text;
}

// --- The grammar

void TFormReader::SkipBlanks() {
    // Stops at the end of the line, so FPos never exceeds FLine.size(). Every other method relies
    // on this before indexing FLine.
    while (FPos < FLine.size() && IsBlank(FLine[FPos])) {
        ++FPos;
    }
}

bool TFormReader::AtEnd() {
    SkipBlanks();
    return FPos >= FLine.size();
}

// Skips blanks even when it returns false, so a failed Peek or Take still moves the cursor past
// them.
bool TFormReader::Peek(char C) {
    SkipBlanks();
    return FPos < FLine.size() && FLine[FPos] == C;
}

bool TFormReader::Take(char C) {
    if (!Peek(C)) {
        return false;
    }
    ++FPos;
    return true;
}

// On failure only blanks have been consumed and Name is left unchanged.
bool TFormReader::Identifier(std::string& Name) {
    SkipBlanks();
    if (FPos >= FLine.size() || !IsNameStart(FLine[FPos])) {
        return false;
    }
    const std::size_t Start = FPos;
    while (FPos < FLine.size() && IsNameChar(FLine[FPos])) {
        ++FPos;
    }
    Name.assign(FLine.substr(Start, FPos - Start));
    return true;
}

// The dots must touch the names on both sides. "Font . Height" returns true with just "Font",
// because the loop sees a blank rather than a dot. "Font." returns false with Name already holding
// "Font" and FPos past the dot.
bool TFormReader::DottedName(std::string& Name) {
    if (!Identifier(Name)) {
        return false;
    }
    while (FPos < FLine.size() && FLine[FPos] == '.') {
        ++FPos;
        if (FPos >= FLine.size() || !IsNameStart(FLine[FPos])) {
            return false;
        }
        std::string Part;
        // This call cannot fail: the character at FPos was just checked as a name start, and its
        // blank skip finds nothing to skip.
        Identifier(Part);
        Name += '.';
        Name += Part;
    }
    return true;
}

// The kind is chosen from the first character after blanks. A quote or '#' starts a string; a
// sign, '$' or digit starts an integer; '[' starts a set; a letter or '_' starts an identifier.
// True, False and colour names stay identifiers until a Read function interprets them.
bool TFormReader::Value(TFormValue& Value, std::string& Why) {
    SkipBlanks();
    if (FPos >= FLine.size()) {
        Why = "a value is missing";
        return false;
    }
    const char C = FLine[FPos];
    if (C == '\'' || C == '#') {
        return StringValue(Value, Why);
    }
    // A sign is only taken before decimal digits, so IntegerValue rejects "-$10" as malformed.
    if (C == '-' || C == '+' || C == '$' || IsDigit(C)) {
        return IntegerValue(Value, Why);
    }
    if (C == '[') {
        return SetValue(Value, Why);
    }
    if (IsNameStart(C)) {
        Value.Kind = TFormValue::TKind::Identifier;
        return Identifier(Value.Text);
    }
    Why = std::string("unexpected character '") + C + "'";
    return false;
}

// Reads pieces that touch each other into one text, so 'ab'#13#10'cd' gives one string. Inside a
// quoted piece a doubled quote stands for one quote, so 'it''s' gives it's.
bool TFormReader::StringValue(TFormValue& Value, std::string& Why) {
    Value.Kind = TFormValue::TKind::String;
    Value.Text.clear();
    // Quoted pieces and #nn pieces follow one another with nothing between.
    while (FPos < FLine.size() && (FLine[FPos] == '\'' || FLine[FPos] == '#')) {
        if (FLine[FPos] == '#') {
            // The code after '#' is decimal only, and codes 0 to 255 each become a single byte. So
            // #233 adds one byte, not a UTF-8 sequence.
            const std::size_t Start = ++FPos;
            while (FPos < FLine.size() && IsDigit(FLine[FPos])) {
                ++FPos;
            }
            if (FPos == Start) {
                Why = "a character code is expected after '#'";
                return false;
            }
            unsigned Code = 0;
            const auto Read = std::from_chars(FLine.data() + Start, FLine.data() + FPos, Code);
            // A digit run too long for unsigned makes from_chars fail, and this reports it with
            // the same message as a code above 255.
            if (Read.ec != std::errc() || Code > 255) {
                Why = "a character code above 255";
                return false;
            }
            Value.Text += static_cast<char>(static_cast<unsigned char>(Code));
            continue;
        }
        // Steps over the opening quote. Inside the quotes every byte, including '#' and blanks, is
        // literal until the closing quote.
        ++FPos;
        for (;;) {
            if (FPos >= FLine.size()) {
                Why = "a string is not closed";
                return false;
            }
            if (FLine[FPos] == '\'') {
                if (FPos + 1 < FLine.size() && FLine[FPos + 1] == '\'') {
                    Value.Text += '\'';
                    FPos += 2;
                    continue;
                }
                ++FPos;
                break;
            }
            Value.Text += FLine[FPos++];
        }
    }
    // Stops at the first character that starts no piece, such as a blank. The caller decides
    // whether anything after the string is allowed.
    return true;
}

// Accepts a decimal number with an optional sign, or a hex number written $FF or 0xFF without a
// sign. Text keeps the spelling as written, while Integer holds the value.
bool TFormReader::IntegerValue(TFormValue& Value, std::string& Why) {
    const std::size_t Start = FPos;
    // Only "0x" or "0X" directly after the zero makes the number hex; a lone "0" is decimal zero.
    const bool Hex = FLine[FPos] == '$' || (FLine[FPos] == '0' && FPos + 1 < FLine.size() &&
                                            (FLine[FPos + 1] == 'x' || FLine[FPos + 1] == 'X'));
    if (Hex) {
        FPos += FLine[FPos] == '$' ? 1U : 2U;
    } else if (FLine[FPos] == '-' || FLine[FPos] == '+') {
        ++FPos;
    }
    const std::size_t Digits = FPos;
    while (FPos < FLine.size() && (Hex ? IsHexDigit(FLine[FPos]) : IsDigit(FLine[FPos]))) {
        ++FPos;
    }
    // Fails when there are no digits (as in "+" or "$") or when a name character follows the
    // digits. So "12px", "0x1G" and "-0x1" are malformed rather than split into two tokens.
    if (FPos == Digits || (FPos < FLine.size() && IsNameChar(FLine[FPos]))) {
        Why = "a malformed number";
        return false;
    }
    const char* First = FLine.data() + Digits;
    const char* Last = FLine.data() + FPos;
    std::uint64_t Magnitude = 0;
    // The magnitude is read without its sign into 64 bits. A digit run too long for that makes
    // from_chars report out of range, which also fails InRange.
    const auto Read = std::from_chars(First, Last, Magnitude, Hex ? 16 : 10);
    const bool Negative = FLine[Start] == '-';
    // The negative limit is 2147483648, so "-2147483648" is in range and "-2147483649" is not. The
    // positive limit is 4294967295.
    const bool InRange = Read.ec == std::errc() && (Negative ? Magnitude <= static_cast<std::uint64_t>(-SmallestInteger)
                                                             : Magnitude <= static_cast<std::uint64_t>(LargestInteger));
    if (!InRange) {
        Why = "a number out of range";
        return false;
    }
    Value.Kind = TFormValue::TKind::Integer;
    // The magnitude is at most 4294967295 here, so neither the cast to int64 nor the negation can
    // overflow.
    Value.Integer = Negative ? -static_cast<std::int64_t>(Magnitude) : static_cast<std::int64_t>(Magnitude);
    Value.Text.assign(FLine.substr(Start, FPos - Start));
    return true;
}

// Called with FPos on '['. Blanks may appear between members, commas and brackets. "[]" gives no
// members, while "[a,]" and "[a b]" fail. Members are kept in the order written, and duplicates
// are kept too.
bool TFormReader::SetValue(TFormValue& Value, std::string& Why) {
    ++FPos;
    Value.Kind = TFormValue::TKind::Set;
    Value.Members.clear();
    if (Take(']')) {
        return true;
    }
    for (;;) {
        std::string Member;
        if (!Identifier(Member)) {
            Why = "a set member is expected";
            return false;
        }
        Value.Members.push_back(std::move(Member));
        if (Take(']')) {
            return true;
        }
        if (!Take(',')) {
            Why = "',' or ']' is expected in a set";
            return false;
        }
    }
}

// The text must hold exactly one value, with nothing before or after it. "12" succeeds; " 12", "12
// x" and "'a' 'b'" all fail.
bool ParseFormValue(std::string_view Text, TFormValue& Value, std::string& Why) {
    if (Text.empty()) {
        Why = "a value is missing";
        return false;
    }
    // Checked before reading because Value would skip leading blanks and AtEnd would accept
    // trailing ones.
    if (IsBlank(Text.front()) || IsBlank(Text.back())) {
        Why = "blanks around the value";
        return false;
    }
    TFormReader Reader(Text);
    if (!Reader.Value(Value, Why)) {
        return false;
    }
    if (!Reader.AtEnd()) {
        Why = "unexpected text after the value";
        return false;
    }
    return true;
}

// --- Readers

bool ReadInteger(const TFormValue& Value, std::int32_t& Result, std::string& Why) {
    // Only the integer kind is accepted, and it must fit int32. So 4294967295, which the parser
    // allows, is refused here.
    if (Value.Kind != TFormValue::TKind::Integer) {
        Why = "an integer is expected";
        return false;
    }
    if (Value.Integer < std::numeric_limits<std::int32_t>::min() ||
        Value.Integer > std::numeric_limits<std::int32_t>::max()) {
        Why = "a number out of range";
        return false;
    }
    Result = static_cast<std::int32_t>(Value.Integer);
    return true;
}

// Only identifiers are accepted, matched case-insensitively, so true, TRUE and True all give true.
// The quoted string 'True' is refused.
bool ReadBoolean(const TFormValue& Value, bool& Result, std::string& Why) {
    if (Value.Kind == TFormValue::TKind::Identifier) {
        if (SameName(Value.Text, "True")) {
            Result = true;
            return true;
        }
        if (SameName(Value.Text, "False")) {
            Result = false;
            return true;
        }
    }
    Why = "True or False is expected";
    return false;
}

bool ReadString(const TFormValue& Value, std::string& Result, std::string& Why) {
    if (Value.Kind != TFormValue::TKind::String) {
        Why = "a quoted string is expected";
        return false;
    }
    Result = Value.Text;
    return true;
}

// Exactly one byte is required after the pieces are decoded. A multibyte UTF-8 character is longer
// than that and is refused.
bool ReadChar(const TFormValue& Value, char& Result, std::string& Why) {
    if (Value.Kind != TFormValue::TKind::String || Value.Text.size() != 1) {
        Why = "one character is expected ('_' or #95)";
        return false;
    }
    Result = Value.Text.front();
    return true;
}

// Integers of either sign are accepted: -1 and 4294967295 both give 0xFFFFFFFF. For an identifier
// the name is searched in ColorNames; any other kind, or a name not found, fails.
bool ReadColor(const TFormValue& Value, TColor& Result, std::string& Why) {
    if (Value.Kind == TFormValue::TKind::Integer) {
        // The integer's low 32 bits: negative numbers are how system colours are stored.
        Result = static_cast<TColor>(static_cast<std::uint64_t>(Value.Integer) & 0xFFFFFFFFu);
        return true;
    }
    if (const TNamed<TColor>* Row =
            Value.Kind == TFormValue::TKind::Identifier ? FindName(ColorNames, Value.Text) : nullptr) {
        Result = Row->Value;
        return true;
    }
    Why = "a colour is expected";
    return false;
}

// --- Writers

std::string IntegerText(std::int64_t Value) {
    // Twenty-four characters hold any int64 written in decimal, at most 20 including the sign, so
    // to_chars cannot run out of room.
    std::array<char, 24> Buffer{};
    const auto Written = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), Value);
    return {Buffer.data(), Written.ptr};
}

std::string BooleanText(bool Value) {
    return Value ? "True" : "False";
}

// Switches between quoted runs and #nn pieces, so "a\tb" becomes 'a'#9'b', and quotes are doubled
// inside runs. StringValue therefore reads the result back as the same bytes.
std::string StringText(std::string_view Value) {
    std::string Text;
    bool Quoted = false;
    for (const char C : Value) {
        if (IsControl(C)) {
            if (Quoted) {
                Text += '\'';
                Quoted = false;
            }
            Text += '#' + IntegerText(static_cast<unsigned char>(C));
            continue;
        }
        if (!Quoted) {
            Text += '\'';
            Quoted = true;
        }
        Text += C;
        if (C == '\'') {
            Text += '\'';
        }
    }
    if (Quoted) {
        Text += '\'';
    }
    // Empty input produces no pieces, so '' is returned so that it reads back as an empty string
    // rather than as a missing value.
    return Text.empty() ? "''" : Text;
}

// For example 'x' gives 'x', a newline gives #10, and the byte 0xE9 gives #233.
std::string CharText(char Value) {
    const auto Code = static_cast<unsigned char>(Value);
    // A lone byte from 128 up is no UTF-8 text: it is written by its code too.
    return Code >= 128 ? '#' + IntegerText(Code) : StringText(std::string_view(&Value, 1));
}

// An integer is written from its stored number, not from Text, so "$FF" comes back as "255". Set
// members are joined with ", ".
std::string TFormValue::AsText() const {
    switch (Kind) {
    case TKind::Integer:
        return IntegerText(Integer);
    case TKind::String:
        return StringText(Text);
    case TKind::Identifier:
        return Text;
    case TKind::Set: {
        std::string Result = "[";
        for (std::size_t I = 0; I < Members.size(); ++I) {
            if (I > 0) {
                Result += ", ";
            }
            Result += Members[I];
        }
        return Result + "]";
    }
    }
    // The switch covers every kind, so this is reached only for a Kind value outside the
    // enumerators.
    return Text;
}

// A failure in parsing or in reading the colour gives nullopt, and the reason is dropped. Blanks
// around the text also fail.
std::optional<TColor> ColorFromText(std::string_view Text) {
    TFormValue Value;
    std::string Why;
    TColor Color = 0;
    if (!ParseFormValue(Text, Value, Why) || !ReadColor(Value, Color, Why)) {
        return std::nullopt;
    }
    return Color;
}

// A name from the table is used when one matches. Otherwise the value is written as '$' and eight
// uppercase hex digits, most significant first: 0x00123456 gives "$00123456", which ColorFromText
// reads back as the same value.
std::string ColorToText(TColor Color) {
    if (const std::string_view Name = NameOf(ColorNames, Color); !Name.empty()) {
        return std::string(Name);
    }
    constexpr char Digits[] = "0123456789ABCDEF";
    std::string Text = "$";
    for (int Shift = 28; Shift >= 0; Shift -= 4) {
        Text += Digits[(Color >> Shift) & 0xFu];
    }
    return Text;
}

} // namespace numvane

/*
 * Turns a line-based text into a tree of TFormObject, each holding its properties and nested
 * objects. Each line is blank, a '#' comment, an 'object Name: Class' header, 'end', or 'Name =
 * value'. TLineReader walks one line and skips blanks before each token. ParseFormDescription
 * splits the text into lines, keeps a stack of the objects still open, and stops at the first
 * error, recording its line and message in TFormError. Values are integers, quoted strings,
 * identifiers or bracketed sets, and TFormValue::AsText writes them back in that same syntax.
 */
#include "app/form_description.h"

#include <charconv>
#include <limits>

namespace numvane {

namespace {

// Identifiers are ASCII letters, digits and '_', never starting with a digit.
bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
// '\n' never reaches a line, and '\r' counts as a blank so that CRLF text parses.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A cursor over one line's characters.
class TLineReader {
public:
    explicit TLineReader(std::string_view Line) : FLine(Line) {}

    void SkipSpaces() {
        while (FPos < FLine.size() && IsSpace(FLine[FPos])) {
            ++FPos;
        }
    }
    // AtEnd, Peek and Take all skip blanks first, so tokens may be spaced freely.
    bool AtEnd() {
        SkipSpaces();
        return FPos >= FLine.size();
    }
    bool Peek(char c) {
        SkipSpaces();
        return FPos < FLine.size() && FLine[FPos] == c;
    }
    bool Take(char c) {
        if (!Peek(c)) {
            return false;
        }
        ++FPos;
        return true;
    }
    bool Identifier(std::string& Out) {
        SkipSpaces();
        if (FPos >= FLine.size() || !IsIdentStart(FLine[FPos])) {
            return false;
        }
        const std::size_t start = FPos;
        while (FPos < FLine.size() && IsIdentChar(FLine[FPos])) {
            ++FPos;
        }
        Out.assign(FLine.substr(start, FPos - start));
        return true;
    }
    // Identifiers joined by dots, no blanks between.
    bool DottedName(std::string& Out) {
        if (!Identifier(Out)) {
            return false;
        }
        // Only a dot right after a name continues it, so "Font.Style" gives "Font.Style" while
        // "Font .Style" stops at "Font". A dot not followed by an identifier start fails, leaving
        // Out partly built.
        while (FPos < FLine.size() && FLine[FPos] == '.') {
            ++FPos;
            if (FPos >= FLine.size() || !IsIdentStart(FLine[FPos])) {
                return false;
            }
            std::string part;
            // Cannot fail here, since the first character was checked above.
            Identifier(part);
            Out += '.';
            Out += part;
        }
        return true;
    }
    bool Value(TFormValue& Out, std::string& Why);

private:
    std::string_view FLine;
    std::size_t FPos = 0;
};

bool TLineReader::Value(TFormValue& Out, std::string& Why) {
    SkipSpaces();
    if (FPos >= FLine.size()) {
        Why = "a value is missing";
        return false;
    }
    const char c = FLine[FPos];
    if (c == '\'') {
        Out.Kind = TFormValue::TKind::String;
        Out.Text.clear();
        ++FPos;
        for (;;) {
            if (FPos >= FLine.size()) {
                Why = "a string is not closed";
                return false;
            }
            if (FLine[FPos] == '\'') {
                // A doubled quote stands for one quote: 'it''s' reads as it's.
                if (FPos + 1 < FLine.size() && FLine[FPos + 1] == '\'') {
                    Out.Text += '\'';
                    FPos += 2;
                    continue;
                }
                ++FPos;
                return true;
            }
            Out.Text += FLine[FPos++];
        }
    }
    // A number is an optional sign and at least one digit. A lone "-" or a number running into a
    // name character, such as "12px", is refused.
    if (c == '-' || c == '+' || (c >= '0' && c <= '9')) {
        const std::size_t start = FPos;
        if (c == '-' || c == '+') {
            ++FPos;
        }
        const std::size_t digits = FPos;
        while (FPos < FLine.size() && FLine[FPos] >= '0' && FLine[FPos] <= '9') {
            ++FPos;
        }
        if (FPos == digits || (FPos < FLine.size() && IsIdentChar(FLine[FPos]))) {
            Why = "a malformed number";
            return false;
        }
        // from_chars takes no '+'.
        const char* first = FLine.data() + (c == '+' ? digits : start);
        const char* last = FLine.data() + FPos;
        std::int32_t value = 0;
        // Digits outside std::int32_t, such as 2147483648, give an error from from_chars and are
        // refused.
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last) {
            Why = "a number out of range";
            return false;
        }
        Out.Kind = TFormValue::TKind::Integer;
        Out.Integer = value;
        Out.Text.assign(FLine.substr(start, FPos - start));
        return true;
    }
    if (c == '[') {
        ++FPos;
        Out.Kind = TFormValue::TKind::Set;
        Out.Members.clear();
        // "[]" gives an empty set; members must be identifiers, so "[fsBold, fsItalic]" gives two
        // members.
        if (Take(']')) {
            return true;
        }
        for (;;) {
            std::string member;
            if (!Identifier(member)) {
                Why = "a set member is expected";
                return false;
            }
            Out.Members.push_back(std::move(member));
            if (Take(']')) {
                return true;
            }
            if (!Take(',')) {
                Why = "',' or ']' is expected in a set";
                return false;
            }
        }
    }
    if (IsIdentStart(c)) {
        Out.Kind = TFormValue::TKind::Identifier;
        return Identifier(Out.Text);
    }
    Why = std::string("unexpected character '") + c + "'";
    return false;
}

} // namespace

// Integers are written from the value, not the spelling, so "+5" comes back as "5". Quotes inside
// strings are doubled again.
std::string TFormValue::AsText() const {
    switch (Kind) {
    case TKind::Integer: {
        // 16 characters fit any std::int32_t, the longest being the 11 of -2147483648.
        char buffer[16];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, Integer);
        return std::string(buffer, result.ptr);
    }
    case TKind::String: {
        std::string text = "'";
        for (const char c : Text) {
            text += c;
            if (c == '\'') {
                text += '\'';
            }
        }
        return text + "'";
    }
    case TKind::Identifier:
        return Text;
    case TKind::Set: {
        std::string text = "[";
        for (std::size_t i = 0; i < Members.size(); ++i) {
            if (i > 0) {
                text += ", ";
            }
            text += Members[i];
        }
        return text + "]";
    }
    }
    return Text;
}

std::string TFormError::Text() const {
    if (Line <= 0) {
        return Message;
    }
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Line);
    return "line " + std::string(buffer, result.ptr) + ": " + Message;
}

bool ParseFormDescription(std::string_view Text, TFormObject& Root, TFormError& Error) {
    // Root is cleared first; on failure it keeps whatever was read before the error.
    Root = TFormObject{};
    // The objects open at this point, innermost last.
    std::vector<TFormObject*> open;
    bool rootDone = false;
    int lineNumber = 0;
    std::size_t pos = 0;
    auto fail = [&](std::string Message) {
        Error.Line = lineNumber;
        Error.Message = std::move(Message);
        return false;
    };

    // The <= test reads a final line with no newline, and pos past the end stops the loop; an
    // empty text is read as one empty line.
    while (pos <= Text.size()) {
        const std::size_t newline = Text.find('\n', pos);
        const std::string_view line =
            Text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        pos = newline == std::string_view::npos ? Text.size() + 1 : newline + 1;
        ++lineNumber;

        TLineReader reader(line);
        // '#' starts a comment only as the first non-blank character of a line.
        if (reader.AtEnd() || reader.Peek('#')) {
            continue;
        }
        // Once the root is closed, only blank and comment lines may follow.
        if (rootDone) {
            return fail("text after the end of the description");
        }
        std::string word;
        if (!reader.DottedName(word)) {
            return fail("a property name, 'object' or 'end' is expected");
        }
        if (word == "object") {
            TFormObject object;
            object.Line = lineNumber;
            if (!reader.Identifier(object.Name) || !reader.Take(':') || !reader.Identifier(object.ClassName) ||
                !reader.AtEnd()) {
                return fail("'object Name: TClass' is expected");
            }
            if (open.empty()) {
                Root = std::move(object);
                open.push_back(&Root);
            } else {
                open.back()->Children.push_back(std::move(object));
                open.push_back(&open.back()->Children.back());
            }
            continue;
        }
        if (word == "end") {
            if (!reader.AtEnd()) {
                return fail("nothing may follow 'end'");
            }
            if (open.empty()) {
                return fail("'end' without an object");
            }
            open.pop_back();
            // Closing the outermost object ends the description.
            rootDone = open.empty();
            continue;
        }
        if (open.empty()) {
            return fail("a property outside an object");
        }
        // Properties must all precede the first nested object of their object.
        if (!open.back()->Children.empty()) {
            return fail("properties come before the nested objects");
        }
        TFormAssignment assignment;
        assignment.Name = std::move(word);
        assignment.Line = lineNumber;
        if (!reader.Take('=')) {
            return fail("'=' is expected after " + assignment.Name);
        }
        std::string why;
        if (!reader.Value(assignment.Value, why)) {
            return fail(why + " in the value of " + assignment.Name);
        }
        if (!reader.AtEnd()) {
            return fail("unexpected text after the value of " + assignment.Name);
        }
        open.back()->Properties.push_back(std::move(assignment));
    }
    if (!rootDone) {
        if (open.empty()) {
            lineNumber = 0;
            return fail("the description holds no object");
        }
        lineNumber = open.back()->Line;
        return fail("'end' is missing for the object " + open.back()->Name + " opened here");
    }
    return true;
}

} // namespace numvane

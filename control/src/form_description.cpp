// SPDX-License-Identifier: MIT
#include "control/form_description.h"

#include "form_reader.h"

#include <utility>

namespace numvane {

std::string TFormError::Text() const {
    // A line of zero or less means no line is known, as when the description holds no object.
    if (Line <= 0) {
        return Message;
    }
    return "line " + IntegerText(Line) + ": " + Message;
}

bool ParseFormDescription(std::string_view Text, TFormObject& Root, TFormError& Error) {
    // Root is reset first; after a failure it holds what was read up to the faulty line.
    Root = TFormObject{};
    // The objects open at this point, innermost last.
    std::vector<TFormObject*> Open;
    bool RootDone = false;
    int LineNumber = 0;
    std::size_t Pos = 0;
    auto Fail = [&](std::string Message) {
        Error.Line = LineNumber;
        Error.Message = std::move(Message);
        return false;
    };

    // Using <= reads a last line that has no newline. For "a\nb" the lines are "a" and "b", and
    // Pos then becomes size+1, which ends the loop.
    while (Pos <= Text.size()) {
        const std::size_t NewLine = Text.find('\n', Pos);
        const std::string_view Line =
            Text.substr(Pos, NewLine == std::string_view::npos ? std::string_view::npos : NewLine - Pos);
        Pos = NewLine == std::string_view::npos ? Text.size() + 1 : NewLine + 1;
        ++LineNumber;

        TFormReader Reader(Line);
        // Blank and '#' lines are skipped even after the root's end, so a trailing comment is
        // allowed.
        if (Reader.AtEnd() || Reader.Peek('#')) {
            continue;
        }
        if (RootDone) {
            return Fail("text after the end of the description");
        }
        std::string Word;
        if (!Reader.DottedName(Word)) {
            return Fail("a property name, 'object' or 'end' is expected");
        }
        if (SameName(Word, "object")) {
            TFormObject Object;
            Object.Line = LineNumber;
            if (!Reader.Identifier(Object.Name) || !Reader.Take(':') || !Reader.Identifier(Object.ClassName) ||
                !Reader.AtEnd()) {
                return Fail("'object Name: TClass' is expected");
            }
            // The first object becomes the root; any later object nests inside the innermost open
            // one.
            if (Open.empty()) {
                Root = std::move(Object);
                Open.push_back(&Root);
            } else {
                Open.back()->Children.push_back(std::move(Object));
                Open.push_back(&Open.back()->Children.back());
            }
            continue;
        }
        if (SameName(Word, "end")) {
            if (!Reader.AtEnd()) {
                return Fail("nothing may follow 'end'");
            }
            if (Open.empty()) {
                return Fail("'end' without an object");
            }
            Open.pop_back();
            // Only the outermost 'end' completes the description.
            RootDone = Open.empty();
            continue;
        }
        if (Open.empty()) {
            return Fail("a property outside an object");
        }
        // Once an object has a child, a further property for it is refused.
        if (!Open.back()->Children.empty()) {
            return Fail("properties come before the nested objects");
        }
        TFormAssignment Assignment;
        Assignment.Name = std::move(Word);
        Assignment.Line = LineNumber;
        if (!Reader.Take('=')) {
            return Fail("'=' is expected after " + Assignment.Name);
        }
        std::string Why;
        if (!Reader.Value(Assignment.Value, Why)) {
            return Fail(Why + " in the value of " + Assignment.Name);
        }
        if (!Reader.AtEnd()) {
            return Fail("unexpected text after the value of " + Assignment.Name);
        }
        Open.back()->Properties.push_back(std::move(Assignment));
    }
    if (!RootDone) {
        if (Open.empty()) {
            LineNumber = 0;
            return Fail("the description holds no object");
        }
        // The line reported is where the innermost unclosed object began, not the last line of the
        // text.
        LineNumber = Open.back()->Line;
        return Fail("'end' is missing for the object " + Open.back()->Name + " opened here");
    }
    return true;
}

} // namespace numvane

// SPDX-License-Identifier: MIT
#pragma once

// Properties by name as tables: one row per property (name, writer, reader) in published order, walked by
// every operation, so that the list of names, the writers and the readers cannot drift apart. Free of Qt.

#include "control/form_value.h"
#include "platform/font.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

namespace numvane {

// What offering a property by name came to. Unknown and Refused change nothing.
enum class TPropertyResult { Done, Unknown, Refused };

template <typename TObject> struct TPropertyRow {
    std::string_view Name;
    // Sets the property; false with Why for a value it refuses. nullptr for a property set member by member.
    bool (*Set)(TObject& Object, const TFormValue& Value, std::string& Why) = nullptr;
    // The value as a description writes it; nullptr for a property not read by name (an event).
    std::string (*Get)(const TObject& Object) = nullptr;
    // A property set member by member ("Font.Height"): the member's own row, reached through the part.
    TPropertyResult (*SetMember)(TObject& Object, std::string_view Member, const TFormValue& Value,
                                 std::string& Why) = nullptr;
    TPropertyResult (*GetMember)(const TObject& Object, std::string_view Member, std::string& Value,
                                 std::string& Why) = nullptr;
};

template <typename TObject> using TPropertyTable = std::span<const TPropertyRow<TObject>>;

// The row named Name under the case rule; nullptr when there is none.
template <typename TObject>
const TPropertyRow<TObject>* FindProperty(TPropertyTable<TObject> Rows, std::string_view Name) {
    for (const TPropertyRow<TObject>& Row : Rows) {
        if (SameName(Row.Name, Name)) {
            return &Row;
        }
    }
    return nullptr;
}

// Sets property Name of Object; "Part.Member" goes to the member of the part. Unknown leaves Why alone (the
// caller names the property as it was asked for).
template <typename TObject>
TPropertyResult SetPropertyFrom(TPropertyTable<TObject> Rows, TObject& Object, std::string_view Name,
                                const TFormValue& Value, std::string& Why) {
    const std::size_t Dot = Name.find('.');
    const TPropertyRow<TObject>* Row = FindProperty(Rows, Name.substr(0, Dot));
    if (Row == nullptr) {
        return TPropertyResult::Unknown;
    }
    if (Dot != std::string_view::npos) {
        return Row->SetMember != nullptr ? Row->SetMember(Object, Name.substr(Dot + 1), Value, Why)
                                         : TPropertyResult::Unknown;
    }
    if (Row->Set == nullptr) {
        Why = std::string(Row->Name) + " is set member by member (" + std::string(Row->Name) + ".Name, ...)";
        return TPropertyResult::Refused;
    }
    return Row->Set(Object, Value, Why) ? TPropertyResult::Done : TPropertyResult::Refused;
}

// Reads property Name of Object into Value, as a description writes it; dotted names as for SetPropertyFrom.
template <typename TObject>
TPropertyResult GetPropertyFrom(TPropertyTable<TObject> Rows, const TObject& Object, std::string_view Name,
                                std::string& Value, std::string& Why) {
    const std::size_t Dot = Name.find('.');
    const TPropertyRow<TObject>* Row = FindProperty(Rows, Name.substr(0, Dot));
    if (Row == nullptr) {
        return TPropertyResult::Unknown;
    }
    if (Dot != std::string_view::npos) {
        return Row->GetMember != nullptr ? Row->GetMember(Object, Name.substr(Dot + 1), Value, Why)
                                         : TPropertyResult::Unknown;
    }
    if (Row->Get == nullptr) {
        Why =
            std::string(Row->Name) + (Row->GetMember != nullptr ? " is read member by member" : " is not read by name");
        return TPropertyResult::Refused;
    }
    Value = Row->Get(Object);
    return TPropertyResult::Done;
}

// The name column of a property table in table order; a view, nothing is copied.
template <typename TObject> class TNameColumn {
public:
    class TIterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;
        using pointer = void;
        TIterator() = default;
        explicit TIterator(const TPropertyRow<TObject>* Row) : FRow(Row) {}
        std::string_view operator*() const { return FRow->Name; }
        TIterator& operator++() {
            ++FRow;
            return *this;
        }
        TIterator operator++(int) {
            TIterator Before = *this;
            ++FRow;
            return Before;
        }
        friend bool operator==(TIterator A, TIterator B) = default;

    private:
        const TPropertyRow<TObject>* FRow = nullptr;
    };

    constexpr explicit TNameColumn(TPropertyTable<TObject> Rows) : FRows(Rows) {}
    constexpr std::size_t size() const { return FRows.size(); }
    constexpr std::string_view operator[](std::size_t Index) const { return FRows[Index].Name; }
    TIterator begin() const { return TIterator(FRows.data()); }
    TIterator end() const { return TIterator(FRows.data() + FRows.size()); }

private:
    TPropertyTable<TObject> FRows;
};

// --- Rows for the common kinds, from a getter and a setter of the object (member functions, possibly of a base)
template <typename TObject, auto Get, auto Set> constexpr TPropertyRow<TObject> IntegerRow(std::string_view Name) {
    return {Name,
            [](TObject& Object, const TFormValue& Value, std::string& Why) {
                std::int32_t Number = 0;
                if (!ReadInteger(Value, Number, Why)) {
                    return false;
                }
                (Object.*Set)(Number);
                return true;
            },
            [](const TObject& Object) { return IntegerText((Object.*Get)()); }};
}

template <typename TObject, auto Get, auto Set> constexpr TPropertyRow<TObject> BooleanRow(std::string_view Name) {
    return {Name,
            [](TObject& Object, const TFormValue& Value, std::string& Why) {
                bool Flag = false;
                if (!ReadBoolean(Value, Flag, Why)) {
                    return false;
                }
                (Object.*Set)(Flag);
                return true;
            },
            [](const TObject& Object) { return BooleanText((Object.*Get)()); }};
}

template <typename TObject, auto Get, auto Set> constexpr TPropertyRow<TObject> ColorRow(std::string_view Name) {
    return {Name,
            [](TObject& Object, const TFormValue& Value, std::string& Why) {
                TColor Color = 0;
                if (!ReadColor(Value, Color, Why)) {
                    return false;
                }
                (Object.*Set)(Color);
                return true;
            },
            [](const TObject& Object) { return ColorToText((Object.*Get)()); }};
}

// The members of every font property (Font.Name, TapeFont.Height, ...), for the form and the calculator alike.
extern const TPropertyTable<TFont> FontProperties;

} // namespace numvane

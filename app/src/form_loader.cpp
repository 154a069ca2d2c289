// SPDX-License-Identifier: MIT
// Builds the main form from its description: each object is created when its header is read and its
// properties are set by name in the order written; references to other objects (ActiveControl, PopupMenu)
// are resolved once every object exists, and only then does the calculator leave its loading state.
//
// Each class the description may hold is one row of Classes (its name, where it may be placed, how it is made,
// its property rows); the values go to the calculator as parsed, through its own property table.
#include "app/caption_strip.h"
#include "app/form_host.h"
#include "app/pictures.h"
#include "control/calculator.h"
#include "control/form_description.h"
#include "control/property_table.h"

#include <QCoreApplication>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace numvane {

namespace {

// The names of the app's own enumerations; the shared ones (colours, font styles, border styles) are in
// form_value.h.
constexpr TNamed<TAlign> AlignNameRows[] = {
    {"alNone", TAlign::alNone}, {"alTop", TAlign::alTop},     {"alBottom", TAlign::alBottom},
    {"alLeft", TAlign::alLeft}, {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient},
};
constexpr TNamed<TFormStyle> FormStyleNameRows[] = {
    {"fsNormal", TFormStyle::fsNormal},
    {"fsStayOnTop", TFormStyle::fsStayOnTop},
};
constexpr TNamed<TFormPosition> PositionNameRows[] = {
    {"poDesigned", TFormPosition::poDesigned},
    {"poDefault", TFormPosition::poDefault},
    {"poScreenCenter", TFormPosition::poScreenCenter},
    {"poDesktopCenter", TFormPosition::poDesktopCenter},
};
constexpr TNameTable<TAlign> AlignNames = AlignNameRows;
constexpr TNameTable<TFormStyle> FormStyleNames = FormStyleNameRows;
constexpr TNameTable<TFormPosition> PositionNames = PositionNameRows;

class TLoader;

// What a row sets: the object being loaded, with the loader and the assignment (references keep its line).
struct TLoadTarget {
    TLoader& Loader;
    QObject& Object;
    const TFormAssignment& Assignment;
};
using TLoaderRow = TPropertyRow<TLoadTarget>;

// A reference to another object, resolved once all objects exist.
struct TFixup {
    int Line = 0;
    std::string PropertyName;
    std::string Target;
    std::function<bool(QObject& Target, std::string& Why)> Apply;
};

struct TClassRow;

class TLoader {
public:
    explicit TLoader(TFormHost& Form) : FForm(Form) {}

    bool Load(const TFormObject& Root, std::string_view ClassName, TFormError& Error);

    TFormHost& Form() { return FForm; }
    // The calculator stays in its loading state until every object is loaded (also when loading fails).
    void BeginLoading(TCalculator& Calculator) {
        Calculator.BeginLoading();
        FLoading.push_back(&Calculator);
    }
    // Value names an object; Apply sets the reference once all objects exist.
    bool Refer(const TLoadTarget& Target, const TFormValue& Value, std::function<bool(QObject&, std::string&)> Apply,
               std::string& Why) {
        if (Value.Kind != TFormValue::TKind::Identifier) {
            Why = "an object name is expected";
            return false;
        }
        FFixups.push_back({Target.Assignment.Line, Target.Assignment.Name, Value.Text, std::move(Apply)});
        return true;
    }

    // A value of each type the app's objects take, stored only on success.
    bool Read(const TFormValue& Value, std::int32_t& Result, std::string& Why) {
        return ReadInteger(Value, Result, Why);
    }
    bool Read(const TFormValue& Value, bool& Result, std::string& Why) { return ReadBoolean(Value, Result, Why); }
    bool Read(const TFormValue& Value, TColor& Result, std::string& Why) { return ReadColor(Value, Result, Why); }
    bool Read(const TFormValue& Value, TFormBorderStyle& Result, std::string& Why) {
        return ReadName(Value, BorderStyleNames, Result, Why);
    }
    bool Read(const TFormValue& Value, TFormStyle& Result, std::string& Why) {
        return ReadName(Value, FormStyleNames, Result, Why);
    }
    bool Read(const TFormValue& Value, TFormPosition& Result, std::string& Why) {
        return ReadName(Value, PositionNames, Result, Why);
    }
    bool Read(const TFormValue& Value, QString& Result, std::string& Why) {
        std::string Text;
        if (!ReadString(Value, Text, Why)) {
            return false;
        }
        // Captions and hints are catalogue entries in the context of the form's class (the build lists them
        // for lupdate); without a translator this is the text itself.
        Result = QCoreApplication::translate(FForm.metaObject()->className(), Text.c_str());
        return true;
    }
    bool Read(const TFormValue& Value, TPicture& Result, std::string& Why) {
        if (Value.Kind == TFormValue::TKind::Identifier && PictureByName(Value.Text, Result)) {
            return true;
        }
        Why = "unknown picture";
        return false;
    }
    bool Read(const TFormValue& Value, QIcon& Result, std::string& Why) {
        TPicture Picture;
        if (!Read(Value, Picture, Why)) {
            return false;
        }
        Result = QIcon(Picture.Pixmap(1, TLook::Classic));
        return true;
    }
    bool Read(const TFormValue& Value, TNotifyEvent& Result, std::string& Why) {
        if (Value.Kind == TFormValue::TKind::Identifier) {
            if (TNotifyEvent Handler = FForm.HandlerByName(Value.Text)) {
                Result = std::move(Handler);
                return true;
            }
        }
        Why = "no such handler on the form";
        return false;
    }

private:
    bool Fail(int Line, std::string Message, TFormError& Error) {
        Error.Line = Line;
        Error.Message = std::move(Message);
        return false;
    }
    // Sets each property of Node on Object from the rows of its class, refusing at the first that fails.
    bool SetProperties(const TFormObject& Node, const TClassRow& Class, QObject& Object, TFormError& Error);
    // Creates Node inside Container (described by ContainerNode and ContainerClass), then its own nested objects.
    bool CreateChild(const TFormObject& Node, const TFormObject& ContainerNode, const TClassRow& ContainerClass,
                     QObject& Container, TFormError& Error);

    TFormHost& FForm;
    std::vector<TFixup> FFixups;
    std::vector<TCalculator*> FLoading;
};

// The class and the value type a member pointer names: a field, or a setter taking one value.
template <typename T> struct TMemberOf;
template <typename TClass, typename TValue> struct TMemberOf<TValue TClass::*> {
    using Class = TClass;
    using Value = TValue;
};
template <typename TClass, typename TArgument> struct TMemberOf<void (TClass::*)(TArgument)> {
    using Class = TClass;
    using Value = std::remove_cvref_t<TArgument>;
};

// A property kept in a field or handed to a setter, read as the field's or the setter's type.
template <auto Member> constexpr TLoaderRow Store(std::string_view Name) {
    return {Name, [](TLoadTarget& Target, const TFormValue& Value, std::string& Why) {
                using TInfo = TMemberOf<decltype(Member)>;
                typename TInfo::Value Read{};
                if (!Target.Loader.Read(Value, Read, Why)) {
                    return false;
                }
                auto& Object = static_cast<typename TInfo::Class&>(Target.Object);
                if constexpr (std::is_member_function_pointer_v<decltype(Member)>) {
                    (Object.*Member)(std::move(Read));
                } else {
                    Object.*Member = std::move(Read);
                }
                return true;
            }};
}

// A width, height or border that cannot be negative.
bool ReadSize(const TFormValue& Value, std::int32_t& Result, std::string& Why, const char* Refusal) {
    std::int32_t Size = 0;
    if (!ReadInteger(Value, Size, Why)) {
        return false;
    }
    if (Size < 0) {
        Why = Refusal;
        return false;
    }
    Result = Size;
    return true;
}

// --- The form

// A width or border that cannot be negative, handed to its setter.
template <void (TFormHost::*Set)(std::int32_t)> constexpr TLoaderRow FormSize(std::string_view Name) {
    return {Name, [](TLoadTarget& Target, const TFormValue& Value, std::string& Why) {
                std::int32_t Size = 0;
                if (!ReadSize(Value, Size, Why,
                              Set == &TFormHost::SetBorderWidth ? "a width cannot be negative"
                                                                : "a size cannot be negative")) {
                    return false;
                }
                (Target.Loader.Form().*Set)(Size);
                return true;
            }};
}

constexpr TLoaderRow FormRows[] = {
    Store<&TFormHost::SetLeft>("Left"),
    Store<&TFormHost::SetTop>("Top"),
    Store<&TFormHost::SetBorderStyle>("BorderStyle"),
    FormSize<&TFormHost::SetBorderWidth>("BorderWidth"),
    Store<&TFormHost::SetCaption>("Caption"),
    FormSize<&TFormHost::SetClientWidth>("ClientWidth"),
    FormSize<&TFormHost::SetClientHeight>("ClientHeight"),
    Store<&TFormHost::SetColor>("Color"),
    {.Name = "Font",
     .SetMember =
         [](TLoadTarget& Target, std::string_view Member, const TFormValue& Value, std::string& Why) {
             return SetPropertyFrom(FontProperties, Target.Loader.Form().Font(), Member, Value, Why);
         }},
    Store<&TFormHost::SetFormStyle>("FormStyle"),
    Store<&TFormHost::SetPosition>("Position"),
    Store<&TFormHost::SetIcon>("Icon"),
    Store<&TFormHost::SetPixelsPerInch>("PixelsPerInch"),
    Store<&TFormHost::SetTextHeight>("TextHeight"),
    {"ActiveControl",
     [](TLoadTarget& Target, const TFormValue& Value, std::string& Why) {
         TFormHost* Form = &Target.Loader.Form();
         return Target.Loader.Refer(
             Target, Value,
             [Form](QObject& Object, std::string& Problem) {
                 auto* Control = qobject_cast<QWidget*>(&Object);
                 if (Control == nullptr || Control->window() != Form) {
                     Problem = "not a control on the form";
                     return false;
                 }
                 Form->SetActiveControl(Control);
                 return true;
             },
             Why);
     }},
};

// --- What every control on the form takes

// Left, Top, Width or Height: one edge of the geometry, the others kept.
template <int Edge> constexpr TLoaderRow Bounds(std::string_view Name) {
    return {Name, [](TLoadTarget& Target, const TFormValue& Value, std::string& Why) {
                std::int32_t Number = 0;
                if (Edge < 2 ? !ReadInteger(Value, Number, Why)
                             : !ReadSize(Value, Number, Why, "a size cannot be negative")) {
                    return false;
                }
                auto& Control = static_cast<QWidget&>(Target.Object);
                QRect Geometry = Control.geometry();
                if constexpr (Edge == 0) {
                    Geometry.moveLeft(Number);
                } else if constexpr (Edge == 1) {
                    Geometry.moveTop(Number);
                } else if constexpr (Edge == 2) {
                    Geometry.setWidth(Number);
                } else {
                    Geometry.setHeight(Number);
                }
                Control.setGeometry(Geometry);
                return true;
            }};
}

bool SetAlign(TLoadTarget& Target, const TFormValue& Value, std::string& Why) {
    TAlign Align = TAlign::alNone;
    if (!ReadName(Value, AlignNames, Align, Why)) {
        return false;
    }
    Target.Loader.Form().SetAlign(&static_cast<QWidget&>(Target.Object), Align);
    return true;
}

bool SetTabOrder(TLoadTarget& Target, const TFormValue& Value, std::string& Why) {
    std::int32_t Order = 0;
    if (!ReadInteger(Value, Order, Why)) {
        return false;
    }
    Target.Loader.Form().SetTabOrderOf(&static_cast<QWidget&>(Target.Object), Order);
    return true;
}

constexpr TLoaderRow ControlRows[] = {
    Bounds<0>("Left"),
    Bounds<1>("Top"),
    Bounds<2>("Width"),
    Bounds<3>("Height"),
    {"Align", SetAlign},
    {"Visible",
     [](TLoadTarget& Target, const TFormValue& Value, std::string& Why) {
         bool Visible = true;
         if (!ReadBoolean(Value, Visible, Why)) {
             return false;
         }
         // Only a hidden control needs saying so: the others appear with the form.
         if (!Visible) {
             static_cast<QWidget&>(Target.Object).setVisible(false);
         }
         return true;
     }},
    {"TabOrder", SetTabOrder},
    Store<&QWidget::setToolTip>("Hint"),
};

TPropertyResult ControlProperty(TLoadTarget& Target, std::string_view Name, const TFormValue& Value, std::string& Why) {
    return SetPropertyFrom<TLoadTarget>(ControlRows, Target, Name, Value, Why);
}

// --- Each class

constexpr TLoaderRow CaptionStripRows[] = {
    Store<&TCaptionStrip::SetColor>("Color"),
    Store<&TCaptionStrip::SetFormDrag>("FormDrag"),
    Store<&TCaptionStrip::SetGlyph>("Glyph"),
};

constexpr TLoaderRow ImageRows[] = {
    Store<&TImage::SetPicture>("Picture"),
    Store<&TImage::OnClick>("OnClick"),
};

constexpr TLoaderRow MemoRows[] = {
    Store<&TMemo::SetText>("Text"),
};

constexpr TLoaderRow MenuItemRows[] = {
    Store<&TMenuItem::SetCaption>("Caption"),
    Store<&TMenuItem::SetChecked>("Checked"),
    Store<&TMenuItem::SetAutoCheck>("AutoCheck"),
    Store<&QAction::setEnabled>("Enabled"),
    Store<&TMenuItem::SetGroupIndex>("GroupIndex"),
    Store<&TMenuItem::SetRadioItem>("RadioItem"),
    Store<&TMenuItem::Tag>("Tag"),
    Store<&TMenuItem::SetShortCut>("ShortCut"),
    Store<&TMenuItem::OnClick>("OnClick"),
};

constexpr TLoaderRow RunOnceRows[] = {
    Store<&TRunOnce::RestorePrevInst>("RestorePrevInst"),
    Store<&TRunOnce::Terminate>("Terminate"),
    Store<&TRunOnce::ShowMessage>("ShowMessage"),
    Store<&TRunOnce::MessageText>("MessageText"),
    Store<&TRunOnce::OnExists>("OnExists"),
};

// What only the form can settle for the calculator: where it goes, its place in the tab order and the menu it
// opens. The calculator still hears of each, so that it reads them back as written.
void TellCalculator(TLoadTarget& Target, const TFormValue& Value) {
    std::string Ignored;
    static_cast<void>(static_cast<TCalculator&>(Target.Object).SetProperty(Target.Assignment.Name, Value, Ignored));
}

constexpr TLoaderRow CalculatorRows[] = {
    {"Align",
     [](TLoadTarget& Target, const TFormValue& Value, std::string& Why) {
         TellCalculator(Target, Value);
         return SetAlign(Target, Value, Why);
     }},
    {"PopupMenu",
     [](TLoadTarget& Target, const TFormValue& Value, std::string& Why) {
         TellCalculator(Target, Value);
         auto* Calculator = &static_cast<TCalculator&>(Target.Object);
         return Target.Loader.Refer(
             Target, Value,
             [Calculator](QObject& Object, std::string& Problem) {
                 auto* Menu = qobject_cast<TPopupMenu*>(&Object);
                 if (Menu == nullptr) {
                     Problem = "not a pop-up menu";
                     return false;
                 }
                 Calculator->SetPopupMenu(Menu);
                 return true;
             },
             Why);
     }},
    {"TabOrder",
     [](TLoadTarget& Target, const TFormValue& Value, std::string& Why) {
         TellCalculator(Target, Value);
         return SetTabOrder(Target, Value, Why);
     }},
};

// Everything else goes to the calculator's own table, the value as parsed.
TPropertyResult CalculatorProperty(TLoadTarget& Target, std::string_view Name, const TFormValue& Value,
                                   std::string& Why) {
    return static_cast<TCalculator&>(Target.Object).SetProperty(Name, Value, Why);
}

// Where an object may be placed, and where the objects nested in it go.
enum class TPlace { Nowhere, OnForm, InPopupMenu };

struct TClassRow {
    std::string_view ClassName;
    TPlace Place;
    // The place it gives its nested objects; Nowhere when it holds none.
    TPlace Holds;
    QObject* (*Create)(TLoader& Loader, QObject& Container);
    TPropertyTable<TLoadTarget> Properties;
    // Offered a property its own rows do not name; nullptr when there is nothing else.
    TPropertyResult (*Otherwise)(TLoadTarget& Target, std::string_view Name, const TFormValue& Value,
                                 std::string& Why) = nullptr;
};

// The root of every description; its class name is the host's.
constexpr TClassRow FormClass = {"", TPlace::Nowhere, TPlace::OnForm, nullptr, FormRows};

constexpr TClassRow Classes[] = {
    {"TCaptionStrip", TPlace::OnForm, TPlace::Nowhere,
     [](TLoader& Loader, QObject&) -> QObject* { return new TCaptionStrip(Loader.Form().Client()); }, CaptionStripRows,
     ControlProperty},
    {"TImage", TPlace::OnForm, TPlace::Nowhere,
     [](TLoader& Loader, QObject&) -> QObject* { return new TImage(Loader.Form().Client()); }, ImageRows,
     ControlProperty},
    {"TCalculator", TPlace::OnForm, TPlace::Nowhere,
     [](TLoader& Loader, QObject&) -> QObject* {
         auto* Calculator = new TCalculator(Loader.Form().Client());
         Loader.BeginLoading(*Calculator);
         return Calculator;
     },
     CalculatorRows, CalculatorProperty},
    {"TMemo", TPlace::OnForm, TPlace::Nowhere,
     [](TLoader& Loader, QObject&) -> QObject* { return new TMemo(Loader.Form().Client()); }, MemoRows,
     ControlProperty},
    {"TPopupMenu",
     TPlace::OnForm,
     TPlace::InPopupMenu,
     [](TLoader& Loader, QObject&) -> QObject* { return new TPopupMenu(&Loader.Form()); },
     {}},
    {"TMenuItem", TPlace::InPopupMenu, TPlace::InPopupMenu,
     [](TLoader&, QObject& Container) -> QObject* {
         // In the pop-up menu itself, or in the submenu of the item it is nested in.
         auto* Menu = qobject_cast<QMenu*>(&Container);
         if (Menu == nullptr) {
             Menu = static_cast<TMenuItem&>(Container).SubMenu();
         }
         auto* Item = new TMenuItem(Menu);
         Menu->addAction(Item);
         return Item;
     },
     MenuItemRows},
    {"TRunOnce", TPlace::OnForm, TPlace::Nowhere,
     [](TLoader& Loader, QObject&) -> QObject* {
         TFormHost* Form = &Loader.Form();
         auto* Guard = new TRunOnce(Form);
         Guard->OnComeForward = [Form, Guard](QObject*) { Form->BringForward(Guard->ForwardedTokens()); };
         return Guard;
     },
     RunOnceRows},
};

bool TLoader::SetProperties(const TFormObject& Node, const TClassRow& Class, QObject& Object, TFormError& Error) {
    for (const TFormAssignment& Assignment : Node.Properties) {
        TLoadTarget Target{*this, Object, Assignment};
        std::string Why;
        TPropertyResult Result = SetPropertyFrom(Class.Properties, Target, Assignment.Name, Assignment.Value, Why);
        if (Result == TPropertyResult::Unknown && Class.Otherwise != nullptr) {
            Result = Class.Otherwise(Target, Assignment.Name, Assignment.Value, Why);
        }
        switch (Result) {
        case TPropertyResult::Done:
            break;
        case TPropertyResult::Unknown:
            return Fail(Assignment.Line, "unknown property '" + Assignment.Name + "' of " + Node.ClassName, Error);
        case TPropertyResult::Refused:
            return Fail(Assignment.Line,
                        "bad value " + Assignment.Value.AsText() + " for " + Node.Name + "." + Assignment.Name + ": " +
                            Why,
                        Error);
        }
    }
    return true;
}

bool TLoader::CreateChild(const TFormObject& Node, const TFormObject& ContainerNode, const TClassRow& ContainerClass,
                          QObject& Container, TFormError& Error) {
    if (FForm.FindObject(Node.Name) != nullptr || SameName(Node.Name, FForm.objectName().toStdString())) {
        return Fail(Node.Line, "the name " + Node.Name + " is used twice", Error);
    }
    const TClassRow* Class = nullptr;
    for (const TClassRow& Row : Classes) {
        if (SameName(Row.ClassName, Node.ClassName)) {
            Class = &Row;
            break;
        }
    }
    if (Class == nullptr) {
        return Fail(Node.Line, "unknown object class '" + Node.ClassName + "'", Error);
    }
    if (Class->Place != ContainerClass.Holds) {
        return Fail(Node.Line, "a " + Node.ClassName + " cannot be placed in a " + ContainerNode.ClassName, Error);
    }
    QObject* Object = Class->Create(*this, Container);
    FForm.RegisterObject(Node.Name, Object);
    if (!SetProperties(Node, *Class, *Object, Error)) {
        return false;
    }
    if (Class->Holds == TPlace::Nowhere && !Node.Children.empty()) {
        return Fail(Node.Children.front().Line, "a " + Node.ClassName + " holds no objects", Error);
    }
    for (const TFormObject& Child : Node.Children) {
        if (!CreateChild(Child, Node, *Class, *Object, Error)) {
            return false;
        }
    }
    return true;
}

bool TLoader::Load(const TFormObject& Root, std::string_view ClassName, TFormError& Error) {
    if (!SameName(Root.ClassName, ClassName)) {
        return Fail(Root.Line,
                    "the main form must be of class " + std::string(ClassName) + ", not '" + Root.ClassName + "'",
                    Error);
    }
    FForm.setObjectName(QString::fromStdString(Root.Name));
    bool Ok = SetProperties(Root, FormClass, FForm, Error);
    for (std::size_t I = 0; Ok && I < Root.Children.size(); ++I) {
        Ok = CreateChild(Root.Children[I], Root, FormClass, FForm, Error);
    }
    for (std::size_t I = 0; Ok && I < FFixups.size(); ++I) {
        const TFixup& Fixup = FFixups[I];
        QObject* Target = FForm.FindObject(Fixup.Target);
        std::string Why = "no object of that name";
        if (Target == nullptr || !Fixup.Apply(*Target, Why)) {
            Ok = Fail(Fixup.Line, "bad value " + Fixup.Target + " for " + Fixup.PropertyName + ": " + Why, Error);
        }
    }
    // Loading ends for every calculator that began it, also when the description was refused.
    for (TCalculator* Calculator : FLoading) {
        Calculator->EndLoading();
    }
    if (Ok) {
        FForm.ApplyLayout();
        FForm.Loaded();
    }
    return Ok;
}

} // namespace

bool LoadForm(std::string_view Description, std::string_view ClassName, TFormHost& Form, std::string& Error) {
    TFormObject Root;
    TFormError FormError;
    TLoader Loader(Form);
    if (!ParseFormDescription(Description, Root, FormError) || !Loader.Load(Root, ClassName, FormError)) {
        Error = FormError.Text();
        return false;
    }
    return true;
}

} // namespace numvane

// Builds the main form from its description: each object is created when its header is read and its
// properties are set by name in the order written; references to other objects (ActiveControl, PopupMenu)
// are resolved once every object exists, and only then does the calculator leave its loading state.
#include "app/caption_strip.h"
#include "app/form_description.h"
#include "app/main_form.h"
#include "app/pictures.h"
#include "control/calculator.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {

extern const std::string_view EmbeddedMainFormDescription;

std::string MainFormDescription() {
    return std::string(EmbeddedMainFormDescription);
}

namespace {

template <typename T> struct TNamed {
    std::string_view Name;
    T Value;
};

template <typename T, std::size_t N> bool Lookup(const TNamed<T> (&Table)[N], std::string_view Name, T& Value) {
    for (const TNamed<T>& entry : Table) {
        if (entry.Name == Name) {
            Value = entry.Value;
            return true;
        }
    }
    return false;
}

constexpr TNamed<TColor> ColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", RGBColor(0x00, 0x80, 0x00)},
    {"clOlive", RGBColor(0x80, 0x80, 0x00)},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", RGBColor(0xC0, 0xC0, 0xC0)},
    {"clRed", clRed},
    {"clLime", RGBColor(0x00, 0xFF, 0x00)},
    {"clYellow", RGBColor(0xFF, 0xFF, 0x00)},
    {"clBlue", clBlue},
    {"clFuchsia", RGBColor(0xFF, 0x00, 0xFF)},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clGrayText", clGrayText},
};

constexpr TNamed<TAlign> AlignNames[] = {
    {"alNone", TAlign::alNone}, {"alTop", TAlign::alTop},     {"alBottom", TAlign::alBottom},
    {"alLeft", TAlign::alLeft}, {"alRight", TAlign::alRight}, {"alClient", TAlign::alClient},
};

constexpr TNamed<TFormBorderStyle> BorderStyleNames[] = {
    {"bsNone", TFormBorderStyle::bsNone},
    {"bsSingle", TFormBorderStyle::bsSingle},
    {"bsSizeable", TFormBorderStyle::bsSizeable},
    {"bsDialog", TFormBorderStyle::bsDialog},
};

constexpr TNamed<TFormStyle> FormStyleNames[] = {
    {"fsNormal", TFormStyle::fsNormal},
    {"fsStayOnTop", TFormStyle::fsStayOnTop},
};

constexpr TNamed<TFormPosition> PositionNames[] = {
    {"poDesigned", TFormPosition::poDesigned},
    {"poDefault", TFormPosition::poDefault},
    {"poScreenCenter", TFormPosition::poScreenCenter},
    {"poDesktopCenter", TFormPosition::poDesktopCenter},
};

constexpr TNamed<TFontStyle> FontStyleNames[] = {
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
};

// Character sets a description may name; fonts here are Unicode, so the value is only checked.
constexpr TNamed<int> CharsetNames[] = {
    {"DEFAULT_CHARSET", 1},
    {"ANSI_CHARSET", 0},
    {"SYMBOL_CHARSET", 2},
};

using TValue = TFormValue;
using TKind = TFormValue::TKind;

bool IntegerOf(const TFormAssignment& A, std::int32_t& Value, std::string& Why) {
    if (A.Value.Kind != TKind::Integer) {
        Why = "an integer is expected";
        return false;
    }
    Value = A.Value.Integer;
    return true;
}

bool BooleanOf(const TFormAssignment& A, bool& Value, std::string& Why) {
    if (A.Value.Kind == TKind::Identifier && (A.Value.Text == "True" || A.Value.Text == "False")) {
        Value = A.Value.Text == "True";
        return true;
    }
    Why = "True or False is expected";
    return false;
}

bool StringOf(const TFormAssignment& A, QString& Value, std::string& Why) {
    if (A.Value.Kind != TKind::String) {
        Why = "a quoted string is expected";
        return false;
    }
    Value = QString::fromStdString(A.Value.Text);
    return true;
}

bool ColorOf(const TFormAssignment& A, TColor& Value, std::string& Why) {
    if (A.Value.Kind == TKind::Integer) {
        Value = static_cast<TColor>(A.Value.Integer);
        return true;
    }
    if (A.Value.Kind == TKind::Identifier && Lookup(ColorNames, A.Value.Text, Value)) {
        return true;
    }
    Why = "a colour is expected";
    return false;
}

template <typename T, std::size_t N>
bool EnumOf(const TFormAssignment& A, const TNamed<T> (&Table)[N], T& Value, std::string& Why) {
    if (A.Value.Kind == TKind::Identifier && Lookup(Table, A.Value.Text, Value)) {
        return true;
    }
    Why = "unknown value";
    return false;
}

bool PictureOf(const TFormAssignment& A, QPixmap& Value, std::string& Why) {
    if (A.Value.Kind == TKind::Identifier && PictureByName(A.Value.Text, Value)) {
        return true;
    }
    Why = "unknown picture";
    return false;
}

// The outcome of offering a property to a setter.
enum class TApplied { Done, Unknown, Bad };

TApplied Result(bool Ok) {
    return Ok ? TApplied::Done : TApplied::Bad;
}

TApplied SetFontProperty(TFont& Font, std::string_view Member, const TFormAssignment& A, std::string& Why) {
    if (Member == "Name") {
        QString name;
        if (!StringOf(A, name, Why)) {
            return TApplied::Bad;
        }
        Font.SetName(name.toStdString());
        return TApplied::Done;
    }
    if (Member == "Height" || Member == "Size") {
        std::int32_t value = 0;
        if (!IntegerOf(A, value, Why)) {
            return TApplied::Bad;
        }
        if (Member == "Height") {
            Font.SetHeight(value);
        } else {
            Font.SetSize(value);
        }
        return TApplied::Done;
    }
    if (Member == "Color") {
        TColor color = 0;
        if (!ColorOf(A, color, Why)) {
            return TApplied::Bad;
        }
        Font.SetColor(color);
        return TApplied::Done;
    }
    if (Member == "Style") {
        if (A.Value.Kind != TKind::Set) {
            Why = "a set of font styles is expected";
            return TApplied::Bad;
        }
        TFontStyles styles;
        for (const std::string& member : A.Value.Members) {
            TFontStyle style{};
            if (!Lookup(FontStyleNames, member, style)) {
                Why = "unknown font style '" + member + "'";
                return TApplied::Bad;
            }
            styles.Include(style);
        }
        Font.SetStyle(styles);
        return TApplied::Done;
    }
    if (Member == "Charset") {
        int charset = 0;
        return Result(EnumOf(A, CharsetNames, charset, Why));
    }
    return TApplied::Unknown;
}

// A reference to another object, resolved once all objects exist.
struct TFixup {
    int Line = 0;
    std::string PropertyName;
    std::string Target;
    std::function<bool(QObject* Target, std::string& Why)> Apply;
};

class TLoader {
public:
    explicit TLoader(TF1& Form) : FForm(Form) {}

    bool Load(const TFormObject& Root, TFormError& Error);

private:
    bool Fail(int Line, std::string Message, TFormError& Error) {
        Error.Line = Line;
        Error.Message = std::move(Message);
        return false;
    }
    // Sets each property of Node on an object through Setter, refusing at the first that fails.
    bool SetProperties(const TFormObject& Node,
                       const std::function<TApplied(const TFormAssignment&, std::string&)>& Setter, TFormError& Error);
    bool CreateChild(const TFormObject& Node, const std::string& ContainerClass, QObject* Container, TFormError& Error);

    TApplied SetFormProperty(const TFormAssignment& A, std::string& Why);
    TApplied SetControlProperty(QWidget* Control, const TFormAssignment& A, std::string& Why);
    TApplied SetCalculatorProperty(TCalculator* Calculator, const TFormAssignment& A, std::string& Why);
    TApplied SetHandler(TNotifyEvent& Event, const TFormAssignment& A, std::string& Why);
    void Refer(const TFormAssignment& A, std::function<bool(QObject*, std::string&)> Apply) {
        FFixups.push_back({A.Line, A.Name, A.Value.Text, std::move(Apply)});
    }

    TF1& FForm;
    std::vector<TFixup> FFixups;
    std::vector<TCalculator*> FLoading;
};

bool TLoader::SetProperties(const TFormObject& Node,
                            const std::function<TApplied(const TFormAssignment&, std::string&)>& Setter,
                            TFormError& Error) {
    for (const TFormAssignment& a : Node.Properties) {
        std::string why;
        switch (Setter(a, why)) {
        case TApplied::Done:
            break;
        case TApplied::Unknown:
            return Fail(a.Line, "unknown property '" + a.Name + "' of " + Node.ClassName, Error);
        case TApplied::Bad:
            return Fail(a.Line, "bad value " + a.Value.AsText() + " for " + Node.Name + "." + a.Name + ": " + why,
                        Error);
        }
    }
    return true;
}

TApplied TLoader::SetHandler(TNotifyEvent& Event, const TFormAssignment& A, std::string& Why) {
    if (A.Value.Kind == TKind::Identifier) {
        if (TNotifyEvent handler = FForm.HandlerByName(A.Value.Text)) {
            Event = std::move(handler);
            return TApplied::Done;
        }
    }
    Why = "no such handler on the form";
    return TApplied::Bad;
}

TApplied TLoader::SetFormProperty(const TFormAssignment& A, std::string& Why) {
    const std::string_view name = A.Name;
    if (name.substr(0, 5) == "Font.") {
        return SetFontProperty(FForm.Font, name.substr(5), A, Why);
    }
    if (name == "Left") {
        return Result(IntegerOf(A, FForm.Left, Why));
    }
    if (name == "Top") {
        return Result(IntegerOf(A, FForm.Top, Why));
    }
    if (name == "BorderStyle") {
        return Result(EnumOf(A, BorderStyleNames, FForm.BorderStyle, Why));
    }
    if (name == "BorderWidth") {
        if (!IntegerOf(A, FForm.BorderWidth, Why)) {
            return TApplied::Bad;
        }
        if (FForm.BorderWidth < 0) {
            Why = "a width cannot be negative";
            return TApplied::Bad;
        }
        return TApplied::Done;
    }
    if (name == "Caption") {
        return Result(StringOf(A, FForm.Caption, Why));
    }
    if (name == "ClientWidth" || name == "ClientHeight") {
        std::int32_t value = 0;
        if (!IntegerOf(A, value, Why)) {
            return TApplied::Bad;
        }
        if (value < 0) {
            Why = "a size cannot be negative";
            return TApplied::Bad;
        }
        (name == "ClientWidth" ? FForm.ClientWidth : FForm.ClientHeight) = value;
        FForm.Client()->resize(FForm.ClientWidth, FForm.ClientHeight);
        return TApplied::Done;
    }
    if (name == "Color") {
        return Result(ColorOf(A, FForm.Color, Why));
    }
    if (name == "FormStyle") {
        return Result(EnumOf(A, FormStyleNames, FForm.FormStyle, Why));
    }
    if (name == "Position") {
        return Result(EnumOf(A, PositionNames, FForm.Position, Why));
    }
    if (name == "Icon") {
        QPixmap picture;
        if (!PictureOf(A, picture, Why)) {
            return TApplied::Bad;
        }
        FForm.Icon = QIcon(picture);
        return TApplied::Done;
    }
    if (name == "PixelsPerInch") {
        return Result(IntegerOf(A, FForm.PixelsPerInch, Why));
    }
    if (name == "TextHeight") {
        return Result(IntegerOf(A, FForm.TextHeight, Why));
    }
    if (name == "ActiveControl") {
        if (A.Value.Kind != TKind::Identifier) {
            Why = "an object name is expected";
            return TApplied::Bad;
        }
        Refer(A, [this](QObject* Target, std::string& Problem) {
            auto* control = qobject_cast<QWidget*>(Target);
            if (control == nullptr || control->window() != &FForm) {
                Problem = "not a control on the form";
                return false;
            }
            FForm.ActiveControl = control;
            return true;
        });
        return TApplied::Done;
    }
    return TApplied::Unknown;
}

TApplied TLoader::SetControlProperty(QWidget* Control, const TFormAssignment& A, std::string& Why) {
    const std::string_view name = A.Name;
    if (name == "Left" || name == "Top" || name == "Width" || name == "Height") {
        std::int32_t value = 0;
        if (!IntegerOf(A, value, Why)) {
            return TApplied::Bad;
        }
        if ((name == "Width" || name == "Height") && value < 0) {
            Why = "a size cannot be negative";
            return TApplied::Bad;
        }
        QRect bounds = Control->geometry();
        if (name == "Left") {
            bounds.moveLeft(value);
        } else if (name == "Top") {
            bounds.moveTop(value);
        } else if (name == "Width") {
            bounds.setWidth(value);
        } else {
            bounds.setHeight(value);
        }
        Control->setGeometry(bounds);
        return TApplied::Done;
    }
    if (name == "Align") {
        TAlign align = TAlign::alNone;
        if (!EnumOf(A, AlignNames, align, Why)) {
            return TApplied::Bad;
        }
        FForm.SetAlign(Control, align);
        return TApplied::Done;
    }
    if (name == "Visible") {
        bool visible = true;
        if (!BooleanOf(A, visible, Why)) {
            return TApplied::Bad;
        }
        // Only a hidden control needs saying so: the others appear with the form.
        if (!visible) {
            Control->setVisible(false);
        }
        return TApplied::Done;
    }
    if (name == "TabOrder") {
        std::int32_t order = 0;
        if (!IntegerOf(A, order, Why)) {
            return TApplied::Bad;
        }
        FForm.SetTabOrderOf(Control, order);
        return TApplied::Done;
    }
    if (name == "Hint") {
        QString hint;
        if (!StringOf(A, hint, Why)) {
            return TApplied::Bad;
        }
        Control->setToolTip(hint);
        return TApplied::Done;
    }
    return TApplied::Unknown;
}

TApplied TLoader::SetCalculatorProperty(TCalculator* Calculator, const TFormAssignment& A, std::string& Why) {
    const std::string_view name = A.Name;
    const std::string_view base = name.substr(0, name.find('.'));
    const auto& known = TCalculator::PropertyNames();
    const bool calculatorKnows = std::find(known.begin(), known.end(), base) != known.end();
    // What only the form can settle: where the control goes and which menu it opens. The control still
    // hears of them when it keeps such values, so that it reads them back as written.
    if (name == "Align" || name == "PopupMenu") {
        if (calculatorKnows) {
            std::string ignored;
            static_cast<void>(Calculator->SetPropertyByName(name, A.Value.AsText(), ignored));
        }
    }
    if (name == "Align") {
        return SetControlProperty(Calculator, A, Why);
    }
    if (name == "PopupMenu") {
        if (A.Value.Kind != TKind::Identifier) {
            Why = "an object name is expected";
            return TApplied::Bad;
        }
        Refer(A, [Calculator](QObject* Target, std::string& Problem) {
            auto* menu = qobject_cast<TPopupMenu*>(Target);
            if (menu == nullptr) {
                Problem = "not a pop-up menu";
                return false;
            }
            Calculator->SetPopupMenu(menu);
            return true;
        });
        return TApplied::Done;
    }
    if (name == "TabOrder") {
        std::int32_t order = 0;
        if (!IntegerOf(A, order, Why)) {
            return TApplied::Bad;
        }
        Calculator->SetTabOrder(order);
        FForm.SetTabOrderOf(Calculator, order);
        return TApplied::Done;
    }
    if (!calculatorKnows) {
        return TApplied::Unknown;
    }
    return Result(Calculator->SetPropertyByName(name, A.Value.AsText(), Why));
}

bool TLoader::CreateChild(const TFormObject& Node, const std::string& ContainerClass, QObject* Container,
                          TFormError& Error) {
    if (FForm.FindObject(Node.Name) != nullptr || QString::fromStdString(Node.Name) == FForm.objectName()) {
        return Fail(Node.Line, "the name " + Node.Name + " is used twice", Error);
    }
    const std::string& cls = Node.ClassName;
    const bool onForm = ContainerClass == "TF1";
    auto refuse = [&] { return Fail(Node.Line, "a " + cls + " cannot be placed in a " + ContainerClass, Error); };
    auto noChildren = [&] {
        if (!Node.Children.empty()) {
            return Fail(Node.Children.front().Line, "a " + cls + " holds no objects", Error);
        }
        return true;
    };

    if (cls == "TCaptionStrip") {
        if (!onForm) {
            return refuse();
        }
        auto* strip = new TCaptionStrip(FForm.Client());
        FForm.RegisterObject(Node.Name, strip);
        return SetProperties(
                   Node,
                   [&](const TFormAssignment& a, std::string& why) {
                       if (a.Name == "Color") {
                           TColor color = 0;
                           const bool ok = ColorOf(a, color, why);
                           if (ok) {
                               strip->SetColor(color);
                           }
                           return Result(ok);
                       }
                       if (a.Name == "FormDrag") {
                           bool drag = false;
                           const bool ok = BooleanOf(a, drag, why);
                           if (ok) {
                               strip->SetFormDrag(drag);
                           }
                           return Result(ok);
                       }
                       if (a.Name == "Glyph") {
                           QPixmap glyph;
                           const bool ok = PictureOf(a, glyph, why);
                           if (ok) {
                               strip->SetGlyph(glyph);
                           }
                           return Result(ok);
                       }
                       return SetControlProperty(strip, a, why);
                   },
                   Error) &&
               noChildren();
    }
    if (cls == "TImage") {
        if (!onForm) {
            return refuse();
        }
        auto* image = new TImage(FForm.Client());
        FForm.RegisterObject(Node.Name, image);
        return SetProperties(
                   Node,
                   [&](const TFormAssignment& a, std::string& why) {
                       if (a.Name == "Picture") {
                           QPixmap picture;
                           const bool ok = PictureOf(a, picture, why);
                           if (ok) {
                               image->SetPicture(picture);
                           }
                           return Result(ok);
                       }
                       if (a.Name == "OnClick") {
                           return SetHandler(image->OnClick, a, why);
                       }
                       return SetControlProperty(image, a, why);
                   },
                   Error) &&
               noChildren();
    }
    if (cls == "TCalculator") {
        if (!onForm) {
            return refuse();
        }
        auto* calculator = new TCalculator(FForm.Client());
        FForm.RegisterObject(Node.Name, calculator);
        calculator->BeginLoading();
        FLoading.push_back(calculator);
        return SetProperties(
                   Node,
                   [&](const TFormAssignment& a, std::string& why) {
                       return SetCalculatorProperty(calculator, a, why);
                   },
                   Error) &&
               noChildren();
    }
    if (cls == "TMemo") {
        if (!onForm) {
            return refuse();
        }
        auto* memo = new TMemo(FForm.Client());
        FForm.RegisterObject(Node.Name, memo);
        return SetProperties(
                   Node,
                   [&](const TFormAssignment& a, std::string& why) {
                       if (a.Name == "Text") {
                           QString text;
                           const bool ok = StringOf(a, text, why);
                           if (ok) {
                               memo->setPlainText(text);
                           }
                           return Result(ok);
                       }
                       return SetControlProperty(memo, a, why);
                   },
                   Error) &&
               noChildren();
    }
    if (cls == "TPopupMenu") {
        if (!onForm) {
            return refuse();
        }
        auto* menu = new TPopupMenu(&FForm);
        FForm.RegisterObject(Node.Name, menu);
        if (!SetProperties(
                Node, [](const TFormAssignment&, std::string&) { return TApplied::Unknown; }, Error)) {
            return false;
        }
        for (const TFormObject& child : Node.Children) {
            if (!CreateChild(child, cls, menu, Error)) {
                return false;
            }
        }
        return true;
    }
    if (cls == "TMenuItem") {
        auto* menu = qobject_cast<TPopupMenu*>(Container);
        if (menu == nullptr) {
            return refuse();
        }
        auto* item = new TMenuItem(menu);
        menu->addAction(item);
        FForm.RegisterObject(Node.Name, item);
        return SetProperties(
                   Node,
                   [&](const TFormAssignment& a, std::string& why) {
                       if (a.Name == "Caption") {
                           QString caption;
                           const bool ok = StringOf(a, caption, why);
                           if (ok) {
                               item->SetCaption(caption);
                           }
                           return Result(ok);
                       }
                       if (a.Name == "OnClick") {
                           return SetHandler(item->OnClick, a, why);
                       }
                       return TApplied::Unknown;
                   },
                   Error) &&
               noChildren();
    }
    if (cls == "TRunOnce") {
        if (!onForm) {
            return refuse();
        }
        auto* guard = new TRunOnce(&FForm);
        FForm.RegisterObject(Node.Name, guard);
        TF1* form = &FForm;
        guard->OnComeForward = [form](QObject*) { form->BringForward(); };
        return SetProperties(
                   Node,
                   [&](const TFormAssignment& a, std::string& why) {
                       if (a.Name == "RestorePrevInst") {
                           return Result(BooleanOf(a, guard->RestorePrevInst, why));
                       }
                       if (a.Name == "Terminate") {
                           return Result(BooleanOf(a, guard->Terminate, why));
                       }
                       if (a.Name == "ShowMessage") {
                           return Result(BooleanOf(a, guard->ShowMessage, why));
                       }
                       if (a.Name == "MessageText") {
                           return Result(StringOf(a, guard->MessageText, why));
                       }
                       if (a.Name == "OnExists") {
                           return SetHandler(guard->OnExists, a, why);
                       }
                       return TApplied::Unknown;
                   },
                   Error) &&
               noChildren();
    }
    return Fail(Node.Line, "unknown object class '" + cls + "'", Error);
}

bool TLoader::Load(const TFormObject& Root, TFormError& Error) {
    if (Root.ClassName != "TF1") {
        return Fail(Root.Line, "the main form must be of class TF1, not '" + Root.ClassName + "'", Error);
    }
    FForm.setObjectName(QString::fromStdString(Root.Name));
    bool ok = SetProperties(
        Root, [this](const TFormAssignment& a, std::string& why) { return SetFormProperty(a, why); }, Error);
    for (std::size_t i = 0; ok && i < Root.Children.size(); ++i) {
        ok = CreateChild(Root.Children[i], Root.ClassName, &FForm, Error);
    }
    for (std::size_t i = 0; ok && i < FFixups.size(); ++i) {
        const TFixup& fixup = FFixups[i];
        QObject* target = FForm.FindObject(fixup.Target);
        std::string why = "no object of that name";
        if (target == nullptr || !fixup.Apply(target, why)) {
            ok = Fail(fixup.Line, "bad value " + fixup.Target + " for " + fixup.PropertyName + ": " + why, Error);
        }
    }
    // Loading ends for every calculator that began it, also when the description was refused.
    for (TCalculator* calculator : FLoading) {
        calculator->EndLoading();
    }
    if (ok) {
        FForm.ApplyLayout();
    }
    return ok;
}

} // namespace

std::unique_ptr<TF1> LoadMainForm(std::string_view Description, std::string& Error) {
    TFormObject root;
    TFormError error;
    if (!ParseFormDescription(Description, root, error)) {
        Error = error.Text();
        return nullptr;
    }
    auto form = std::make_unique<TF1>();
    TLoader loader(*form);
    if (!loader.Load(root, error)) {
        Error = error.Text();
        return nullptr;
    }
    return form;
}

} // namespace numvane

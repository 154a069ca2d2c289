// SPDX-License-Identifier: MIT
#pragma once

#include "app/form_components.h"
#include "control/form_value.h"
#include "core/color.h"
#include "platform/font.h"

#include <QIcon>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QRect;

namespace numvane {

enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TFormPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter };
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A window built from a form description (LoadForm): the form's own properties, its objects by name, their
// alignment and tab order, and the showing and placing of the window. Its controls live in the client area,
// which sits inside a border of BorderWidth pixels in the form's Color. What the objects do is the business
// of a subclass: it names the handlers a description may bind.
class TFormHost : public QWidget {
    Q_OBJECT

public:
    explicit TFormHost(QWidget* Parent = nullptr);
    ~TFormHost() override;
    TFormHost(const TFormHost&) = delete;
    TFormHost& operator=(const TFormHost&) = delete;

    // --- The form's own properties, as the description sets them
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value) { FBorderStyle = Value; }
    std::int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(std::int32_t Value) { FBorderWidth = Value; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    // The client area takes each size at once.
    std::int32_t ClientWidth() const { return FClientWidth; }
    void SetClientWidth(std::int32_t Value);
    std::int32_t ClientHeight() const { return FClientHeight; }
    void SetClientHeight(std::int32_t Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    // The form's font, set member by member.
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value) { FFormStyle = Value; }
    TFormPosition Position() const { return FPosition; }
    void SetPosition(TFormPosition Value) { FPosition = Value; }
    std::int32_t Left() const { return FLeft; }
    void SetLeft(std::int32_t Value) { FLeft = Value; }
    std::int32_t Top() const { return FTop; }
    void SetTop(std::int32_t Value) { FTop = Value; }
    // The control that has the focus when the form shows; nullptr for none.
    QWidget* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(QWidget* Value) { FActiveControl = Value; }
    const QIcon& Icon() const { return FIcon; }
    void SetIcon(const QIcon& Value) { FIcon = Value; }
    std::int32_t PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(std::int32_t Value) { FPixelsPerInch = Value; }
    std::int32_t TextHeight() const { return FTextHeight; }
    void SetTextHeight(std::int32_t Value) { FTextHeight = Value; }

    // The parent of the form's controls.
    QWidget* Client() const { return FClient; }

    // The objects by the names the description gives them (the case rule of names applies); nullptr when absent.
    QObject* FindObject(std::string_view Name) const;
    // The handler of that name a description may bind; empty for an unknown name.
    virtual TNotifyEvent HandlerByName(std::string_view Name);

    // The window as the properties ask (border, flags, size, icon, title), placed by Position, shown, with
    // the focus in ActiveControl. Centred means centred in the available area of the screen (without panels
    // and docks); a window taller than that area gives up what GiveUpHeight allows until it fits, and is then
    // kept inside the area from its top-left corner.
    void ShowForm();
    // Restores the window when minimised, else raises it; then activates it, with the launcher's token of
    // the start that asked (where the compositor takes xdg-activation tokens).
    void BringForward(const TActivationTokens& Tokens = {});

    // --- Used while loading
    void RegisterObject(const std::string& Name, QObject* Object);
    void SetAlign(QWidget* Control, TAlign Align);
    void SetTabOrderOf(QWidget* Control, std::int32_t Order);
    // After loading: client size, alignment of the controls, tab order.
    void ApplyLayout();
    // Every object is loaded and every reference resolved.
    virtual void Loaded() {}

protected:
    // The window is Excess pixels too tall for its screen: the pixels of height (at most Excess) its
    // controls gave up, already taken from them. None by default.
    virtual std::int32_t GiveUpHeight(std::int32_t Excess);
    // The border in the form's Color around the client area.
    void paintEvent(QPaintEvent* Event) override;

private:
    // Fits the window into Area by giving up height, then places it as Position asks.
    void Place(const QRect& Area);
    // The window's size as the properties ask, fixed unless the border is sizeable.
    void ApplySize();

    TFormBorderStyle FBorderStyle = TFormBorderStyle::bsSizeable;
    std::int32_t FBorderWidth = 0;
    QString FCaption;
    std::int32_t FClientWidth = 0;
    std::int32_t FClientHeight = 0;
    TColor FColor = clBtnFace;
    TFont FFont;
    TFormStyle FFormStyle = TFormStyle::fsNormal;
    TFormPosition FPosition = TFormPosition::poDesigned;
    std::int32_t FLeft = 0;
    std::int32_t FTop = 0;
    QWidget* FActiveControl = nullptr;
    QIcon FIcon;
    std::int32_t FPixelsPerInch = 96;
    std::int32_t FTextHeight = 13;

    QWidget* FClient = nullptr;
    std::map<std::string, QObject*, TNameLess> FObjects;
    std::vector<std::pair<QWidget*, TAlign>> FAligned;
    std::vector<std::pair<QWidget*, std::int32_t>> FTabOrders;
};

// Builds Form from a description whose root object is of class ClassName, every object created and its
// properties set in the order written (a calculator in its loading state until all objects are loaded); then
// lays the form out and tells it Loaded. False with Error naming the line when the description is refused.
bool LoadForm(std::string_view Description, std::string_view ClassName, TFormHost& Form, std::string& Error);

} // namespace numvane

// SPDX-License-Identifier: MIT
#pragma once

#include "app/form_components.h"
#include "app/user_settings.h"
#include "control/form_value.h"
#include "core/color.h"
#include "platform/font.h"
#include "platform/look.h"

#include <QDate>
#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {

class TCalculator;
class TCaptionStrip;
class TKeptTape;
class TUserSettings;

enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TFormPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter };
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The main window. Its objects come from a form description (LoadMainForm); they live in the client
// area, which sits inside a border of BorderWidth pixels in the form's Color.
class TF1 : public QWidget {
    Q_OBJECT

public:
    explicit TF1(QWidget* Parent = nullptr);
    ~TF1() override;
    TF1(const TF1&) = delete;
    TF1& operator=(const TF1&) = delete;

    // --- The form's own properties, as the description sets them
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    std::int32_t BorderWidth = 0;
    QString Caption;
    std::int32_t ClientWidth = 0;
    std::int32_t ClientHeight = 0;
    TColor Color = clBtnFace;
    TFont Font;
    TFormStyle FormStyle = TFormStyle::fsNormal;
    TFormPosition Position = TFormPosition::poDesigned;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    QWidget* ActiveControl = nullptr;
    QIcon Icon;
    std::int32_t PixelsPerInch = 96;
    std::int32_t TextHeight = 13;

    // The parent of the form's controls.
    QWidget* Client() const { return FClient; }

    // The objects by the names the description gives them (the case rule of names applies); nullptr when absent
    // or of another class.
    QObject* FindObject(std::string_view Name) const;
    TCalculator* Calculator1() const;
    TMemo* Memo1() const;
    TPopupMenu* PopupMenu1() const;
    TRunOnce* RunOnce1() const;
    TCaptionStrip* CaptionStrip1() const;
    TImage* Image1() const;
    TImage* Image2() const;

    // --- Handlers a description may bind by name
    // The whole tape to the clipboard as plain text, every line followed by CR LF.
    void CopyTape1Click(QObject* Sender);
    // Closes the window and ends the program; nothing is saved. The menu's Quit (Ctrl+Q) does the same.
    void Image2DblClick(QObject* Sender);
    // Opens the maker's web page; failures are silent.
    void VisitWebSite1Click(QObject* Sender);
    // The amount of the tape line the menu was opened over, unpadded as it reads ("-30.00"); the item is
    // greyed over blank paper, separators, item counts and outside the tape.
    void CopyNumber1Click(QObject* Sender);
    // Asks for a file and saves the printed lines as plain text or CSV, by the file type chosen.
    void SaveTapeAs1Click(QObject* Sender);
    // Prints the printed lines (or makes a PDF) through the print dialog.
    void PrintTape1Click(QObject* Sender);
    // Keeps the tape across restarts, or stops and deletes what was kept; remembered. Turning it off while
    // printed lines are kept asks first (AskStopKeeping); the answer no leaves it on.
    void KeepTape1Click(QObject* Sender);
    // Answers the question before a kept tape is deleted; unset, a message box asks the user.
    std::function<bool()> AskStopKeeping;
    // Prints the item count after each total, or not; remembered.
    void ItemCount1Click(QObject* Sender);
    // Shows the keyboard keys window (one at a time: a second choice brings it forward), opened beside the
    // calculator where the screen has room (PlaceBeside).
    void KeyboardKeys1Click(QObject* Sender);
    // The keyboard keys window while it is open, else nullptr.
    QWidget* KeyboardKeysWindow() const { return FKeyboardKeys; }
    // An appearance item was chosen (its Tag is the TAppearance): remembered in the user's settings and
    // applied at once; a setting that cannot be written still applies.
    void AppearanceClick(QObject* Sender);
    // Whether the desktop's palette was dark when the program started, for Follow Desktop.
    void SetDesktopIsDark(bool Value) { FDesktopIsDark = Value; }
    // The handler of that name bound to this form; empty for an unknown name.
    TNotifyEvent HandlerByName(std::string_view Name);

    // --- The tape's files
    enum class TTapeFileType { Text, Csv };
    // Writes the printed lines to Path (plain UTF-8 text with LF, or CSV) through a temporary file in its
    // folder; false with Error when it could not be written, any file at Path then left as it was.
    bool SaveTape(const QString& Path, TTapeFileType Type, QString& Error);
    // The folder the save and print dialogs start in: the one last used for a tape's file in this run, else
    // the user's documents folder when there is one, else the home folder.
    QString TapeFileFolder() const;
    // Prints the printed lines through the print module, loaded on first use; OutputFile non-empty makes
    // that PDF without a dialog. False with Error when the module is missing or printing failed; a
    // cancelled dialog is no failure.
    bool PrintTape(const QString& OutputFile, QString& Error);

    // --- The user's settings
    // Takes the user's settings: the item count as last chosen, and the kept tape put back and kept on
    // when it was turned on and MayKeepTape (only the one guarded copy may write it). Lines for the
    // standard error go to Messages; later ones (a disk that fills) go straight there.
    void UseUserSettings(std::unique_ptr<TUserSettings> Settings, bool MayKeepTape, const QString& DataFolder,
                         QStringList& Messages);
    TUserSettings* UserSettings() const { return FSettings.get(); }
    // The kept tape; nullptr before UseUserSettings.
    TKeptTape* KeptTape() const { return FKeptTape; }
    // A menu item by name; nullptr when absent.
    TMenuItem* MenuItem(std::string_view Name) const;

    // The window as the properties ask (border, flags, size, icon, title), placed by Position, shown, with
    // the focus in ActiveControl. Centred means centred in the available area of the screen (without panels
    // and docks); a window taller than that area gives up tape until it fits (the tape keeps at least its
    // least height), and is then kept inside the area from its top-left corner.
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
    // Every object is loaded: the menu's check marks follow the calculator, and Copy Number is greyed
    // where it has nothing to copy.
    void Loaded();

protected:
    // The border in the form's Color around the client area.
    void paintEvent(QPaintEvent* Event) override;

private:
    // Whether the kept tape may go: true when nothing printed is kept or the user agrees.
    bool MayStopKeeping();
    void ShowKeepTapeState();
    // Checks the appearance item the settings name.
    void ShowAppearanceState();
    // Fits the window into Area by shortening the tape, then places it as Position asks.
    void Place(const QRect& Area);
    QString FTapeFolder;
    // The printed line the pop-up menu is about, or -1.
    std::int32_t FMenuLine = -1;
    std::unique_ptr<TUserSettings> FSettings;
    TKeptTape* FKeptTape = nullptr;
    bool FMayKeepTape = false;
    QWidget* FClient = nullptr;
    QPointer<QWidget> FKeyboardKeys;
    bool FDesktopIsDark = false;
    std::map<std::string, QObject*, TNameLess> FObjects;
    std::vector<std::pair<QWidget*, TAlign>> FAligned;
    std::vector<std::pair<QWidget*, std::int32_t>> FTabOrders;
};

// Builds the main form from a description, every object created and its properties set in the order written
// (the calculator in its loading state until all objects are loaded). nullptr with Error naming the line
// when the description is refused.
std::unique_ptr<TF1> LoadMainForm(std::string_view Description, std::string& Error);

// The name the save and print dialogs offer for a tape's file, without its suffix: tape-2026-12-14.
QString DatedTapeName(const QDate& Day);

// The program's own description, compiled in.
std::string MainFormDescription();

// Where a window of Size opens beside Window within Area: right of it where there is room, else left of
// it, a few pixels apart and level with its top (moved up or down into Area); nothing when neither side has
// room (the window system then places it).
std::optional<QPoint> PlaceBeside(const QRect& Window, const QSize& Size, const QRect& Area);

// The look an appearance shows: Follow Desktop is Dark when the desktop's palette is dark, else Classic.
TLook LookFor(TAppearance Appearance, bool DesktopIsDark);

} // namespace numvane

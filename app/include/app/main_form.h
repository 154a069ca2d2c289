// SPDX-License-Identifier: MIT
#pragma once

#include "app/form_components.h"
#include "app/form_host.h"
#include "app/user_settings.h"
#include "platform/look.h"

#include <QDate>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace numvane {

class TCalculator;
class TCaptionStrip;
class TKeptTape;
class TUserSettings;

// The program's window: a form built from the program's description, with the handlers its menu and
// pictures bind, the user's settings and the kept tape.
class TF1 : public TFormHost {
    Q_OBJECT

public:
    explicit TF1(QWidget* Parent = nullptr);
    ~TF1() override;
    TF1(const TF1&) = delete;
    TF1& operator=(const TF1&) = delete;

    // The objects of the program's description; nullptr when absent or of another class.
    TCalculator* Calculator1() const;
    TMemo* Memo1() const;
    TPopupMenu* PopupMenu1() const;
    TRunOnce* RunOnce1() const;
    TCaptionStrip* CaptionStrip1() const;
    TImage* Image1() const;
    TImage* Image2() const;
    // A menu item by name; nullptr when absent.
    TMenuItem* MenuItem(std::string_view Name) const;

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
    TNotifyEvent HandlerByName(std::string_view Name) override;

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
    // The kept tape; nullptr before UseUserSettings.
    TKeptTape* KeptTape() const { return FKeptTape; }

    // The menu's check marks follow the calculator, and Copy Number is greyed where it has nothing to copy.
    void Loaded() override;

protected:
    // The tape gives up height, down to its least.
    std::int32_t GiveUpHeight(std::int32_t Excess) override;

private:
    // Whether the kept tape may go: true when nothing printed is kept or the user agrees.
    bool MayStopKeeping();
    void ShowKeepTapeState();
    // The settings items say when the settings file does not hold their value ("not remembered: …").
    void ShowRememberedState();
    // Checks the appearance item the settings name.
    void ShowAppearanceState();
    QString FTapeFolder;
    // The printed line the pop-up menu is about, or -1.
    std::int32_t FMenuLine = -1;
    std::unique_ptr<TUserSettings> FSettings;
    TKeptTape* FKeptTape = nullptr;
    bool FMayKeepTape = false;
    QPointer<QWidget> FKeyboardKeys;
    bool FDesktopIsDark = false;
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

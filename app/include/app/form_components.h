// SPDX-License-Identifier: MIT
#pragma once

#include "app/pictures.h"
#include "platform/single_instance.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

namespace numvane {

class TSingleInstance;

// A form's handler: takes the sender, returns nothing.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// A picture at its top-left corner, drawn for the screen's scale factor and the active look; a left click
// (press and release over it) raises OnClick.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* Parent = nullptr);

    const TPicture& Picture() const { return FPicture; }
    void SetPicture(const TPicture& Value);

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TPicture FPicture;
    bool FPressed = false;
};

// A multi-line text box. The form's memo is never shown, so the editing widget is made only when the memo
// first shows; until then the memo keeps its text (and whether all of it is selected) itself.
class TMemo : public QWidget {
    Q_OBJECT

public:
    explicit TMemo(QWidget* Parent = nullptr);

    QString Text() const;
    void SetText(const QString& Value);
    void SelectAll();
    // The editing widget, made on the first call.
    QPlainTextEdit* Editor();

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    QPlainTextEdit* FEditor = nullptr;
    QString FText;
    bool FAllSelected = false;
};

// One item of a pop-up menu; the caption "-" makes it a separator line. Items nested in an item make its
// submenu. A radio item shows a round check mark and is one of a choice: choosing it unchecks the other radio
// items of its menu with the same GroupIndex.
class TMenuItem : public QAction {
    Q_OBJECT

public:
    explicit TMenuItem(QObject* Parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    // A few words shown after the caption in brackets, such as why its setting does not hold ("not kept:
    // disk full"); empty for none. The caption itself stays as it is.
    void SetNote(const QString& Value);
    // A check mark beside the caption (the item becomes checkable).
    void SetChecked(bool Value);
    // A click toggles the check mark before OnClick runs.
    void SetAutoCheck(bool Value);
    bool AutoCheck() const { return FAutoCheck; }
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    std::int32_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(std::int32_t Value);
    // The key that chooses the item, as written ("Ctrl+Q"), also while the menu is closed (the form takes
    // such items as its own actions once loaded); empty for none.
    void SetShortCut(const QString& Value);
    // The submenu that items nested in this one go to; made on the first call.
    QMenu* SubMenu();

    // A number for the handler to read (which of a choice was chosen).
    std::int32_t Tag = 0;
    TNotifyEvent OnClick;

private:
    // Joins the radio group of GroupIndex in the menu that holds the item, or leaves every group.
    void UpdateGroup();

    QString FCaption;
    QString FNote;
    bool FAutoCheck = false;
    bool FRadioItem = false;
    std::int32_t FGroupIndex = 0;
};

// A pop-up menu; its items are added in the order of the description.
class TPopupMenu : public QMenu {
    Q_OBJECT

public:
    explicit TPopupMenu(QWidget* Parent = nullptr);
};

// What the single-instance check decided.
enum class TRunOnceResult {
    Run,          // this is the one copy: go on
    RunUnguarded, // no lock could be had anywhere (ErrorText says why): go on, but other copies may run too
    End,          // another copy runs and was asked to come forward: end quietly with status 0
};

// The single-instance guard: one copy per user session, named after the application title. The running copy
// brings its window forward when another start asks it to.
class TRunOnce : public QObject {
    Q_OBJECT

public:
    explicit TRunOnce(QObject* Parent = nullptr);
    ~TRunOnce() override;
    TRunOnce(const TRunOnce&) = delete;
    TRunOnce& operator=(const TRunOnce&) = delete;

    // Bring the earlier copy forward when it runs.
    bool RestorePrevInst = false;
    // Ask this copy to end when another runs.
    bool Terminate = true;
    // Show MessageText when another runs.
    bool ShowMessage = false;
    QString MessageText;
    // Raised in a second copy after the first was asked forward.
    TNotifyEvent OnExists;
    // Raised in the running copy when another start asks it forward; ForwardedTokens() then holds what
    // that start's launcher gave it.
    TNotifyEvent OnComeForward;
    // What this start's launcher gave it, passed on when it asks the running copy forward.
    TActivationTokens Activation;
    TActivationTokens ForwardedTokens() const { return FForwardedTokens; }

    // Runs the check for Title; Directory empty means the per-user runtime directory. Call once, after all
    // objects are loaded; the lock is kept until this object goes.
    TRunOnceResult Check(const QString& Title, const QString& Directory = {});
    QString ErrorText() const { return FErrorText; }
    // True once Check found this copy the only one and holds its lock; false before Check, in a second copy
    // and in an unguarded run. What only one copy may write (a kept tape's journal) asks this first.
    bool Guarded() const { return FGuarded; }

private:
    std::unique_ptr<TSingleInstance> FInstance;
    TActivationTokens FForwardedTokens;
    QString FErrorText;
    bool FGuarded = false;
};

} // namespace numvane

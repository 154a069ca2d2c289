// SPDX-License-Identifier: MIT
#pragma once

#include "machine/tape_journal.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace numvane {

class TCalculatorMachine;

// The tape kept across restarts in the user's data folder: the machine's journal, made durable a
// second after the first line it has not synced yet, and at once when the program ends cleanly.
class TKeptTape : public QObject {
    Q_OBJECT

public:
    static constexpr int SyncDelayMs = 1000;

    // Machine must outlive this object.
    TKeptTape(TCalculatorMachine& Machine, const QString& Folder, QObject* Parent = nullptr);
    ~TKeptTape() override;
    TKeptTape(const TKeptTape&) = delete;
    TKeptTape& operator=(const TKeptTape&) = delete;

    // $XDG_DATA_HOME/numvane, or ~/.local/share/numvane.
    static QString DefaultFolder();

    // Starts keeping the tape; Restore first puts back the lines kept before. Returns a line for the
    // standard error for each thing worth saying (an unreadable journal moved aside, damage skipped, a
    // folder that cannot be written).
    QStringList Start(bool Restore);
    // Stops keeping the tape and deletes the journal; a line for the standard error when it could not.
    QString Stop();
    // Makes every written line durable now.
    void Sync();
    // Whether the tape is being kept (or tried to be): between Start and Stop.
    bool Started() const { return FJournal.State() != TJournalState::Closed; }

    // Why the tape is not being kept while started ("disk full"); empty while it is kept or stopped.
    QString ProblemText() const;

    // Called after the journal's state changed (to show it in the menu).
    std::function<void()> OnStateChanged;
    // Gets each line for the standard error said after Start (a fault, its end).
    std::function<void(const QString&)> OnMessage;

private:
    void StateChanged();

    TCalculatorMachine& FMachine;
    TTapeJournal FJournal;
    QTimer FSyncTimer;
    TJournalState FLastState = TJournalState::Closed;
};

} // namespace numvane

// SPDX-License-Identifier: MIT
#include "app/kept_tape.h"

#include "machine/calculator_machine.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <utility>

namespace numvane {

namespace {

// The line for the standard error when the journal stops keeping the tape.
QString NotKeptMessage(const TTapeJournal& Journal) {
    // Only InUse, UnsafeFolder and UnsafeFile get the wording that the tape stays in memory. Every
    // other problem falls to the default, which says the journal will be tried again at the next
    // line.
    const QString Detail = QString::fromStdString(Journal.ProblemDetail());
    switch (Journal.Problem()) {
    case TJournalProblem::InUse:
    case TJournalProblem::UnsafeFolder:
    case TJournalProblem::UnsafeFile:
        return TKeptTape::tr("the tape is not being kept: %1; it stays in memory only").arg(Detail);
    default:
        return TKeptTape::tr("the tape is not being kept: %1; trying again at the next line").arg(Detail);
    }
}

} // namespace

// Nothing is opened here. The folder goes through QFile::encodeName so the journal gets the file
// system's form of the name, and the journal only touches the disk once Start opens it.
TKeptTape::TKeptTape(TCalculatorMachine& Machine, const QString& Folder, QObject* Parent)
    : QObject(Parent), FMachine(Machine), FJournal(QFile::encodeName(Folder).toStdString()) {
    FSyncTimer.setSingleShot(true);
    FSyncTimer.setInterval(SyncDelayMs);
    connect(&FSyncTimer, &QTimer::timeout, this, &TKeptTape::Sync);
    // A single-shot timer restarts on each start call, so Sync runs SyncDelayMs after the last
    // line that was not yet synced. A quick burst of lines costs one sync.
    FJournal.SetOnUnsynced([this] { FSyncTimer.start(); });
    // Changes go through StateChanged, which decides whether OnMessage should hear about them.
    FJournal.SetOnStateChanged([this] { StateChanged(); });
    // A clean end makes the last lines durable at once, whatever becomes of this object afterwards.
    if (QCoreApplication::instance() != nullptr) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &TKeptTape::Sync);
    }
}

TKeptTape::~TKeptTape() {
    // The callback is cleared before Close, so closing cannot call StateChanged and OnStateChanged
    // back into an object that is being destroyed.
    FJournal.SetOnStateChanged({});
    FJournal.Close();
}

QString TKeptTape::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/numvane");
}

// Restore is handed to Open as it is. Problems come back as lines for the caller to show, not
// through OnMessage, because StateChanged stays quiet while FLastState is Closed.
QStringList TKeptTape::Start(bool Restore) {
    const TJournalReport Report = FJournal.Open(FMachine.Tape(), Restore);
    QStringList Messages;
    const QString Path = QString::fromStdString(FJournal.Path());
    // A non-empty Unreadable means none of the file was used, so the message always ends with
    // blank paper.
    if (!Report.Unreadable.empty()) {
        QString Message =
            tr("the kept tape %1 could not be read (%2); ").arg(Path, QString::fromStdString(Report.Unreadable));
        Message += Report.MovedAside.empty()
                       ? tr("it could not be moved aside either; ")
                       : tr("it was moved aside to %1; ").arg(QString::fromStdString(Report.MovedAside));
        Messages << Message + tr("starting with blank paper");
    }
    const QString MovedAside = QString::fromStdString(Report.MovedAside);
    if (Report.DamagedBytes != 0) {
        QString Message = tr("the kept tape %1 had %2 damaged bytes; the lines around them were put back")
                              .arg(Path)
                              .arg(Report.DamagedBytes);
        if (!MovedAside.isEmpty()) {
            Message += tr(" and the damaged journal was moved aside to %1").arg(MovedAside);
        }
        Messages << Message;
    } else if (Report.Unreadable.empty() && !MovedAside.isEmpty()) {
        Messages << tr("a kept tape found at %1 was moved aside to %2, not written over").arg(Path, MovedAside);
    }
    if (FJournal.State() == TJournalState::NotKept) {
        Messages << NotKeptMessage(FJournal);
    }
    // Leaving Closed here is what lets StateChanged report later changes.
    FLastState = FJournal.State();
    if (OnStateChanged) {
        OnStateChanged();
    }
    return Messages;
}

QString TKeptTape::Stop() {
    // The timer stops first, so a pending sync cannot run on a journal that is being discarded.
    FSyncTimer.stop();
    const bool Deleted = FJournal.Discard();
    // Back to Closed, so StateChanged reports nothing until the next Start.
    FLastState = TJournalState::Closed;
    if (OnStateChanged) {
        OnStateChanged();
    }
    return Deleted ? QString()
                   : tr("the kept tape could not be deleted: %1").arg(QString::fromStdString(FJournal.ProblemDetail()));
}

void TKeptTape::Sync() {
    // Stopping the timer means a direct call or aboutToQuit does not leave a second sync pending.
    FSyncTimer.stop();
    FJournal.Sync();
}

QString TKeptTape::ProblemText() const {
    if (FJournal.State() != TJournalState::NotKept) {
        return {};
    }
    // The text is looked up in the same context that tr uses for this class. It is copied into a
    // std::string so the lookup gets a null-terminated string.
    return QCoreApplication::translate("numvane::TKeptTape",
                                       std::string(numvane::ProblemText(FJournal.Problem())).c_str());
}

void TKeptTape::StateChanged() {
    const TJournalState State = FJournal.State();
    // Only a change while started is news: opening reports through Start.
    if (FLastState != TJournalState::Closed && State != FLastState && OnMessage) {
        if (State == TJournalState::NotKept) {
            OnMessage(NotKeptMessage(FJournal));
        } else if (State == TJournalState::Kept) {
            OnMessage(tr("the tape is being kept again in %1").arg(QString::fromStdString(FJournal.Path())));
        }
    }
    // While Closed, FLastState is not updated. A change that happens during Start's Open therefore
    // cannot end the Closed state early.
    if (FLastState != TJournalState::Closed) {
        FLastState = State;
    }
    if (OnStateChanged) {
        OnStateChanged();
    }
}

} // namespace numvane

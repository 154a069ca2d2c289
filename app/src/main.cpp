// SPDX-License-Identifier: MIT
// The program: one borderless calculator window, on top, of which only one copy runs per session.
#include "app/application.h"
#include "app/command_line.h"
#include "app/complain.h"
#include "app/kept_tape.h"
#include "app/main_form.h"
#include "app/settings.h"
#include "app/translations.h"
#include "app/user_settings.h"
#include "app/window_system.h"
#include "platform/font_substitutions.h"
#include "platform/single_instance.h"
#include "platform/system_colors.h"

#include <QApplication>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    using namespace numvane;

    // The user's language: nothing is loaded for English. Made before the application, which it outlives.
    TTranslations Translations;
    // Answered before Qt starts, so they need no display and never touch the single-instance lock.
    if (const std::optional<int> Status = AnswerCommandLine(argc, argv, stdout, stderr, &Translations)) {
        return *Status;
    }

    // Read before Qt starts: its X11 plugin takes the startup id out of the environment.
    const TActivationTokens Activation = TActivationTokens::FromProcess();
    // On a Wayland desktop with XWayland, X11 (there the window can stay on top, be centred and come
    // forward), unless the screens are scaled; a platform that cannot start ends here with one line.
    TWindowSystemStart WindowSystem(argc, argv, &Translations);
    TApplication Application(argc, argv);
    WindowSystem.Started();
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
    QApplication::setDesktopFileName(QString::fromLatin1(DesktopName));
    InstallFontSubstitutions();
    KeepToolkitSettingsAway();
    Translations.Install();

    // The look is chosen before anything is made, so the first paint has its colours; Follow Desktop reads
    // the desktop's palette now, before ours replaces it.
    const bool DesktopIsDark = IsDarkPalette(QApplication::palette());
    auto Settings = std::make_unique<TUserSettings>();
    if (!Settings->ReadError().isEmpty()) {
        Complain(Settings->ReadError());
    }
    ApplyLook(LookFor(Settings->Appearance(), DesktopIsDark));

    std::string Error;
    const std::unique_ptr<TF1> Form = LoadMainForm(MainFormDescription(), Error);
    if (Form == nullptr) {
        Complain(QCoreApplication::translate("numvane::main", "the main form's description is refused: %1")
                     .arg(QString::fromStdString(Error)));
        return 2;
    }
    QApplication::setWindowIcon(Form->Icon());
    Form->SetDesktopIsDark(DesktopIsDark);

    // Once every object is loaded: a second copy asks the first forward and ends here, quietly.
    if (TRunOnce* Guard = Form->RunOnce1()) {
        Guard->Activation = Activation;
        switch (Guard->Check(QString::fromLatin1(ApplicationTitle))) {
        case TRunOnceResult::Run:
            if (!Guard->ErrorText().isEmpty()) {
                Complain(
                    QCoreApplication::translate("numvane::main", "%1 (a second start cannot bring this window forward)")
                        .arg(Guard->ErrorText()));
            }
            break;
        case TRunOnceResult::RunUnguarded:
            Complain(QCoreApplication::translate("numvane::main", "running without the single-instance guard: %1")
                         .arg(Guard->ErrorText()));
            break;
        case TRunOnceResult::End:
            return 0;
        }
    }
    // The user's settings, and the kept tape put back before the first paint. Only the guarded copy may
    // write the journal: unguarded copies could write one journal at once.
    QStringList Messages;
    const TRunOnce* Guard = Form->RunOnce1();
    Form->UseUserSettings(std::move(Settings), Guard != nullptr && Guard->Guarded(), TKeptTape::DefaultFolder(),
                          Messages);
    for (const QString& Message : Messages) {
        Complain(Message);
    }

    Form->ShowForm();
    return QApplication::exec();
}

// The program: one borderless calculator window, on top, of which only one copy runs per session.
#include "app/command_line.h"
#include "app/main_form.h"
#include "app/settings.h"
#include "platform/font_substitutions.h"

#include <QApplication>
#include <cstdio>
#include <optional>
#include <string>

namespace {

void Complain(const std::string& Text) {
    const std::string line = "numvane: " + Text + "\n";
    std::fputs(line.c_str(), stderr);
}

} // namespace

int main(int argc, char** argv) {
    using namespace numvane;

    // Answered before Qt starts, so they need no display and never touch the single-instance lock.
    if (const std::optional<int> Status = AnswerCommandLine(argc, argv)) {
        return *Status;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
    QApplication::setDesktopFileName(QString::fromLatin1(DesktopName));
    InstallFontSubstitutions();

    std::string error;
    const std::unique_ptr<TF1> form = LoadMainForm(MainFormDescription(), error);
    if (form == nullptr) {
        Complain("the main form's description is refused: " + error);
        return 2;
    }
    QApplication::setWindowIcon(form->Icon);

    // Once every object is loaded: a second copy asks the first forward and ends here, quietly.
    if (TRunOnce* guard = form->RunOnce1()) {
        switch (guard->Check(QString::fromLatin1(ApplicationTitle))) {
        case TRunOnceResult::Run:
            if (!guard->ErrorText().isEmpty()) {
                Complain(guard->ErrorText().toStdString() + " (a second start cannot bring this window forward)");
            }
            break;
        case TRunOnceResult::RunUnguarded:
            Complain("running without the single-instance guard: " + guard->ErrorText().toStdString());
            break;
        case TRunOnceResult::End:
            return 0;
        }
    }
    // A kept tape may write its journal only in a guarded run (RunOnce1()->Guarded()): unguarded copies could
    // write one journal at once.

    form->ShowForm();
    return QApplication::exec();
}

// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <memory>

namespace numvane {

class TReaderKeyGate;

// The program's application object. While an assistive technology is active, the keys of the window system
// wait for the screen reader's answer before anything sees them (TReaderKeyGate); otherwise it is
// QApplication as it stands.
class TApplication final : public QApplication {
    Q_OBJECT

public:
    TApplication(int& Argc, char** Argv);
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    bool notify(QObject* Receiver, QEvent* Event) override;

private:
    // Made on the first key seen while an assistive technology is active.
    std::unique_ptr<TReaderKeyGate> FKeyGate;
};

} // namespace numvane

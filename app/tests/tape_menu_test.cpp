// SPDX-License-Identifier: MIT
// The pop-up menu's tape commands: Keep Tape, Item Count, Copy Number, Save Tape As and Print Tape.
#include "app/kept_tape.h"
#include "app/main_form.h"
#include "app/user_settings.h"
#include "app_test_support.h"
#include "control/calculator.h"
#include "control/tape_list_view.h"
#include "machine/calculator_machine.h"
#include "machine/tape_export.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace numvane {
namespace {

using test::EnsureQtApp;

class TapeMenuTest : public ::testing::Test {
protected:
    // Runs before each test body: the Qt application must exist before any widget is made. The
    // assert stops the test if the private home could not be created, since every path below is
    // built from it.
    void SetUp() override {
        EnsureQtApp();
        ASSERT_TRUE(Home.isValid());
    }

    // The settings file inside the private home. Each TUserSettings built on this path reads and
    // writes the same file, so a later Start sees what an earlier one stored.
    QString ConfigPath() const { return Home.path() + QStringLiteral("/config/numvane/numvane.conf"); }
    // Folder that holds tape.journal. Tests check that it is absent to prove that nothing was
    // kept.
    QString DataFolder() const { return Home.path() + QStringLiteral("/data/numvane"); }

    // The program's form, shown, with the user's settings from the private home; MayKeepTape as the
    // single-instance guard would say.
    std::unique_ptr<TF1> Start(bool MayKeepTape = true, QStringList* Messages = nullptr) {
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. Callers ASSERT_NE on the result before they use it.
        std::string Error;
        auto Form = LoadMainForm(MainFormDescription(), Error);
        EXPECT_NE(Form, nullptr) << Error;
        if (Form == nullptr) {
            return Form;
        }
        QStringList Said;
        // A fresh TUserSettings each time, so every Start reads the config from disk as a restart
        // would. Messages raised while loading go into Said and are copied out only when the
        // caller asked for them.
        Form->UseUserSettings(std::make_unique<TUserSettings>(ConfigPath()), MayKeepTape, DataFolder(), Said);
        if (Messages != nullptr) {
            *Messages = Said;
        }
        // Shown before it is returned, so the widgets have geometry that the context-menu tests
        // can map points through.
        Form->ShowForm();
        return Form;
    }

    // Feeds each character straight to the machine, bypassing the key buttons. U"5+3=" is four
    // keystrokes and ends in a total.
    static void Type(TF1& Form, std::u32string_view Keys) {
        for (const char32_t Key : Keys) {
            Form.Calculator1()->Machine().Type(Key);
        }
    }

    // The label, not the checked state: its suffix in brackets is how the form reports a tape that
    // is not kept or a setting that is not remembered.
    static QString ItemText(TF1& Form, std::string_view Name) { return Form.MenuItem(Name)->text(); }

    QTemporaryDir Home;
};

// The inner scope destroys the form before the home is checked, so anything written at close is
// counted too.
TEST_F(TapeMenuTest, EverySettingAtItsDefaultKeepsNoFiles) {
    {
        const auto Form = Start();
        ASSERT_NE(Form, nullptr);
        Type(*Form, U"5+3=");
        EXPECT_FALSE(Form->MenuItem("KeepTape1")->isChecked());
        EXPECT_FALSE(Form->MenuItem("ItemCount1")->isChecked());
        EXPECT_FALSE(Form->Calculator1()->Options().Contains(coShowItemCount));
    }
    // Hidden is included so dot files count as well. An empty home means neither the config file
    // nor the data folder was made.
    EXPECT_TRUE(QDir(Home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(TapeMenuTest, KeepTapeKeepsTheLinesAcrossRestartsUntilTurnedOff) {
    // Tape text of the first run, compared after the restart.
    std::string Printed;
    {
        const auto Form = Start();
        ASSERT_NE(Form, nullptr);
        Type(*Form, U"12.5-42.5=");
        // Turning the item on is expected to write the setting and create the journal at once, not
        // at close.
        Form->MenuItem("KeepTape1")->trigger();
        EXPECT_TRUE(Form->MenuItem("KeepTape1")->isChecked());
        EXPECT_EQ(ItemText(*Form, "KeepTape1"), QStringLiteral("&Keep Tape"));
        EXPECT_TRUE(QFileInfo::exists(ConfigPath()));
        EXPECT_TRUE(QFileInfo::exists(DataFolder() + QStringLiteral("/tape.journal")));
        // Typed after the journal exists, so the restart also checks lines added later, not only
        // the tape present when keeping began.
        Type(*Form, U"7+");
        Printed = Form->Calculator1()->TapeText();
    }
    {
        // The second run reads KeepTape back from the config and refills the tape from the
        // journal.
        const auto Form = Start();
        ASSERT_NE(Form, nullptr);
        EXPECT_TRUE(Form->MenuItem("KeepTape1")->isChecked());
        EXPECT_EQ(Form->Calculator1()->TapeText(), Printed);
        // Turned off: the user is asked; no keeps the journal and the item on.
        int Asked = 0;
        bool Answer = false;
        // Replaces the confirmation with a counter that returns Answer, so no dialog appears and
        // each call is counted.
        Form->AskStopKeeping = [&] {
            ++Asked;
            return Answer;
        };
        Form->MenuItem("KeepTape1")->trigger();
        EXPECT_EQ(Asked, 1);
        EXPECT_TRUE(Form->MenuItem("KeepTape1")->isChecked());
        EXPECT_TRUE(QFileInfo::exists(DataFolder() + QStringLiteral("/tape.journal")));
        // Read from disk through a new TUserSettings: refusing also leaves the stored setting on.
        EXPECT_TRUE(TUserSettings(ConfigPath()).KeepTape());
        // Yes: the journal and its folder go, the tape stays on screen.
        Answer = true;
        Form->MenuItem("KeepTape1")->trigger();
        EXPECT_EQ(Asked, 2);
        EXPECT_FALSE(Form->MenuItem("KeepTape1")->isChecked());
        // The whole data folder is removed, not only the journal file.
        EXPECT_FALSE(QFileInfo::exists(DataFolder()));
        EXPECT_EQ(Form->Calculator1()->TapeText(), Printed);
    }
    // Third run: the setting is off and there is no journal, so the tape starts empty.
    const auto Form = Start();
    ASSERT_NE(Form, nullptr);
    // Blank paper: thirty empty lines.
    std::string Blank;
    // Blank paper is TapeText of 30 empty lines, each ended by CR LF: 60 characters in all.
    for (int I = 0; I < 30; ++I) {
        Blank += "\r\n";
    }
    EXPECT_EQ(Form->Calculator1()->TapeText(), Blank);
}

TEST_F(TapeMenuTest, KeepTapeOffAsksNothingWhenNothingPrintedIsKept) {
    const auto Form = Start();
    ASSERT_NE(Form, nullptr);
    int Asked = 0;
    Form->AskStopKeeping = [&] {
        ++Asked;
        return false;
    };
    Form->MenuItem("KeepTape1")->trigger();
    // Asserted, because the second trigger tests turning off only if the first turned keeping on.
    ASSERT_TRUE(Form->MenuItem("KeepTape1")->isChecked());
    Form->MenuItem("KeepTape1")->trigger();
    // With nothing printed there is nothing to lose, so the confirmation is skipped; the count
    // stays 0.
    EXPECT_EQ(Asked, 0);
    EXPECT_FALSE(Form->MenuItem("KeepTape1")->isChecked());
    EXPECT_FALSE(QFileInfo::exists(DataFolder()));
}

TEST_F(TapeMenuTest, TheItemShowsWhenTheTapeIsNotBeingKept) {
    {
        TUserSettings Settings(ConfigPath());
        // Stored directly, so the next Start begins with keeping on without the menu being used.
        ASSERT_TRUE(Settings.SetKeepTape(true));
    }
    {
        SCOPED_TRACE("a copy without the single-instance lock writes nothing");
        // MayKeepTape false: the item stays checked, since the setting is on, but its label gives
        // the reason nothing is written.
        const auto Form = Start(false);
        ASSERT_NE(Form, nullptr);
        EXPECT_TRUE(Form->MenuItem("KeepTape1")->isChecked());
        EXPECT_EQ(ItemText(*Form, "KeepTape1"), QStringLiteral("&Keep Tape (not kept: no single-instance lock)"));
        // A typed line still creates nothing under the data folder.
        Type(*Form, U"1+");
        EXPECT_FALSE(QFileInfo::exists(DataFolder()));
    }
    {
        SCOPED_TRACE("a data folder that cannot be made");
        // A plain file where the data folder's parent must go, so the folder cannot be made.
        QFile Blocker(Home.path() + QStringLiteral("/data"));
        ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
        Blocker.close();
        QStringList Messages;
        std::string Printed;
        {
            const auto Form = Start(true, &Messages);
            ASSERT_NE(Form, nullptr);
            EXPECT_EQ(ItemText(*Form, "KeepTape1"), QStringLiteral("&Keep Tape (not kept: no data folder)"));
            // Exactly one message is reported for the failure.
            ASSERT_EQ(Messages.size(), 1);
            EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("the tape is not being kept: cannot make the folder ")))
                << Messages[0].toStdString();
            // The calculator goes on; once the folder can be made the next line writes the whole tape.
            Type(*Form, U"5+3=");
            // Once the blocker is gone, the next typed line makes the folder and writes the whole
            // tape, including the 5+3= lines typed while it could not.
            ASSERT_TRUE(QFile::remove(Home.path() + QStringLiteral("/data")));
            Type(*Form, U"1+");
            EXPECT_EQ(ItemText(*Form, "KeepTape1"), QStringLiteral("&Keep Tape"));
            Printed = Form->Calculator1()->TapeText();
        }
        // Started again once the first is gone (it held the journal's lock).
        const auto Again = Start();
        // The restart reads back exactly what the first form showed, so nothing typed while the
        // folder was missing was lost.
        EXPECT_EQ(Again->Calculator1()->TapeText(), Printed);
    }
}

// A second copy on the same data folder (another session of the same user) keeps its tape in memory only,
// and says why.
TEST_F(TapeMenuTest, ASecondCopyOnTheSameDataFolderSaysWhyItDoesNotKeep) {
    {
        TUserSettings Settings(ConfigPath());
        ASSERT_TRUE(Settings.SetKeepTape(true));
    }
    // First stays alive while Second starts, so First still holds the journal's lock.
    const auto First = Start();
    ASSERT_NE(First, nullptr);
    Type(*First, U"5+3=");
    QStringList Messages;
    // MayKeepTape is true, yet Second does not keep, because the lock is taken. Only one message
    // is raised.
    const auto Second = Start(true, &Messages);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(ItemText(*First, "KeepTape1"), QStringLiteral("&Keep Tape"));
    EXPECT_EQ(ItemText(*Second, "KeepTape1"), QStringLiteral("&Keep Tape (not kept: in use by another copy)"));
    ASSERT_EQ(Messages.size(), 1);
    // The check below looks for "8.00", the printed 5+3 total, to show that Second did not load
    // First's journal.
    EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("is kept by another copy of the program; it stays in memory only")))
        << Messages[0].toStdString();
    // Nothing of the first copy's was read either.
    EXPECT_EQ(Second->Calculator1()->TapeText().find("8.00"), std::string::npos);
}

TEST_F(TapeMenuTest, AnUnreadableJournalIsMovedAsideWithOneMessage) {
    {
        TUserSettings Settings(ConfigPath());
        ASSERT_TRUE(Settings.SetKeepTape(true));
    }
    // The folder and, further down, the journal get owner-only permissions. The message is then
    // expected to blame the content, "not a tape journal".
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    ASSERT_TRUE(
        QFile::setPermissions(DataFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QFile Journal(DataFolder() + QStringLiteral("/tape.journal"));
    ASSERT_TRUE(Journal.open(QIODevice::WriteOnly));
    // Arbitrary bytes that the journal reader must reject.
    Journal.write("\x7f\x45\x4c\x46 random bytes, no journal");
    Journal.close();
    ASSERT_TRUE(Journal.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QStringList Messages;
    const auto Form = Start(true, &Messages);
    ASSERT_NE(Form, nullptr);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("could not be read (not a tape journal); it was moved aside to ")))
        << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("starting with blank paper")));
    // Exactly one moved-aside copy matches the pattern; its suffix after "unreadable-" is not
    // checked.
    EXPECT_EQ(QDir(DataFolder()).entryList({QStringLiteral("tape.journal.unreadable-*")}, QDir::Files).size(), 1);
    // No suffix on the label: after moving the file aside, keeping starts again on blank paper.
    EXPECT_EQ(ItemText(*Form, "KeepTape1"), QStringLiteral("&Keep Tape"));
}

// A setting whose write failed says so on its item, as a tape that is not kept does, until a write works.
TEST_F(TapeMenuTest, ASettingThatCouldNotBeWrittenSaysSoInTheMenu) {
    // A plain file named config, so the config folder cannot be made and every settings write
    // fails.
    QFile Blocker(Home.path() + QStringLiteral("/config"));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    const auto Form = Start();
    ASSERT_NE(Form, nullptr);
    Form->MenuItem("ItemCount1")->trigger();
    // The option still takes effect in the running form even though it could not be saved.
    EXPECT_TRUE(Form->MenuItem("ItemCount1")->isChecked());
    EXPECT_EQ(ItemText(*Form, "ItemCount1"), QStringLiteral("&Item Count (not remembered: cannot write)"));
    // The suffix is per item: Keep Tape shows none until its own write fails.
    EXPECT_EQ(ItemText(*Form, "KeepTape1"), QStringLiteral("&Keep Tape"));
    Form->MenuItem("KeepTape1")->trigger();
    EXPECT_EQ(ItemText(*Form, "KeepTape1"), QStringLiteral("&Keep Tape (not remembered: cannot write)"));
    // With the blocker removed, a single successful write clears the suffix on both items.
    ASSERT_TRUE(Blocker.remove());
    Form->MenuItem("ItemCount1")->trigger();
    EXPECT_EQ(ItemText(*Form, "ItemCount1"), QStringLiteral("&Item Count"));
    EXPECT_EQ(ItemText(*Form, "KeepTape1"), QStringLiteral("&Keep Tape"));
}

TEST_F(TapeMenuTest, ItemCountFollowsTheMenuAndIsRemembered) {
    {
        const auto Form = Start();
        ASSERT_NE(Form, nullptr);
        Form->MenuItem("ItemCount1")->trigger();
        EXPECT_TRUE(Form->MenuItem("ItemCount1")->isChecked());
        EXPECT_TRUE(Form->Calculator1()->Options().Contains(coShowItemCount));
        Type(*Form, U"5+3=");
        const TTapeLines& Lines = Form->Calculator1()->TapeLines();
        // With the count shown, "5+3=" ends with two entries, a count line, the total and the
        // separator. The count line is third from the end and reads "002" for two items.
        EXPECT_EQ(Lines[Lines.size() - 3], "002");
    }
    {
        // The second run takes the option from the config. Turning it off here is checked by the
        // third run.
        const auto Form = Start();
        EXPECT_TRUE(Form->MenuItem("ItemCount1")->isChecked());
        EXPECT_TRUE(Form->Calculator1()->Options().Contains(coShowItemCount));
        Form->MenuItem("ItemCount1")->trigger();
        EXPECT_FALSE(Form->Calculator1()->Options().Contains(coShowItemCount));
    }
    const auto Form = Start();
    EXPECT_FALSE(Form->MenuItem("ItemCount1")->isChecked());
    EXPECT_FALSE(Form->Calculator1()->Options().Contains(coShowItemCount));
}

// The menu opened over a row copies that row's amount as it reads on the tape; it is greyed where there
// is no amount.
TEST_F(TapeMenuTest, CopyNumberCopiesTheAmountOfTheLineUnderTheMenu) {
    const auto Form = Start();
    ASSERT_NE(Form, nullptr);
    // Item count on, so the tape has a count line, a row that holds no amount.
    Form->MenuItem("ItemCount1")->trigger();
    Type(*Form, U"12.5-42.5=");
    TCalculator* Calculator = Form->Calculator1();
    auto* List = Calculator->findChild<TTapeListView*>();
    ASSERT_NE(List, nullptr);
    const TTapeLines& Lines = Calculator->TapeLines();
    // Row of the separator, the last printed line. The cases below count back from it.
    const auto Last = static_cast<std::int32_t>(Lines.size()) - 1;
    // Open the menu as a right click over row Index does, then read what Copy Number would do.
    auto OpenOver = [&](std::int32_t Index, QContextMenuEvent::Reason Reason) {
        // y = (Index - TopIndex) * RowHeight + 8 lands 8 pixels into row Index, counted from the
        // first visible row. For example, two rows below the top gives 2 * RowHeight + 8.
        const QPoint Local(20, (Index - List->TopIndex()) * TTapeListView::RowHeight + 8);
        const QPoint Global = List->viewport()->mapToGlobal(Local);
        // Sent to the calculator, not the list, with the position converted to its coordinates.
        // The calculator itself works out which row lies under the point.
        QContextMenuEvent Event(Reason, Calculator->mapFromGlobal(Global), Global);
        QCoreApplication::sendEvent(Calculator, &Event);
        // The enabled state is read while the menu is open, then the menu is hidden, so the next
        // case opens it afresh.
        const bool Enabled = Form->MenuItem("CopyNumber1")->isEnabled();
        Form->PopupMenu1()->hide();
        return Enabled;
    };
    // Name, row, expected enabled state and expected clipboard text. The amount is copied as
    // printed: "-30.00" for the total, "12.5" as typed.
    struct TCase {
        const char* Name;
        std::int32_t Index;
        bool Enabled;
        const char* Copied;
    } const Cases[] = {
        {"entry", Last - 4, true, "12.5"},   {"second_entry", Last - 3, true, "42.5"},
        {"item_count", Last - 2, false, ""}, {"total", Last - 1, true, "-30.00"},
        {"separator", Last, false, ""},      {"blank_paper", 0, false, ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Reset before each case, so a copy is seen to come from this case and not an earlier one.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        EXPECT_EQ(OpenOver(C.Index, QContextMenuEvent::Mouse), C.Enabled);
        if (C.Enabled) {
            Form->MenuItem("CopyNumber1")->trigger();
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(C.Copied));
        }
    }
    // From the keyboard it is the selected line's; with none selected there is nothing to copy.
    EXPECT_FALSE(OpenOver(Last - 1, QContextMenuEvent::Keyboard));
    List->SetSelectedIndex(Last - 1);
    // Opened from the keyboard at row 0 (blank paper), it is enabled, because the total row is
    // selected.
    EXPECT_TRUE(OpenOver(0, QContextMenuEvent::Keyboard));
    // Opened over the keys it has no line either.
    const QPoint OverKeys = Calculator->mapToGlobal(QPoint(20, Calculator->height() - 10));
    QContextMenuEvent Event(QContextMenuEvent::Mouse, Calculator->mapFromGlobal(OverKeys), OverKeys);
    QCoreApplication::sendEvent(Calculator, &Event);
    EXPECT_FALSE(Form->MenuItem("CopyNumber1")->isEnabled());
    Form->PopupMenu1()->hide();
}

TEST_F(TapeMenuTest, SaveWritesTextOrCsvOfThePrintedLinesAndSaysWhyItCannot) {
    const auto Form = Start();
    ASSERT_NE(Form, nullptr);
    Type(*Form, U"12.5-42.5=");
    const TTapeLines& Lines = Form->Calculator1()->TapeLines();
    struct TCase {
        const char* Name;
        TF1::TTapeFileType Type;
        std::string Expected;
    } const Cases[] = {
        {"text", TF1::TTapeFileType::Text, TapeAsText(Lines)},
        {"csv", TF1::TTapeFileType::Csv, TapeAsCsv(Lines)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString Path = Home.path() + QStringLiteral("/tape.") + QLatin1String(C.Name);
        QString Error;
        ASSERT_TRUE(Form->SaveTape(Path, C.Type, Error)) << Error.toStdString();
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::ReadOnly));
        EXPECT_EQ(File.readAll().toStdString(), C.Expected);
    }
    // Text format: each amount right-aligned in 14 characters, then a space and the operation
    // mark. "12.5" takes 10 spaces; "-30.00" takes 8. The separator is 16 underscores, and lines
    // end in a bare LF, unlike TapeText's CR LF.
    EXPECT_EQ(Cases[0].Expected, "          12.5 -\n          42.5 =\n        -30.00 *\n________________\n");
    QString Error;
    EXPECT_FALSE(
        Form->SaveTape(Home.path() + QStringLiteral("/no/such/folder/tape.txt"), TF1::TTapeFileType::Text, Error));
    EXPECT_FALSE(Error.isEmpty());
    // A folder in the file's place stays as it was.
    ASSERT_TRUE(QDir().mkpath(Home.path() + QStringLiteral("/taken.txt")));
    Error.clear();
    EXPECT_FALSE(Form->SaveTape(Home.path() + QStringLiteral("/taken.txt"), TF1::TTapeFileType::Text, Error));
    EXPECT_FALSE(Error.isEmpty());
    EXPECT_TRUE(QFileInfo(Home.path() + QStringLiteral("/taken.txt")).isDir());
}

// Printing to a PDF file: the printed lines in order, the negative total in red, a page number.
TEST_F(TapeMenuTest, PrintMakesAPdfOfThePrintedLines) {
    const QString ToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString ToImage = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // The test is skipped, not failed, when the PDF tools cannot be found.
    if (ToText.isEmpty() || ToImage.isEmpty()) {
        GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils, scripts/setup.sh) are not installed";
    }
    const auto Form = Start();
    ASSERT_NE(Form, nullptr);
    Type(*Form, U"12.5-42.5=");
    const QString Pdf = Home.path() + QStringLiteral("/tape.pdf");
    QString Error;
    ASSERT_TRUE(Form->PrintTape(Pdf, Error)) << Error.toStdString();

    QProcess Text;
    // -layout keeps the spacing, so "12.5 -" appears as one run. "-" sends the text to standard
    // output.
    Text.start(ToText, {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    ASSERT_TRUE(Text.waitForFinished(30000));
    const QString Content = QString::fromUtf8(Text.readAllStandardOutput());
    const qsizetype First = Content.indexOf(QStringLiteral("12.5 -"));
    const qsizetype Second = Content.indexOf(QStringLiteral("42.5 ="));
    const qsizetype Total = Content.indexOf(QStringLiteral("-30.00 *"));
    EXPECT_GE(First, 0) << Content.toStdString();
    // Each index must come after the one before, so the lines print in order. Only First is tested
    // against -1, and the chain implies the others were found.
    EXPECT_GT(Second, First);
    EXPECT_GT(Total, Second);
    EXPECT_TRUE(Content.contains(QStringLiteral("________________")));
    // The page number is printed as page / pages.
    EXPECT_TRUE(Content.contains(QStringLiteral("1 / 1")));

    QProcess Image;
    // Renders at 50 dpi; -singlefile names the output page.png without a page number.
    Image.start(ToImage, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                          QStringLiteral("-singlefile"), Pdf, Home.path() + QStringLiteral("/page")});
    ASSERT_TRUE(Image.waitForFinished(30000));
    const QImage Page(Home.path() + QStringLiteral("/page.png"));
    ASSERT_FALSE(Page.isNull());
    int Red = 0;
    int Dark = 0;
    for (int Y = 0; Y < Page.height(); ++Y) {
        for (int X = 0; X < Page.width(); ++X) {
            const QColor C = Page.pixelColor(X, Y);
            // Red is a strong red channel with weak green and blue. Dark means all three channels
            // are below 100.
            Red += C.red() > 150 && C.green() < 100 && C.blue() < 100 ? 1 : 0;
            Dark += C.red() < 100 && C.green() < 100 && C.blue() < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(Red, 5);
    // More than 5 red pixels for the negative total, and more dark pixels than red because the
    // other lines are black.
    EXPECT_GT(Dark, Red);

    // The document carries the program's name.
    const QString Info = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // pdfinfo is optional here; without it the document details go unchecked.
    if (!Info.isEmpty()) {
        QProcess Details;
        Details.start(Info, {Pdf});
        ASSERT_TRUE(Details.waitForFinished(30000));
        const QString Said = QString::fromUtf8(Details.readAllStandardOutput());
        // Anchored to a line start and ending in a newline, so the Title field must be exactly
        // Numvane.
        EXPECT_TRUE(Said.contains(QRegularExpression(QStringLiteral("(^|\\n)Title: +Numvane\\n"))))
            << Said.toStdString();
        EXPECT_TRUE(Said.contains(QRegularExpression(QStringLiteral("(^|\\n)Creator: +Numvane\\n"))))
            << Said.toStdString();
    }
}

// A long narrow tape on paper: margins of at least 10 mm all round, and the lines in columns side by side.
TEST_F(TapeMenuTest, PrintKeepsTenMillimetreMarginsAndFillsThePageWithColumns) {
    const QString ToImage = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString Info = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (ToImage.isEmpty() || Info.isEmpty()) {
        GTEST_SKIP() << "pdftoppm and pdfinfo (poppler-utils, scripts/setup.sh) are not installed";
    }
    const auto Form = Start();
    ASSERT_NE(Form, nullptr);
    // 300 printed lines: 75 sums of 1 + 1, four lines each.
    for (int I = 0; I < 75; ++I) {
        // Each "1+1=" prints two entries, a total and a separator. With the count off, that is 4
        // lines × 75 = 300.
        Type(*Form, U"1+1=");
    }
    const QString Pdf = Home.path() + QStringLiteral("/long.pdf");
    QString Error;
    ASSERT_TRUE(Form->PrintTape(Pdf, Error)) << Error.toStdString();
    QProcess Details;
    Details.start(Info, {Pdf});
    ASSERT_TRUE(Details.waitForFinished(30000));
    const QString Said = QString::fromUtf8(Details.readAllStandardOutput());
    const QRegularExpressionMatch Pages = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(Said);
    ASSERT_TRUE(Pages.hasMatch()) << Said.toStdString();
    // One column of a page holds about 55 lines: 300 lines in columns fill two pages, not six.
    EXPECT_LE(Pages.captured(1).toInt(), 2) << Said.toStdString();

    // At 72 dots per inch a pixel is a point: 10 mm are 28.3 pixels.
    QProcess Image;
    // At -r 72 one pixel is one point. -f 1 renders only the first page.
    Image.start(ToImage, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                          QStringLiteral("1"), QStringLiteral("-singlefile"), Pdf, Home.path() + QStringLiteral("/p")});
    ASSERT_TRUE(Image.waitForFinished(30000));
    const QImage Page(Home.path() + QStringLiteral("/p.png"));
    ASSERT_FALSE(Page.isNull());
    QRect Ink;
    std::vector<bool> InkedColumn(static_cast<std::size_t>(Page.width()), false);
    for (int Y = 0; Y < Page.height(); ++Y) {
        for (int X = 0; X < Page.width(); ++X) {
            // Gray below 200 counts as ink, including the grey edges of anti-aliased text.
            if (qGray(Page.pixel(X, Y)) < 200) {
                // The union grows Ink into the bounding box of every inked pixel.
                Ink |= QRect(X, Y, 1, 1);
                InkedColumn[static_cast<std::size_t>(X)] = true;
            }
        }
    }
    ASSERT_FALSE(Ink.isEmpty());
    // 10 mm is 10 / 25.4 × 72 ≈ 28.35 points, taken as 28.
    const int Margin = 28;
    EXPECT_GE(Ink.left(), Margin);
    EXPECT_GE(Ink.top(), Margin);
    // right() and bottom() are inclusive, so the far margins are measured from width - 1 and
    // height - 1.
    EXPECT_LE(Ink.right(), Page.width() - 1 - Margin);
    EXPECT_LE(Ink.bottom(), Page.height() - 1 - Margin);
    // Columns of text with blank stripes between them.
    int Runs = 0;
    for (std::size_t X = 0; X < InkedColumn.size(); ++X) {
        // Counts where an inked pixel column follows an empty one, or starts the page. Three or
        // more runs means at least three separate stripes of ink.
        Runs += InkedColumn[X] && (X == 0 || !InkedColumn[X - 1]) ? 1 : 0;
    }
    EXPECT_GE(Runs, 3);
}

TEST_F(TapeMenuTest, TheFileDialogsOfferADatedNameInTheFolderLastUsed) {
    // Month and day are padded to two digits, as the second check shows.
    EXPECT_EQ(DatedTapeName(QDate(2026, 12, 14)), QStringLiteral("tape-2026-12-14"));
    EXPECT_EQ(DatedTapeName(QDate(2027, 1, 5)), QStringLiteral("tape-2027-01-05"));
    const auto Form = Start();
    ASSERT_NE(Form, nullptr);
    const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no folder used yet, the dialogs offer the Documents folder if it exists as a folder,
    // else the home folder.
    EXPECT_EQ(Form->TapeFileFolder(), QFileInfo(Documents).isDir() ? Documents : QDir::homePath());
}

} // namespace
} // namespace numvane

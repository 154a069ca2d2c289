// SPDX-License-Identifier: MIT
#include "app/caption_strip.h"
#include "app/main_form.h"
#include "app/pictures.h"
#include "app/user_settings.h"
#include "app_test_support.h"
#include "control/calculator.h"
#include "platform/system_colors.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace numvane {
namespace {

using test::EnsureQtApp;

class AppearanceTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApp(); }
    void TearDown() override { ApplyLook(TLook::Classic); }

    static std::unique_ptr<TF1> LoadProgramForm() {
        std::string Error;
        auto Form = LoadMainForm(MainFormDescription(), Error);
        EXPECT_NE(Form, nullptr) << Error;
        return Form;
    }

    static QList<QAction*> AppearanceActions(const TF1& Form) {
        auto* Item = qobject_cast<QAction*>(Form.FindObject("Appearance1"));
        return Item != nullptr && Item->menu<QMenu*>() != nullptr ? Item->menu<QMenu*>()->actions() : QList<QAction*>();
    }

    static QString Checked(const TF1& Form) {
        QString Names;
        for (const QAction* Action : AppearanceActions(Form)) {
            Names += Action->isChecked() ? Action->objectName() : QString();
        }
        return Names;
    }

    // Gives the form the settings file at Path as the program does, on a light or a dark desktop.
    static void UseSettingsAt(TF1& Form, const QString& Path, bool DesktopIsDark) {
        Form.SetDesktopIsDark(DesktopIsDark);
        QStringList Said;
        Form.UseUserSettings(std::make_unique<TUserSettings>(Path), false,
                             QFileInfo(Path).absolutePath() + QStringLiteral("/data"), Said);
    }
    // A new start with the settings at Path checks the item named Item.
    static void ExpectCheckedAtTheNextStart(const QString& Path, const QString& Item) {
        SCOPED_TRACE("read back at the next start");
        const auto Next = LoadProgramForm();
        ASSERT_NE(Next, nullptr);
        UseSettingsAt(*Next, Path, false);
        EXPECT_EQ(Checked(*Next), Item);
    }
    // A pixel of the calculator's key face (between the keys) and of the tape's paper.
    static QRgb FacePixel(TF1& Form) { return Form.Calculator1()->grab().toImage().pixel(1, 300) & 0xFFFFFFu; }
    static QRgb PaperPixel(TF1& Form) { return Form.Calculator1()->grab().toImage().pixel(100, 20) & 0xFFFFFFu; }
};

TEST_F(AppearanceTest, TheSubmenuHoldsFourRadioItemsOfOneChoice) {
    const auto Form = LoadProgramForm();
    ASSERT_NE(Form, nullptr);
    const QList<QAction*> Items = AppearanceActions(*Form);
    ASSERT_EQ(Items.size(), 4);
    const char* Captions[] = {"&Classic", "&Dark", "&High Contrast", "&Follow Desktop"};
    for (int I = 0; I < 4; ++I) {
        SCOPED_TRACE(Captions[I]);
        auto* Item = qobject_cast<TMenuItem*>(Items[I]);
        ASSERT_NE(Item, nullptr);
        EXPECT_EQ(Item->text(), QString::fromLatin1(Captions[I]));
        EXPECT_TRUE(Item->isCheckable());
        EXPECT_TRUE(Item->RadioItem());
        EXPECT_EQ(Item->Tag, I);
        ASSERT_NE(Item->actionGroup(), nullptr);
        EXPECT_TRUE(Item->actionGroup()->isExclusive());
        EXPECT_EQ(Item->actionGroup(), Items[0]->actionGroup());
    }
    EXPECT_EQ(Checked(*Form), QStringLiteral("AppearanceClassic1"));
}

// Choosing an item applies its look at once (our drawing and the palette of the widgets Qt draws) and
// remembers it; a new start reads it back and checks its item.
TEST_F(AppearanceTest, ChoosingAnItemAppliesItAtOnceAndRemembersIt) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Path = Dir.filePath(QStringLiteral("numvane.conf"));
    const auto Form = LoadProgramForm();
    ASSERT_NE(Form, nullptr);
    UseSettingsAt(*Form, Path, false);
    Form->Calculator1()->HandleNeeded();
    EXPECT_EQ(FacePixel(*Form), 0xEFEFEFu);
    EXPECT_EQ(PaperPixel(*Form), 0xFFFFFFu);

    qobject_cast<QAction*>(Form->FindObject("AppearanceDark1"))->trigger();
    EXPECT_EQ(Checked(*Form), QStringLiteral("AppearanceDark1"));
    EXPECT_EQ(ActiveLook(), TLook::Dark);
    EXPECT_EQ(FacePixel(*Form), 0x353535u);
    EXPECT_EQ(PaperPixel(*Form), 0x1C1C1Cu);
    EXPECT_TRUE(IsDarkPalette(QApplication::palette()));
    EXPECT_TRUE(IsDarkPalette(QApplication::palette(Form->PopupMenu1())));
    EXPECT_EQ(TUserSettings(Path).Appearance(), TAppearance::Dark);
    ExpectCheckedAtTheNextStart(Path, QStringLiteral("AppearanceDark1"));

    // Follow Desktop on a light desktop is the classic look; the choice is remembered as such.
    qobject_cast<QAction*>(Form->FindObject("AppearanceFollowDesktop1"))->trigger();
    EXPECT_EQ(Checked(*Form), QStringLiteral("AppearanceFollowDesktop1"));
    EXPECT_EQ(ActiveLook(), TLook::Classic);
    EXPECT_EQ(FacePixel(*Form), 0xEFEFEFu);
    EXPECT_EQ(TUserSettings(Path).Appearance(), TAppearance::FollowDesktop);

    // High contrast: white face and paper, remembered by its own name.
    qobject_cast<QAction*>(Form->FindObject("AppearanceHighContrast1"))->trigger();
    EXPECT_EQ(Checked(*Form), QStringLiteral("AppearanceHighContrast1"));
    EXPECT_EQ(ActiveLook(), TLook::HighContrast);
    EXPECT_EQ(FacePixel(*Form), 0xFFFFFFu);
    EXPECT_EQ(PaperPixel(*Form), 0xFFFFFFu);
    EXPECT_EQ(TUserSettings(Path).Appearance(), TAppearance::HighContrast);
    ExpectCheckedAtTheNextStart(Path, QStringLiteral("AppearanceHighContrast1"));

    qobject_cast<QAction*>(Form->FindObject("AppearanceClassic1"))->trigger();
    EXPECT_EQ(TUserSettings(Path).Appearance(), TAppearance::Classic);
    EXPECT_FALSE(IsDarkPalette(QApplication::palette()));
}

TEST_F(AppearanceTest, FollowDesktopIsDarkOnADarkDesktop) {
    EXPECT_EQ(LookFor(TAppearance::Classic, true), TLook::Classic);
    EXPECT_EQ(LookFor(TAppearance::Dark, false), TLook::Dark);
    EXPECT_EQ(LookFor(TAppearance::FollowDesktop, false), TLook::Classic);
    EXPECT_EQ(LookFor(TAppearance::FollowDesktop, true), TLook::Dark);

    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const auto Form = LoadProgramForm();
    ASSERT_NE(Form, nullptr);
    UseSettingsAt(*Form, Dir.filePath(QStringLiteral("numvane.conf")), true);
    qobject_cast<QAction*>(Form->FindObject("AppearanceFollowDesktop1"))->trigger();
    EXPECT_EQ(ActiveLook(), TLook::Dark);
}

// In a right-to-left language the calculator and the strip still read left to right: the same pixels.
TEST_F(AppearanceTest, ARightToLeftLanguageDrawsTheSameWindow) {
    const auto Grab = [] {
        const auto Form = LoadProgramForm();
        Form->Calculator1()->HandleNeeded();
        Form->Calculator1()->ProcessButton(cbtDigit5);
        Form->Calculator1()->ProcessButton(cbtPlus);
        return std::pair{Form->Calculator1()->grab().toImage(), Form->CaptionStrip1()->grab().toImage()};
    };
    const auto LeftToRight = Grab();
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const auto RightToLeft = Grab();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(LeftToRight.first, RightToLeft.first) << "calculator";
    EXPECT_EQ(LeftToRight.second, RightToLeft.second) << "caption strip";
}

TEST_F(AppearanceTest, TheStripsNameReadsInBothLooksAndStaysSharpAtAnyScale) {
    for (const TLook Look : {TLook::Classic, TLook::Dark}) {
        const TCaptionGlyphColors C = CaptionGlyphColors(Look);
        EXPECT_GE(ContrastRatio(C.Lettering, C.Panel), 4.5);
        EXPECT_EQ(C.Strip, LookColor(Look, clNavy, TColorUse::Fill)) << "the glyph's margin is the strip's colour";
    }
    // The dark picture at the ratio 1: the stored one recoloured, with nothing of the classic colours left.
    const QImage Dark = CaptionGlyphPicture(1, TLook::Dark).toImage();
    EXPECT_EQ(Dark.size(), QSize(196, 33));
    EXPECT_EQ(Dark.pixel(100, 8) & 0xFFFFFFu, CaptionGlyphColors(TLook::Dark).Panel);
    EXPECT_EQ(Dark.pixel(44, 6) & 0xFFFFFFu, CaptionGlyphColors(TLook::Dark).LightEdge);
    // Drawn at 2: twice the pixels, and not the stored picture doubled (some 2 x 2 block is not one colour).
    const QPixmap Double = CaptionGlyphPicture(2, TLook::Classic);
    EXPECT_EQ(Double.devicePixelRatio(), 2.0);
    const QImage Big = Double.toImage();
    ASSERT_EQ(Big.size(), QSize(392, 66));
    int Split = 0;
    for (int Y = 0; Y < 66; Y += 2) {
        for (int X = 0; X < 392; X += 2) {
            const QRgb P = Big.pixel(X, Y);
            Split += P != Big.pixel(X + 1, Y) || P != Big.pixel(X, Y + 1) || P != Big.pixel(X + 1, Y + 1) ? 1 : 0;
        }
    }
    EXPECT_GT(Split, 20);
    // The close picture at 1.5: only the picture's own colours, no blend of two (sharp edges).
    for (const TLook Look : {TLook::Classic, TLook::Dark}) {
        const QImage Close = ClosePicture(1.5, Look).toImage();
        EXPECT_EQ(Close.size(), QSize(44, 33));
        std::set<QRgb> Colours;
        for (int Y = 0; Y < Close.height(); ++Y) {
            for (int X = 0; X < Close.width(); ++X) {
                Colours.insert(Close.pixel(X, Y));
            }
        }
        EXPECT_EQ(Colours.size(), 7u);
    }
}

} // namespace
} // namespace numvane

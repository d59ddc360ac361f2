// The module clock dialog and the communication dialog on their own: the
// clock record shown and built back, and the link kinds, checks and the
// state of a test call through a fake Hayes modem.
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

#include "core/LangString.h"
#include "core/ModemHayes.h"
#include "core/ModemTapi.h"
#include "dialogs/IhmDlgComConfig.h"
#include "dialogs/IhmDlgReglageHorloge.h"
#include "fakemodem/FakeModem.h"
#include "platform/Notifier.h"

namespace {

// Drives the clock dialog and the communication dialog with no real module or telephone line
// behind them. The clock tests pass records made by Horloge to SetHorloge, edit the fields and
// read the record back with GetHorloge, so bytes the dialog never shows can be checked too. The
// communication tests declare one modem on the fake modem's port, so a test call goes through the
// CModemHayes and CBaseTapi objects and its dial command can be awaited at the other end. Both
// fixtures call EnsureApp before a dialog is built.
SHorlogeModule Horloge(uint8_t s, uint8_t m, uint8_t h, uint8_t jour, uint8_t mois, uint8_t an, int8_t derive)
{
    SHorlogeModule horloge{};
    // Byte order of the record: seconds, minutes, hours, day of week, day, month, years since
    // 2000. The day of week is left at 0, so a right value read back must have been computed by
    // the dialog.
    const uint8_t octets[] = {s, m, h, 0, jour, mois, an};
    std::copy(std::begin(octets), std::end(octets), horloge.horloge);
    // Six different bytes, 0xA0 to 0xA5, so that a lost or shifted summer rule shows when the
    // record is read back.
    for (uint8_t i = 0; i < 6; ++i)
        horloge.heureEte[i] = static_cast<uint8_t>(0xA0 + i);
    // The signed drift is kept as its two's complement byte: -31 is stored as 225, and a reader
    // must cast back to int8_t.
    horloge.derive = static_cast<uint8_t>(derive);
    return horloge;
}

class ReglageHorlogeTest : public ::testing::Test {
protected:
    // The comma operator runs EnsureApp before make_unique: a widget needs a QApplication, and the
    // constructor's body would come too late. The callback returns no device, which the write test
    // relies on.
    ReglageHorlogeTest() : m_pDialogue((EnsureApp(), std::make_unique<CIhmDlgReglageHorloge>(
                                           PROGLOAD_CIBLE_SIMU_FBD, [](int32_t) { return nullptr; })))
    {
    }
    std::unique_ptr<CIhmDlgReglageHorloge> m_pDialogue;
    // Bound to the object m_pDialogue owns, so it must stay declared after it: members are
    // initialised in declaration order.
    CIhmDlgReglageHorloge& dialogue = *m_pDialogue;
};

TEST_F(ReglageHorlogeTest, datesOutOfRangeFallBackFieldByField)
{
    struct SCas {
        uint8_t jour, mois, an;
        QDate attendue;
    };
    const SCas cas[] = {
        {0, 0, 0, QDate(2000, 1, 1)},        // year byte 0, month 0: 1 January 2000
        {15, 13, 24, QDate(2024, 1, 15)},    // month 13 only
        {32, 6, 255, QDate(2255, 6, 1)},     // day 32 only; year 2255 is the last
        {31, 4, 25, QDate(2025, 4, 30)},     // a day the month lacks: its last
    };
    for (const SCas& c : cas) {
        dialogue.SetHorloge(Horloge(0, 0, 0, c.jour, c.mois, c.an, 0));
        EXPECT_EQ(dialogue.GetDate()->date(), c.attendue) << int(c.jour) << "/" << int(c.mois) << "/" << int(c.an);
    }
}

TEST_F(ReglageHorlogeTest, theRecordBuiltBackCarriesTheDayOfWeekTheDriftAndTheSummerRuleAsRead)
{
    dialogue.SetHorloge(Horloge(5, 6, 7, 1, 1, 24, -31));
    EXPECT_EQ(dialogue.GetChamp(CIhmDlgReglageHorloge::IDC_HEURES)->value(), 7);
    EXPECT_EQ(dialogue.GetChamp(CIhmDlgReglageHorloge::IDC_DERIVE)->value(), -31);

    // 2 June 2024 is a Sunday (6), 3 June a Monday (0).
    dialogue.GetDate()->setDate(QDate(2024, 6, 2));
    SHorlogeModule h = dialogue.GetHorloge();
    EXPECT_EQ(h.horloge[3], 6);
    // Index 3, the day of week, is left out here because it has its own check. The time fields
    // were not edited and must come back as 5, 6, 7.
    EXPECT_EQ((std::vector<int>{h.horloge[0], h.horloge[1], h.horloge[2], h.horloge[4], h.horloge[5], h.horloge[6]}),
              (std::vector<int>{5, 6, 7, 2, 6, 24}));
    EXPECT_EQ(static_cast<int8_t>(h.derive), -31);
    EXPECT_EQ(h.heureEte[0], 0xA0);
    EXPECT_EQ(h.heureEte[5], 0xA5);
    // Days count from Monday, one less than QDate::dayOfWeek: Sunday is 7 in Qt and 6 in the
    // record.
    dialogue.GetDate()->setDate(QDate(2024, 6, 3));
    EXPECT_EQ(dialogue.GetHorloge().horloge[3], 0);

    // Out-of-range drift and hours cannot be typed.
    QSpinBox* derive = dialogue.GetChamp(CIhmDlgReglageHorloge::IDC_DERIVE);
    // The spin box clamps to its range, so 40 becomes the maximum, 31.
    derive->setValue(40);
    EXPECT_EQ(derive->value(), 31);
}

TEST_F(ReglageHorlogeTest, writeIsOfferedOnlyOnceTheUserChangesSomething)
{
    dialogue.SetHorloge(Horloge(0, 0, 12, 1, 1, 24, 0));
    EXPECT_FALSE(dialogue.GetEcrire()->isEnabled());
    // Filling the fields from a record must leave the button disabled; this edit comes after the
    // load and so counts as the user's.
    dialogue.GetChamp(CIhmDlgReglageHorloge::IDC_MINUTES)->setValue(30);
    EXPECT_TRUE(dialogue.GetEcrire()->isEnabled());
    // Reading the clock again is no change of the user's.
    dialogue.SetHorloge(Horloge(0, 0, 12, 1, 1, 24, 0));
    EXPECT_FALSE(dialogue.GetEcrire()->isEnabled());
    // A target without a device writes nothing and keeps the button.
    dialogue.GetDate()->setDate(QDate(2030, 1, 1));
    dialogue.Ecrire();
    EXPECT_TRUE(dialogue.GetEcrire()->isEnabled());
}

TEST_F(ReglageHorlogeTest, theDateFormatFollowsTheProjectsCode)
{
    dialogue.SetHorloge(Horloge(0, 0, 0, 3, 2, 24, 0));
    // 3 February has a day and a month that are both valid either way round, so a swapped format
    // gives another text and not an error. Code 3 lies past the last format and is shown like 2.
    const std::pair<int, QString> cas[] = {{0, "03/02/2024"}, {1, "02/03/2024"}, {2, "2024/02/03"}, {3, "2024/02/03"}};
    for (const auto& [code, texte] : cas) {
        dialogue.SetFormatDate(code);
        EXPECT_EQ(dialogue.GetDate()->text(), texte) << code;
    }
    // The loop ended on code 3, yet 2 is read back: the dialog keeps the format in use, not the
    // number it was given.
    EXPECT_EQ(dialogue.GetFormatDate(), 2);
}

class ComConfigTest : public ::testing::Test {
protected:
    // m_garde refers to m_notifier, so the notifier must be declared first; it is then also
    // destroyed after the guard.
    ComConfigTest() : m_garde(m_notifier)
    {
        EnsureApp();
        SModemDeclare declare;
        declare.nom = "Modem test";
        declare.port = m_modem.PortName();
        // The list is shared by the whole process. It is replaced once the members exist, and
        // before a test builds its dialog.
        ModemsDeclares() = {declare};
    }
    // Emptied so that the next test does not find a modem whose port has gone with this fixture.
    ~ComConfigTest() override { ModemsDeclares().clear(); }

    testsupport::FakeModem m_modem;
    platform::RecordingNotifier m_notifier;
    platform::ScopedNotifier m_garde;
    CModemHayes m_lignes;
    // Takes the address of m_lignes, which must therefore be declared before it and outlive it.
    CBaseTapi m_tapi{&m_lignes};
};

TEST_F(ComConfigTest, anEmptyPortSelectsTheDefaultPortAddedToTheList)
{
    CIhmDlgComConfig dialogue(m_tapi, {"ttyS1", "ttyUSB0"});
    dialogue.SetConfig("", "", "", false);
    dialogue.show();
    // Two ports given, plus the default one that was missing from them.
    EXPECT_EQ(dialogue.GetPorts()->count(), 3);
    EXPECT_EQ(dialogue.GetPorts()->currentText(), CIhmDlgComConfig::kPortDefaut);
    EXPECT_TRUE(dialogue.GetPorts()->isEnabled());
    EXPECT_FALSE(dialogue.GetModems()->isEnabled());
    // A port the list has is selected, not added.
    dialogue.SetConfig("", "ttyUSB0", "", false);
    // Back to 2: SetConfig rebuilds the list, so the default port added by the earlier call does
    // not linger.
    EXPECT_EQ(dialogue.GetPorts()->count(), 2);
    EXPECT_EQ(dialogue.GetPorts()->currentText(), "ttyUSB0");
    // A port name may be longer than 7 characters, and a serial link needs one.
    dialogue.GetPorts()->setEditText("ttyUSB12345");
    EXPECT_EQ(dialogue.GetPorts()->currentText(), "ttyUSB12345");
    dialogue.GetPorts()->setEditText("");
    dialogue.accept();
    // A successful accept would hide the dialog, so still being visible means the empty port was
    // refused.
    EXPECT_TRUE(dialogue.isVisible());
}

TEST_F(ComConfigTest, theModemKindEnablesItsControlsAndOkWantsANumberAndAModem)
{
    CIhmDlgComConfig dialogue(m_tapi, {"ttyS0"});
    dialogue.SetConfig("Modem test", "ttyS0", "", true);
    dialogue.show();
    EXPECT_EQ(dialogue.GetModems()->currentText(), "Modem test");
    for (QWidget* w : {static_cast<QWidget*>(dialogue.GetModems()), static_cast<QWidget*>(dialogue.GetTelephone()),
                       static_cast<QWidget*>(dialogue.GetBouton(CIhmDlgComConfig::IDC_CONFIGURER))})
        EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(dialogue.GetPorts()->isEnabled());
    // The line gives no icon: its text stands beside the list.
    auto* icone = dialogue.findChild<QLabel*>(QString::number(CIhmDlgComConfig::IDC_ICONE_MODEM));
    ASSERT_NE(icone, nullptr);
    EXPECT_EQ(icone->text(), "Modem");

    dialogue.accept();
    EXPECT_TRUE(dialogue.isVisible());
    // The missing number gives exactly one message, compared with the string table so that the
    // test holds no copy of its text.
    ASSERT_EQ(m_notifier.calls.size(), 1u);
    EXPECT_EQ(m_notifier.calls[0].text, LoadLangString(37148));

    dialogue.GetTelephone()->setText("0123");
    dialogue.accept();
    EXPECT_EQ(dialogue.result(), QDialog::Accepted);
    std::string modem, port, telephone;
    bool parModem = false;
    dialogue.GetConfig(modem, port, telephone, parModem);
    EXPECT_EQ(modem, "Modem test");
    EXPECT_EQ(telephone, "0123");
    EXPECT_TRUE(parModem);
}

TEST_F(ComConfigTest, aTestCallKeepsTheDialogOpenUntilHungUp)
{
    SModemConfig config;
    config.delaiConnexion = 300;
    config.delaiGarde = 20;
    config.delaiCommande = 500;
    // The dialog takes the modem settings as an encoded block, so the delays must be set before
    // this call.
    const std::vector<uint8_t> bloc = config.Encode();
    CIhmDlgComConfig dialogue(m_tapi, {"ttyS0"});
    dialogue.SetConfig("Modem test", "ttyS0", "0123456789", true);
    dialogue.SetModemConfig(bloc.data(), bloc.size());
    dialogue.show();

    // The same method dials and hangs up: the first call connects, the second one below ends the
    // call, and the button's text follows.
    dialogue.Tester();
    ASSERT_TRUE(dialogue.IsConnecte());
    EXPECT_EQ(dialogue.GetBouton(CIhmDlgComConfig::IDC_TESTER)->text(), "&Raccrocher");
    EXPECT_FALSE(dialogue.GetBouton(1)->isEnabled());
    EXPECT_FALSE(dialogue.GetBouton(2)->isEnabled());
    EXPECT_FALSE(dialogue.GetBouton(CIhmDlgComConfig::IDC_CONFIGURER)->isEnabled());
    // The number must reach the modem unchanged after ATDT, the Hayes command for tone dialling.
    EXPECT_TRUE(m_modem.WaitForCommand("ATDT0123456789", 30000));
    // Called directly because disabled buttons are not enough: Escape, for one, reaches reject
    // without them. The dialog itself must refuse to close during a call.
    dialogue.reject();
    dialogue.accept();
    EXPECT_TRUE(dialogue.isVisible());

    dialogue.Tester();
    EXPECT_FALSE(dialogue.IsConnecte());
    EXPECT_EQ(dialogue.GetBouton(CIhmDlgComConfig::IDC_TESTER)->text(), "&Tester");
    EXPECT_TRUE(dialogue.GetBouton(1)->isEnabled());
    EXPECT_TRUE(dialogue.GetBouton(2)->isEnabled());
    dialogue.reject();
    EXPECT_FALSE(dialogue.isVisible());
}

} // namespace

// Modem calls against a fake Hayes modem on a pseudo-terminal: connection,
// the ways a call fails, partial dialling, hang-up, the lost line, and the
// behaviour without line services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LangString.h"
#include "core/ModemHayes.h"
#include "core/ModemTapi.h"
#include "fakemodem/FakeModem.h"
#include "platform/Notifier.h"
#include "platform/SerialPort.h"

namespace {

// Keeps the messages in the order they were posted, so that a test can compare whole state
// sequences. The comm pointer is stored as given; what it points to still belongs to the sender.
class CFenetreTest : public IModemFenetre {
public:
    struct SMessage {
        uint32_t message;
        uint32_t etat;
        SModemComm* comm;
    };
    void PostMessage(uint32_t message, uint32_t etat, SModemComm* comm) override
    {
        messages.push_back({message, etat, comm});
    }
    // Leaves out the message number and the comm pointer, so that a sequence of states compares
    // directly with a plain vector.
    std::vector<uint32_t> Etats() const
    {
        std::vector<uint32_t> etats;
        for (const auto& m : messages) {
            etats.push_back(m.etat);
        }
        return etats;
    }
    std::vector<SMessage> messages;
};

// A list box held in memory. As in the real control, -1 means that nothing is selected, and
// emptying the list also drops the selection.
class CListeTest : public IModemListe {
public:
    int GetCount() const override { return static_cast<int>(items.size()); }
    int GetCurSel() const override { return selection; }
    void ResetContent() override
    {
        items.clear();
        selection = -1;
    }
    void AddString(const std::string& texte) override { items.push_back(texte); }
    // An index past the end clears the selection: with two items, 2 gives -1. The items must
    // therefore be added before the selection is set.
    void SetCurSel(int index) override { selection = index < GetCount() ? index : -1; }
    // Only the fact that an icon was set is recorded, not which one.
    void SetIcon(int) override { icone = true; }
    void SetIconText(const std::string& texte) override { texteIcone = texte; }

    std::vector<std::string> items;
    int selection = -1;
    bool icone = false;
    std::string texteIcone;
};

// Expected messages are looked up by identifier, so the tests do not depend on the wording of the
// texts.
std::string Texte(uint32_t id)
{
    return LoadLangString(id);
}

// Sets up one declared modem on the fake's port and a recorder for the message boxes. The member
// order matters: m_tapi takes the address of m_lignes and must be destroyed before it, and m_garde
// refers to m_notifier in the same way.
class ModemTapiTest : public ::testing::Test {
protected:
    ModemTapiTest() : m_garde(m_notifier)
    {
        // The declared modem points at the pseudo-terminal of the fake, so the real serial code
        // runs. The short delays let the case of a silent modem time out well within the waits of
        // the tests.
        SModemDeclare declare;
        declare.nom = "Modem test";
        declare.port = m_modem.PortName();
        ModemsDeclares() = {declare};
        m_config.delaiConnexion = 300;
        m_config.delaiGarde = 20;
        m_config.delaiCommande = 500;
        m_bloc = m_config.Encode();
    }
    ~ModemTapiTest() override
    {
        // Members are destroyed in reverse order, so m_fenetre goes before m_tapi. Shutting down
        // here ends any call while the window still exists to receive its messages.
        m_tapi.Shutdown();
        // The list of declared modems is shared by the whole program; a modem left in it would be
        // seen by the next test.
        ModemsDeclares().clear();
    }

    // May be called several times in one test, so Initialize has to succeed again on an object
    // that is already initialised. The block passed along brings the short delays to the call.
    bool Appeler(const std::string& numero)
    {
        EXPECT_TRUE(m_tapi.Initialize(&m_fenetre));
        return m_tapi.MakeCall("Modem test", numero, m_bloc.data(), m_bloc.size());
    }
    // Gives the texts of the message boxes in the order they were shown, for comparison with a
    // list of expected ones.
    std::vector<std::string> Textes() const
    {
        std::vector<std::string> textes;
        for (const auto& call : m_notifier.calls) {
            textes.push_back(call.text);
        }
        return textes;
    }

    testsupport::FakeModem m_modem;
    platform::RecordingNotifier m_notifier;
    platform::ScopedNotifier m_garde;
    SModemConfig m_config;
    std::vector<uint8_t> m_bloc;
    CModemHayes m_lignes;
    CBaseTapi m_tapi{&m_lignes};
    CFenetreTest m_fenetre;
};

TEST_F(ModemTapiTest, connectsHandsThePortOverAndHangsUp)
{
    ASSERT_TRUE(Appeler("0123456789"));
    // WaitForCallState gives 0 once the wanted state is reached; a call that ends some other way
    // gives 1, as the failing calls further down show.
    ASSERT_EQ(0, m_tapi.WaitForCallState(LINECALLSTATE_CONNECTED, 2000));

    // The modem is reset before it is dialled, and a number without pause characters goes out in a
    // single dial command.
    EXPECT_EQ((std::vector<std::string>{"ATZ", "ATDT0123456789"}), m_modem.Commands());
    ASSERT_EQ((std::vector<uint32_t>{LINECALLSTATE_DIALING, LINECALLSTATE_CONNECTED}), m_fenetre.Etats());
    // Taken as a copy, because further messages may make the vector move its elements while this
    // one is still in use.
    const CFenetreTest::SMessage connecte = m_fenetre.messages.back();
    EXPECT_EQ(WM_MODEM_ETAT, connecte.message);
    ASSERT_NE(nullptr, connecte.comm);
    ASSERT_NE(nullptr, connecte.comm->port);
    EXPECT_EQ(CBaseTapi::DELAI_COMM_MS, connecte.comm->delaiLecture);
    EXPECT_EQ(CBaseTapi::DELAI_COMM_MS, connecte.comm->delaiEcriture);
    EXPECT_FALSE(connecte.comm->abandonSurErreur);

    // The port carries the data both ways once connected.
    const std::string donnees = ":0103000000010A\r\n";
    // The return value must be the full 17 bytes; a short write would also spoil the comparison
    // with what the modem received.
    ASSERT_EQ(donnees.size(), connecte.comm->port->Write(reinterpret_cast<const uint8_t*>(donnees.data()),
                                                         donnees.size(), 1000));
    m_modem.Send("reponse");
    ASSERT_EQ(platform::WaitResult::Ready, connecte.comm->port->WaitReadable(1000));
    // The buffer is larger than the seven bytes sent, so the count also shows that nothing else,
    // such as the rest of the CONNECT line, was left in the port.
    uint8_t lu[16] = {};
    EXPECT_EQ(7, connecte.comm->port->Read(lu, sizeof lu));
    EXPECT_EQ("reponse", std::string(reinterpret_cast<const char*>(lu), 7));
    // The link, once it holds the port, keeps the data for itself: pumping
    // takes nothing from it.
    connecte.comm->tenueParLiaison = true;
    m_modem.Send("x");
    m_tapi.Pump(50);
    // A wait of zero only asks whether the byte is there. Had Pump read the "x", this would time
    // out.
    EXPECT_EQ(platform::WaitResult::Ready, connecte.comm->port->WaitReadable(0));
    EXPECT_EQ(donnees, m_modem.Data());

    // Cleared so that the comparison below sees only the states of the hang-up.
    m_fenetre.messages.clear();
    EXPECT_TRUE(m_tapi.HangUp());
    EXPECT_FALSE(m_tapi.IsCallInProgress());
    EXPECT_EQ(nullptr, m_tapi.GetComm());
    EXPECT_EQ("ATH0", m_modem.Commands().back());
    // Both are checked because the modem has to leave data mode before it can obey the hang-up
    // command at all.
    EXPECT_FALSE(m_modem.InDataMode());
    EXPECT_FALSE(m_modem.OffHook());
    EXPECT_EQ((std::vector<uint32_t>{LINECALLSTATE_DISCONNECTED, LINECALLSTATE_IDLE}), m_fenetre.Etats());
    EXPECT_TRUE(m_notifier.calls.empty());

    // The line is free for the next call; a block that is no configuration
    // leaves the modem's own.
    m_modem.SetDialReply("CONNECT 115200");
    // Three bytes cannot be a configuration, since an encoded block has 24. The call must still go
    // through.
    const uint8_t abime[] = {1, 2, 3};
    ASSERT_TRUE(m_tapi.MakeCall("Modem test", "42", abime, sizeof abime));
    EXPECT_EQ(0, m_tapi.WaitForCallState(LINECALLSTATE_CONNECTED, 2000));
}

TEST_F(ModemTapiTest, callsThatDoNotConnectEndAndHangUp)
{
    struct Cas {
        const char* reponse;
        uint32_t etat;
    };
    // An empty answer is a modem that stays silent until the connection
    // time-out, which stops the dialling.
    const Cas cas[] = {
        {"BUSY", LINECALLSTATE_BUSY},
        {"NO CARRIER", LINECALLSTATE_DISCONNECTED},
        {"NO ANSWER", LINECALLSTATE_DISCONNECTED},
        {"NO DIALTONE", LINECALLSTATE_DISCONNECTED},
        {"", LINECALLSTATE_DISCONNECTED},
    };
    // The same m_tapi serves every round, so each call also proves that the failed one before it
    // gave the line back.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.reponse);
        m_modem.SetDialReply(c.reponse);
        m_fenetre.messages.clear();
        ASSERT_TRUE(Appeler("5551234"));
        // The result 1 says that the call ended without connecting. The limit is far above the 300
        // set as connection delay, so the silent modem ends by its own time-out and not by this
        // wait.
        EXPECT_EQ(1, m_tapi.WaitForCallState(LINECALLSTATE_CONNECTED, 3000));

        EXPECT_FALSE(m_tapi.IsCallInProgress());
        const std::vector<uint32_t> etats = m_fenetre.Etats();
        // Dialling, at least one state from the hang-up, and the cause. The assertion also keeps
        // front() and back() from being used on an empty vector.
        ASSERT_GE(etats.size(), 3u);
        EXPECT_EQ(LINECALLSTATE_DIALING, etats.front());
        // The hang-up is told first, then the state that caused it.
        EXPECT_EQ(c.etat, etats.back());
        EXPECT_EQ(nullptr, m_fenetre.messages.back().comm);
        // The hang-up command is sent even when the modem itself has reported the end of the call.
        EXPECT_EQ("ATH0", m_modem.Commands().back());
        EXPECT_FALSE(m_modem.OffHook());
        EXPECT_TRUE(m_notifier.calls.empty());
    }
}

// Hung up before the connection is seen, while the modem answers the dial
// with CONNECT: the character that stops the dial reaches a modem already in
// data mode, so the hang-up goes through the escape sequence.
TEST_F(ModemTapiTest, aHangUpAsTheFarEndAnswersLeavesTheDataModeFirst)
{
    ASSERT_TRUE(Appeler("0123456789"));
    // Nothing pumps m_tapi between here and HangUp, so it still believes it is dialling while the
    // modem goes into data mode on its own.
    ASSERT_NE(LINECALLSTATE_CONNECTED, m_tapi.GetCallState());
    ASSERT_TRUE(m_modem.WaitForDataMode(5000));
    EXPECT_TRUE(m_tapi.HangUp());
    EXPECT_FALSE(m_tapi.IsCallInProgress());
    EXPECT_EQ("ATH0", m_modem.Commands().back());
    EXPECT_FALSE(m_modem.InDataMode());
    EXPECT_FALSE(m_modem.OffHook());
    // Without the escape sequence the modem would take the command for data and pass it on, and it
    // would turn up here.
    EXPECT_EQ(std::string::npos, m_modem.Data().find("ATH0")) << m_modem.Data();
}

TEST_F(ModemTapiTest, partialDiallingWithThePromptInBetween)
{
    // Partial dialling and '@' are supported, waiting for a dial tone is not. The number below is
    // therefore cut at 'W' and '?' into "0", "123@4" and "56".
    ModemsDeclares()[0].capacites = LINEADDRCAPFLAGS_PARTIALDIAL | LINEADDRCAPFLAGS_DIALQUIET;
    ASSERT_TRUE(Appeler("0W123@4?56"));
    ASSERT_EQ(0, m_tapi.WaitForCallState(LINECALLSTATE_CONNECTED, 2000));

    // '@' is handled by the modem; 'W' and '?' are not.
    EXPECT_EQ((std::vector<std::string>{"ATZ", "ATDT0;", "ATDT123@4;", "ATDT56"}), m_modem.Commands());
    // There is one prompt per cut, in the order of the number: the first for 'W', the second for
    // '?'. The semicolon ending all but the last dial command keeps the modem in command mode
    // meanwhile.
    EXPECT_EQ((std::vector<std::string>{"Wait for the second dial tone",
                                        "Press OK when you are ready to continue dialing"}),
              Textes());

    m_tapi.HangUp();
    m_notifier.calls.clear();
    // Without partial dialling a number that has to be cut cannot be dialled at all. The call
    // fails with a single message and no prompt; the shutdown makes Appeler initialise again with
    // the changed capabilities.
    ModemsDeclares()[0].capacites = 0;
    m_tapi.Shutdown();
    EXPECT_FALSE(Appeler("0W1"));
    EXPECT_EQ(std::vector<std::string>{Texte(37140)}, Textes());
    EXPECT_FALSE(m_tapi.IsCallInProgress());
}

TEST_F(ModemTapiTest, numberPieces)
{
    // Each expected piece is the digits followed by the character that ended it; 0 marks the last
    // piece.
    struct Cas {
        const char* numero;
        uint32_t capacites;
        std::vector<std::pair<std::string, char>> morceaux;
    };
    // With these three flags '$', '@' and 'W' stay in the number for the modem to handle. No flag
    // covers '?', which cuts in either case.
    const uint32_t tout = LINEADDRCAPFLAGS_DIALBILLING | LINEADDRCAPFLAGS_DIALQUIET | LINEADDRCAPFLAGS_DIALDIALTONE;
    // A number with n cuts gives n + 1 pieces, even empty ones: "W" alone gives two. The cutting
    // character is kept as typed, so 'w' stays in lower case.
    const Cas cas[] = {
        {"0123", 0, {{"0123", 0}}},
        {"9W01$2@3", tout, {{"9W01$2@3", 0}}},
        {"9w01$2@3", 0, {{"9", 'w'}, {"01", '$'}, {"2", '@'}, {"3", 0}}},
        {"1?2", tout, {{"1", '?'}, {"2", 0}}},
        {"W", 0, {{"", 'W'}, {"", 0}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.numero);
        std::vector<std::pair<std::string, char>> morceaux;
        for (const auto& m : CBaseTapi::DecouperNumero(c.numero, c.capacites)) {
            morceaux.emplace_back(m.numero, m.coupure);
        }
        EXPECT_EQ(c.morceaux, morceaux);
    }
    EXPECT_STREQ("Wait for the credit card bong tone", CBaseTapi::InviteCoupure('$'));
    EXPECT_STREQ("Wait for the remote end to answer", CBaseTapi::InviteCoupure('@'));
}

TEST_F(ModemTapiTest, failuresBeforeDialling)
{
    // A modem that refuses its initialisation.
    m_modem.SetReply("ATZ", "ERROR");
    // The refusal comes at the reset, before any digit is dialled, so MakeCall itself fails and
    // there is no state to wait for.
    EXPECT_FALSE(Appeler("1"));
    EXPECT_EQ(std::vector<std::string>{Texte(37133)}, Textes());
    EXPECT_FALSE(m_tapi.IsCallInProgress());
    EXPECT_EQ(0, m_tapi.VerifyUsableLine(0)); // the port was given back

    // A modem nobody declared.
    m_notifier.calls.clear();
    EXPECT_FALSE(m_tapi.MakeCall("Autre modem", "1"));
    // The text contains a placeholder that is filled with the name asked for, so the expected text
    // is formatted the same way.
    EXPECT_EQ(std::vector<std::string>{platform::FormatText(Texte(37139), "Autre modem")}, Textes());
    EXPECT_FALSE(m_tapi.MakeCall("", "1"));

    // No modem at all: the user is offered to declare one.
    m_tapi.Shutdown();
    ModemsDeclares().clear();
    m_notifier.calls.clear();
    // The answer has to be queued before the call, because the recorder replies as soon as the
    // question is put.
    m_notifier.answers = {platform::IDNO};
    EXPECT_FALSE(m_tapi.MakeCall("Modem test", "1"));
    EXPECT_EQ(std::vector<std::string>{Texte(37147)}, Textes());
    // The style also carries bits for the icon and the default button; the mask leaves only the
    // set of buttons to compare.
    EXPECT_EQ(platform::MB_YESNO, m_notifier.calls[0].style & platform::MB_TYPEMASK);
}

TEST_F(ModemTapiTest, aLostLineIsToldAndHungUp)
{
    ASSERT_TRUE(Appeler("1"));
    ASSERT_EQ(0, m_tapi.WaitForCallState(LINECALLSTATE_CONNECTED, 2000));
    m_fenetre.messages.clear();

    m_modem.Vanish();
    // The loss is noticed while pumping, so the loop has to pump and not just wait. It gives up
    // after 100 rounds of 20 ms, about two seconds, and stops early once the call is gone.
    for (int i = 0; i < 100 && m_tapi.IsCallInProgress(); ++i) {
        m_tapi.Pump(20);
    }
    EXPECT_FALSE(m_tapi.IsCallInProgress());
    EXPECT_EQ(std::vector<std::string>{Texte(37141)}, Textes());
    // at() throws on an empty list, so a missing message fails the test instead of reading outside
    // the vector.
    EXPECT_EQ(LINECALLSTATE_DISCONNECTED, m_fenetre.Etats().at(0));
}

TEST_F(ModemTapiTest, modemListAndConfiguration)
{
    // A second modem whose port cannot be used. It keeps its place in the list, as "Line
    // Unavailable", so that positions in the list still match device numbers.
    SModemDeclare sansPort;
    sansPort.nom = "Sans port";
    sansPort.port = "a b";
    ModemsDeclares().push_back(sansPort);
    ASSERT_TRUE(m_tapi.Initialize(&m_fenetre));
    CListeTest liste;
    // The list starts with old content to show that filling replaces it. The selection 1 must
    // survive, although ResetContent sets it to -1.
    liste.items = {"ancien", "choisi"};
    liste.selection = 1;
    m_tapi.FillLineList(liste);
    EXPECT_EQ((std::vector<std::string>{"Modem test", "Line Unavailable"}), liste.items);
    EXPECT_EQ(1, liste.selection);
    EXPECT_FALSE(liste.icone);
    EXPECT_EQ("Modem", liste.texteIcone);
    // For this line the check gives 1, the one code that the table of usable-line cases at the end
    // does not cover.
    EXPECT_EQ(1, m_tapi.VerifyUsableLine(1));

    // Without a modem panel there is nothing to edit the block with.
    EXPECT_FALSE(m_tapi.PreConfigureDevice("Modem test", m_bloc).has_value());
    // Adding a modem needs the panel too, but here the user is told, whereas PreConfigureDevice
    // just returns nothing.
    m_tapi.AddModem();
    EXPECT_EQ(std::vector<std::string>{Texte(37133)}, Textes());

    // Stands in for the user at the modem panel. It notes what it was shown and changes a single
    // delay, so that the test can tell edited values from values merely carried through.
    struct CPanneau : IModemPanneau {
        bool AjouterModem() override
        {
            // Cancelling returns before the list is touched, so no half-declared modem is left
            // behind.
            if (annule)
                return false;
            SModemDeclare nouveau;
            nouveau.nom = "Nouveau";
            nouveau.port = "ttyS9";
            ModemsDeclares().push_back(nouveau);
            return true;
        }
        bool EditerConfiguration(const SModemDeclare& modem, SModemConfig& config) override
        {
            vu = modem.nom;
            recu = config.delaiConnexion;
            config.delaiConnexion = 45000;
            return true;
        }
        std::string vu;
        uint32_t recu = 0;
        bool annule = false;
    } panneau;
    // Only the address is registered, and panneau is a local of this test. It has to be
    // unregistered at the end, before it goes out of scope.
    SetModemPanneau(&panneau);
    const auto bloc = m_tapi.PreConfigureDevice("Modem test", m_bloc);
    ASSERT_TRUE(bloc.has_value());
    EXPECT_EQ("Modem test", panneau.vu);
    // 300 is the delay set by the fixture, which proves that the block was decoded before the
    // panel saw it.
    EXPECT_EQ(300u, panneau.recu);
    const auto config = SModemConfig::Decode(bloc->data(), bloc->size());
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(45000u, config->delaiConnexion);
    // A field the panel did not touch comes back with the value it had in the original block.
    EXPECT_EQ(m_config.delaiGarde, config->delaiGarde);

    // The panel cancelled: no modem, and no error either.
    panneau.annule = true;
    // The earlier failure without a panel is already recorded, so the count is compared instead of
    // expecting an empty list.
    const size_t avant = Textes().size();
    m_tapi.AddModem();
    m_tapi.Pump(0);
    EXPECT_EQ(avant, Textes().size());
    EXPECT_EQ(2u, m_tapi.GetDeviceCount());
    // A modem declared while registered becomes a new line device.
    panneau.annule = false;
    m_tapi.AddModem();
    m_tapi.Pump(0);
    EXPECT_EQ(3u, m_tapi.GetDeviceCount());
    SetModemPanneau(nullptr);
}

TEST(ModemConfigTest, blockRoundTripAndRefusals)
{
    SModemConfig config;
    config.vitesse = 9600;
    config.delaiConnexion = 90000;
    config.delaiGarde = 1200;
    config.delaiCommande = 2500;
    config.format = 1;
    std::vector<uint8_t> bloc = config.Encode();
    ASSERT_EQ(24u, bloc.size());
    // The first 12 bytes pin the stored layout, low byte first: 24 is the size of the block, and
    // 0x80, 0x25 is 0x2580, the speed 9600. Changing this order would make blocks saved earlier
    // unreadable.
    EXPECT_EQ((std::vector<uint8_t>{'Q', 'M', 'D', 'M', 24, 0, 1, 0, 0x80, 0x25, 0, 0}),
              std::vector<uint8_t>(bloc.begin(), bloc.begin() + 12));
    const auto relu = SModemConfig::Decode(bloc.data(), bloc.size());
    ASSERT_TRUE(relu.has_value());
    EXPECT_EQ(9600u, relu->vitesse);
    EXPECT_EQ(90000u, relu->delaiConnexion);
    EXPECT_EQ(1200u, relu->delaiGarde);
    EXPECT_EQ(2500u, relu->delaiCommande);
    EXPECT_EQ(1u, relu->format);

    EXPECT_FALSE(SModemConfig::Decode(nullptr, 0).has_value());
    // One byte short of the full 24 is enough for a refusal.
    EXPECT_FALSE(SModemConfig::Decode(bloc.data(), 23).has_value());
    struct Cas {
        size_t offset;
        uint8_t valeur;
    };
    // Each case spoils one byte: the opening letters, the size, the byte at 6, the speed and the
    // byte at 20. For the speed, 0x81 makes 9601, which is refused as a value.
    for (const Cas& c : {Cas{0, 'X'}, Cas{4, 25}, Cas{6, 2}, Cas{8, 0x81}, Cas{20, 2}}) {
        // Every round starts from a fresh copy, so only one byte is wrong at a time.
        std::vector<uint8_t> abime = bloc;
        abime[c.offset] = c.valeur;
        EXPECT_FALSE(SModemConfig::Decode(abime.data(), abime.size()).has_value()) << c.offset;
    }
}

TEST(ModemHayesTest, resultCodes)
{
    using R = CModemHayes::Resultat;
    // Answers are matched without regard to case and may carry a speed, as in "CONNECT 9600"; the
    // numeric forms count too. The echo "ATDT123" must give Aucun, or the modem's echo of a
    // command would pass for its answer.
    const std::pair<const char*, R> cas[] = {
        {"OK", R::Ok},           {"CONNECT 9600", R::Connect}, {"connect", R::Connect},
        {"BUSY", R::Occupe},     {"NO CARRIER", R::PasDePorteuse}, {"NO ANSWER", R::PasDeReponse},
        {"NO DIALTONE", R::PasDeTonalite}, {"ERROR", R::Erreur}, {"RING", R::Ring},
        {"ATDT123", R::Aucun},   {"0", R::Ok},                 {"7", R::Occupe},
        {"10", R::Connect},      {"Hayes compatible", R::Aucun},
    };
    for (const auto& [ligne, attendu] : cas) {
        EXPECT_EQ(attendu, CModemHayes::Classer(ligne)) << ligne;
    }
}

// Without line services every line function is unavailable, and the calls
// of the program fail quietly.
TEST(ModemSansServiceTest, everythingIsUnavailableWithoutACrash)
{
    platform::RecordingNotifier notifier;
    platform::ScopedNotifier garde(notifier);
    // The interface itself is used as the object, so what runs below are its own default bodies.
    IModemLignes absent;
    uint32_t n = 0;
    SModemDevCaps caps;
    SModemCallStatus statut;
    SModemComm* comm = nullptr;
    platform::ISerialPort* port = nullptr;
    std::vector<uint8_t> bloc;
    int icone = 0;
    // The functions that return something get real variables to write to, so the refusal comes
    // from the missing services and not from a null argument.
    const int32_t resultats[] = {
        absent.Initialize(&n),
        absent.Shutdown(),
        absent.NegotiateAPIVersion(0, MODEM_API_VERSION_MIN, MODEM_API_VERSION, &n),
        absent.GetDevCaps(0, &caps),
        absent.GetAddressCaps(0, &n),
        absent.GetAddressStatus(0, &n),
        absent.GetCallStatus(0, &statut),
        absent.Open(0, &n),
        absent.Close(0),
        absent.SetStatusMessages(0, 0, 0),
        absent.MakeCall(0, &n, "1"),
        absent.Dial(0, "1"),
        absent.Drop(0),
        absent.DeallocateCall(0),
        absent.GetID(0, &comm),
        absent.GetLineID(0, &port),
        absent.GetDevConfig(0, &bloc),
        absent.SetDevConfig(0, nullptr, 0),
        absent.ConfigDialogEdit(0, bloc, &bloc),
        absent.TranslateDialog(0),
        absent.GetIcon(0, &icone),
    };
    for (int32_t resultat : resultats) {
        // The cast is needed because the constant does not fit a signed 32-bit integer, while the
        // line functions return negative error codes.
        EXPECT_EQ(static_cast<int32_t>(0x80000049), resultat);
    }

    CFenetreTest fenetre;
    CBaseTapi tapi(&absent);
    EXPECT_FALSE(tapi.Initialize(&fenetre));
    EXPECT_FALSE(tapi.MakeCall("Modem", "1"));
    EXPECT_FALSE(tapi.PreConfigureDevice("Modem").has_value());
    CListeTest liste;
    tapi.FillLineList(liste);
    EXPECT_TRUE(liste.items.empty());
    EXPECT_EQ("Modem", liste.texteIcone);
    // Shutting down succeeds even though Initialize failed, so callers need not remember whether
    // it worked.
    EXPECT_EQ(1, tapi.Shutdown());
    EXPECT_TRUE(notifier.calls.empty());
}

TEST(ModemSansServiceTest, lineErrorsAndTheirMessages)
{
    platform::RecordingNotifier notifier;
    platform::ScopedNotifier garde(notifier);
    IModemLignes absent;
    CBaseTapi tapi(&absent);
    // The result 1 lets the caller go on or try again, 0 makes it give up. The two
    // LINEERR_RESOURCEUNAVAIL rows show it: the same error gives 1 after Retry and 0 after Cancel.
    struct Cas {
        int32_t code;
        std::vector<int> reponses;
        uint32_t message; // 0: none
        int resultat;
    };
    const Cas cas[] = {
        {0, {}, 0, 1},
        {7, {}, 0, 0},
        {LINEERR_INIFILECORRUPT, {}, 0, 1},
        {LINEERR_INVALLOCATION, {}, 0, 1},
        {LINEERR_NODRIVER, {}, 37143, 0},
        {LINEERR_NOMEM, {}, 37145, 0},
        {LINEERR_OPERATIONFAILED, {}, 37133, 0},
        {LINEERR_RESOURCEUNAVAIL, {platform::IDRETRY}, 37146, 1},
        {LINEERR_RESOURCEUNAVAIL, {platform::IDCANCEL}, 37146, 0},
        {LINEERR_REINIT, {}, 0, 0},
        {LINEERR_NOMULTIPLEINSTANCE, {}, 37144, 0},
        {LINEERR_OPERATIONUNAVAIL, {}, 0, 0},
    };
    for (const Cas& c : cas) {
        // Shown in hexadecimal, since the error codes are negative as signed numbers and hard to
        // recognise in decimal.
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        notifier.calls.clear();
        notifier.answers.assign(c.reponses.begin(), c.reponses.end());
        EXPECT_EQ(c.resultat, tapi.HandleLineError(c.code));
        if (c.message) {
            // Exactly one box is required, and the assertion has to come before calls[0] is read.
            ASSERT_EQ(1u, notifier.calls.size());
            EXPECT_EQ(LoadLangString(c.message), notifier.calls[0].text);
        } else {
            EXPECT_TRUE(notifier.calls.empty());
        }
    }
}

// The usable-line check reports the first thing the line lacks, the data
// port of the open line last.
TEST(ModemSansServiceTest, aLineThatCannotCarryACallSaysWhatItLacks)
{
    // By default this line has everything a call needs. Each case takes one thing away, so the
    // code returned can only come from that.
    struct CLignesReglables : IModemLignes {
        int32_t Initialize(uint32_t* devices) override
        {
            *devices = 1;
            return 0;
        }
        int32_t NegotiateAPIVersion(uint32_t, uint32_t, uint32_t, uint32_t* version) override
        {
            *version = MODEM_API_VERSION;
            return 0;
        }
        int32_t GetDevCaps(uint32_t, SModemDevCaps* caps) override
        {
            caps->aUnNom = true;
            caps->nom = "Ligne";
            caps->modesPorteuse = porteuse;
            caps->modesMedia = media;
            caps->fonctions = fonctions;
            return 0;
        }
        int32_t Open(uint32_t, uint32_t* line) override
        {
            *line = 1;
            return ouverture;
        }
        int32_t Close(uint32_t) override { return 0; }
        int32_t GetAddressStatus(uint32_t, uint32_t* features) override
        {
            *features = adresse;
            return 0;
        }
        // The pointer handed out is to a member, so it is good only as long as this line object
        // lives.
        int32_t GetLineID(uint32_t, platform::ISerialPort** port) override
        {
            *port = avecPort ? &donnees : nullptr;
            return avecPort ? 0 : LINEERR_OPERATIONFAILED;
        }
        // The check only needs a port to exist. This one accepts nothing and never has data, but
        // its functions are pure in the interface and must be defined.
        struct CPortMuet : platform::ISerialPort {
            std::size_t Write(const std::uint8_t*, std::size_t, int) override { return 0; }
            platform::WaitResult WaitReadable(int) override { return platform::WaitResult::TimedOut; }
            long Read(std::uint8_t*, std::size_t) override { return 0; }
            bool TakeLineErrors() override { return false; }
            void PurgeOutput() override {}
            void PurgeInput() override {}
        } donnees;
        uint32_t porteuse = LINEBEARERMODE_VOICE;
        uint32_t media = LINEMEDIAMODE_DATAMODEM;
        uint32_t fonctions = LINEFEATURE_MAKECALL;
        int32_t ouverture = 0;
        uint32_t adresse = LINEADDRFEATURE_MAKECALL;
        bool avecPort = true;
    };
    struct Cas {
        const char* nom;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // line to change as their argument.
        void (*changer)(CLignesReglables&);
        int code;
    };
    // The codes rise in the order of the checks: voice, data modem, make-call, opening the line,
    // the address, and at last the port.
    const Cas cas[] = {
        {"usable", [](CLignesReglables&) {}, 0},
        {"no voice", [](CLignesReglables& l) { l.porteuse = 0; }, 2},
        {"no data modem", [](CLignesReglables& l) { l.media = 0; }, 3},
        {"no make-call", [](CLignesReglables& l) { l.fonctions = 0; }, 4},
        {"held by another", [](CLignesReglables& l) { l.ouverture = LINEERR_ALLOCATED; }, 5},
        {"address cannot call", [](CLignesReglables& l) { l.adresse = 0; }, 6},
        {"no data port", [](CLignesReglables& l) { l.avecPort = false; }, 7},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A fresh line each round keeps the change of one case out of the next. It is built before
        // tapi, which holds its address, and so outlives it.
        CLignesReglables lignes;
        c.changer(lignes);
        CBaseTapi tapi(&lignes);
        ASSERT_TRUE(tapi.Initialize(nullptr, false));
        EXPECT_EQ(c.code, tapi.VerifyUsableLine(0));
    }
}

} // namespace

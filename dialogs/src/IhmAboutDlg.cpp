/*
 * Gathers the name and version of each component the program lists, and shows them in a small
 * dialog box. LignesProgramme builds the name and version pairs from the global component objects,
 * the catalogue and the program's own number. The constructor only lays out the pairs it is given,
 * so gathering and display stay separate. Texts come in code page 1252 and are converted on their
 * way into Qt.
 */
#include "dialogs/IhmAboutDlg.h"

#include "frames/Menus.h"

#include "core/DevCatalogue.h"
#include "core/DllEnsemble.h"
#include "core/DllGlobals.h"
#include "core/DllMetier.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum : uint32_t {
    IDS_TITRE = 36037,
    IDS_COMPOSANTS = 36038,
    IDS_ELEMENT = 36039,
    IDS_VERSION = 36040,
    IDS_PRODUIT = 36205,
    IDS_CATALOGUE = 34312,
};

// The program's own version.
constexpr int kVersion[3] = {2, 0, 7};

// Goes through UTF-8 because QString has no direct reader for code page 1252; without this step
// accented letters would come out wrong.
QString Q(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

std::pair<std::string, std::string> Ligne(const CDllBase& dll)
{
    std::string nom;
    std::string version;
    dll.GetFileName(nom);
    dll.GetVersionText(version);
    return {nom, version};
}

} // namespace

CAboutDlg::Lignes CAboutDlg::LignesProgramme()
{
    Lignes lignes;
    for (const CDllMetier* metier : g_GestMetier.GetMetiers())
        lignes.push_back(Ligne(*metier));
    // The casts give the addresses one common pointer type, which the braced list needs before it
    // can be looped over.
    for (const CDllBase* dll : {static_cast<CDllBase*>(&g_DllModeleLogique), static_cast<CDllBase*>(&g_DllCompilateur),
             static_cast<CDllBase*>(&g_DllMonitoring), static_cast<CDllBase*>(&g_DllVariables),
             static_cast<CDllBase*>(&g_DllSimulationFbd), static_cast<CDllBase*>(&g_DllSimulationLd),
             static_cast<CDllBase*>(&g_DllDecompilateur), static_cast<CDllBase*>(&g_DllChargeur),
             static_cast<CDllBase*>(&g_DllCommunication)})
        lignes.push_back(Ligne(*dll));
    // The module software's version is not known before a module is read.
    lignes.emplace_back("DC51", "0.0");
    lignes.emplace_back(FormatLang(IDS_CATALOGUE, "Q2dc15_ctlg.tq2"),
        platform::Format("%d.%d", DevCatalogue().GetVersionMajeure(), DevCatalogue().GetVersionMineure()));
    // Added last so that it heads the list, since the constructor inserts each row at the top.
    lignes.emplace_back("Quarn2", platform::Format("%d.%d.%d", kVersion[0], kVersion[1], kVersion[2]));
    return lignes;
}

CAboutDlg::CAboutDlg(const Lignes& lignes, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(TexteLangue(IDS_TITRE));
    auto* layout = new QVBoxLayout(this);
    // The heading takes only the first two numbers, 2 and 0; the third appears in the list's row,
    // as 2.0.7.
    auto* produit = new QLabel(Q(FormatLang(IDS_PRODUIT, "", kVersion[0], kVersion[1])));
    produit->setObjectName(QString::number(IDC_VERSION));
    QFont police = produit->font();
    police.setBold(true);
    produit->setFont(police);
    layout->addWidget(produit);
    auto* titre = new QLabel(TexteLangue(IDS_COMPOSANTS));
    titre->setObjectName(QString::number(IDC_TITRE_LISTE));
    layout->addWidget(titre);
    m_pListe = new QTreeWidget;
    m_pListe->setObjectName(QString::number(IDC_LISTE));
    m_pListe->setRootIsDecorated(false);
    m_pListe->setHeaderLabels({TexteLangue(IDS_ELEMENT), TexteLangue(IDS_VERSION)});
    m_pListe->setColumnWidth(0, 140);
    m_pListe->setColumnWidth(1, 70);
    // Each row goes to the top: the list shows them last gathered first.
    for (const auto& [element, version] : lignes)
        m_pListe->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{Q(element), Q(version)}));
    // The element column as wide as its longest name.
    m_pListe->resizeColumnToContents(0);
    // The 8 pixels keep the longest name off the column's edge: a name needing 180 gives 188, one
    // needing 100 stays at 140.
    m_pListe->setColumnWidth(0, std::max(140, m_pListe->columnWidth(0) + 8));
    // Both columns plus 24 pixels of margin, so 140 + 70 + 24 = 234 at the narrowest.
    m_pListe->setMinimumSize(m_pListe->columnWidth(0) + 70 + 24, 240);
    layout->addWidget(m_pListe);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(boutons);
}

#include "dialogs/IhmDlgParam.h"

#include "DataExchange.h"
#include "blocks/FctBase.h"
#include "blocks/FctMetier.h"
#include "blocks/FctPagesBlocs.h"
#include "blocks/FctServices.h"
#include "core/LangString.h"
#include "ladder/LdServices.h"
#include "parampages/IhmParamCommun.h"
#include "parampages/IhmParamLdCompare.h"
#include "parampages/IhmParamPropSheet.h"
#include "parampages/IhmPropPage.h"
#include "parampages/ParamPages.h"
#include "platform/Text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kModeTypeSansAide = 0x1002;
constexpr uint32_t kModesImages[] = {0x1000, 0x1006};

bool AvecImages(const CFctBase* bloc)
{
    const uint32_t mode = bloc->GetModeType();
    return mode == kModesImages[0] || mode == kModesImages[1];
}

} // namespace

std::function<int(CFctBase*)>& CIhmDlgParam::LireImageBloc()
{
    static std::function<int(CFctBase*)> hook;
    return hook;
}

std::function<void(uint32_t)>& CIhmDlgParam::AfficheAide()
{
    static std::function<void(uint32_t)> hook;
    return hook;
}

CIhmDlgParam::CIhmDlgParam(QWidget* parent) : QDialog(parent)
{
    m_pSheet = new CIhmParamPropSheet({}, this);
    // The sheet lives inside the dialog: its own buttons give way to the
    // dialog's column.
    m_pSheet->setWindowFlags(Qt::Widget);
    m_pSheet->GetButton(1)->hide();
    m_pSheet->GetButton(CIhmCtrlColorPropertySheet::ID_CANCEL)->hide();
    connect(m_pSheet, &QDialog::rejected, this, [this] { reject(); });
    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pCancel = new QPushButton(QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(36016))), this);
    m_pAide = new QPushButton(QStringLiteral("?"), this);
    SetControlId(*m_pOk, 1);
    SetControlId(*m_pCancel, 2);
    SetControlId(*m_pAide, ID_HELP);
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_pAide, &QPushButton::clicked, this, [this] {
        if (AfficheAide())
            AfficheAide()(m_nHelpId);
    });
    // A click on Cancel leaves the focus in the field being edited: the
    // pages' cancel flags are set before that field loses it, so a value
    // being typed is not checked on the way out. Tab still reaches it.
    m_pCancel->setFocusPolicy(Qt::TabFocus);
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(m_pOk);
    boutons->addWidget(m_pCancel);
    boutons->addWidget(m_pAide);
    boutons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pSheet);
    layout->addLayout(boutons);
}

CIhmDlgParam::~CIhmDlgParam() = default;

QPushButton* CIhmDlgParam::GetButton(int id) const
{
    switch (id) {
    case 1: return m_pOk;
    case 2: return m_pCancel;
    case ID_HELP: return m_pAide;
    default: return nullptr;
    }
}

int CIhmDlgParam::EditFct(CFctBase* bloc, const std::string& titre, SPagesParam& pages)
{
    if (bloc != nullptr && bloc->GetModeType() != kModeTypeSansAide)
        m_nHelpId = bloc->GetType();
    return Run(bloc, titre, pages, true, 0);
}

int CIhmDlgParam::EditFctPages(CFctBase* bloc, const std::string& titre, SPagesParam& pages)
{
    if (bloc != nullptr)
        m_nHelpId = bloc->GetType();
    return Run(bloc, titre, pages, false, 0);
}

int CIhmDlgParam::EditFctMetierExt(CFctBase* bloc, const std::string& titre, SPagesParam& pages)
{
    if (bloc != nullptr)
        m_nHelpId = bloc->GetType();
    return Run(bloc, titre, pages, false, 34005);
}

int CIhmDlgParam::Run(CFctBase* bloc, const std::string& titre, SPagesParam& pages, bool commune,
    uint32_t premierOnglet)
{
    std::unique_ptr<CIhmParamCommun> page;
    std::vector<CIhmCtrlColorPropertyPage*> tableau;
    if (commune) {
        page = std::make_unique<CIhmParamCommun>(bloc);
        if (bloc != nullptr) {
            if (AvecImages(bloc) && LireImageBloc())
                page->SetImage(LireImageBloc()(bloc));
            page->SetCommentaire(bloc->GetCommentaire());
            page->SetAfficheCommentaire(bloc->IsAfficheCommentaire() ? 1 : 0);
            page->SetAfficheNumero(bloc->IsAfficheNumero() ? 1 : 0);
        }
        tableau.push_back(page.get());
    }
    for (int k = 0; k < pages.nPages && k < 5; ++k) {
        if (auto* p = dynamic_cast<CIhmCtrlColorPropertyPage*>(pages.pages[k]))
            tableau.push_back(p);
    }
    m_pSheet->AddPages(tableau.data(), static_cast<int>(tableau.size()));
    m_pSheet->SetIdPremierOnglet(premierOnglet);
    m_pSheet->OnInitDialog();
    setWindowTitle(QString::fromStdString(platform::Cp1252ToUtf8(titre)));
    // The dialog opens on the block's first page rather than the comment.
    if (m_pSheet->GetPageCount() >= 2)
        m_pSheet->GetTabControl()->setCurrentIndex(1);
    // Centred when it shows: its pages lay themselves out only then.
    installEventFilter(this);
    const int resultat = exec() == QDialog::Accepted ? FCT_IDOK : FCT_IDCANCEL;
    if (resultat == FCT_IDOK && page && bloc != nullptr) {
        page->OnOK();
        bloc->SetCommentaire(page->GetCommentaire());
        bloc->SetAfficheCommentaire(page->GetAfficheCommentaire() != 0);
        bloc->SetAfficheNumero(page->GetAfficheNumero() != 0);
        if (AvecImages(bloc))
            bloc->PublishPropriete14(page->GetImage());
    }
    // The pages go back to their owners before the sheet is destroyed.
    delete m_pSheet;
    m_pSheet = nullptr;
    return resultat;
}

void CIhmDlgParam::AnnulePages()
{
    for (int i = 0; m_pSheet != nullptr && i < m_pSheet->GetPageCount(); ++i) {
        if (auto* p = dynamic_cast<CIhmPropPage*>(m_pSheet->GetPage(i)))
            p->OnCancel();
    }
}

void CIhmDlgParam::accept()
{
    // Every page is asked to check across its fields, then each opened page
    // reads its fields; a page that refuses keeps the dialog open.
    if (m_pSheet->Valide())
        QDialog::accept();
}

void CIhmDlgParam::reject()
{
    AnnulePages();
    QDialog::reject();
}

bool CIhmDlgParam::eventFilter(QObject* o, QEvent* e)
{
    if (o == this && e->type() == QEvent::Show) {
        // The pages have been shown and have laid themselves out, the window
        // not yet: it takes their size and opens centred at it, so that a
        // sheet wider than a default window (the clock's) opens wholly on
        // the screen.
        removeEventFilter(this);
        layout()->activate();
        resize(size().expandedTo(minimumSizeHint()));
        CenterWindowOnScreen(*this);
    }
    return QDialog::eventFilter(o, e);
}

void InstallDlgParam()
{
    InstallParamPages();
    LdServices().creePage = [](int dialogue, CFctBase* bloc) {
        // The ladder elements' retain page shares its dialog with the FBD
        // archive page.
        std::unique_ptr<IFctParamPage> page = dialogue == CIhmParamLdMem::IDD
            ? std::make_unique<CIhmParamLdMem>()
            : CreeParamPage(static_cast<uint32_t>(dialogue));
        if (page && bloc != nullptr)
            page->SetFct(bloc);
        return page;
    };
    FctServices().runSheet = [](CFctBase* bloc, SPagesParam& pages, const std::string& titre, bool commune) {
        CIhmDlgParam dlg;
        if (commune)
            return dlg.EditFct(bloc, titre, pages);
        // An extended business block's one page is its "Paramètres" tab.
        if (dynamic_cast<CFctMetierExt*>(bloc) != nullptr)
            return dlg.EditFctMetierExt(bloc, titre, pages);
        return dlg.EditFctPages(bloc, titre, pages);
    };
}

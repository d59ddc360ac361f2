/*
 * Edits a block's comment, its display flags and, for some blocks, the picture that stands for it.
 * The constructor creates the controls, and the first show runs OnInitDialog, which adapts them to
 * the block before Charge fills them from the members. OnOK copies the comment and the check boxes
 * back into the members. The picture takes a shorter path: m_nImage follows the list's selection
 * at once, without waiting for OnOK.
 */
#include "parampages/IhmParamCommun.h"

#include "DataExchange.h"
#include "blocks/FctBase.h"
#include "blocks/FctServices.h"
#include "core/LangString.h"
#include "parampages/IhmOwnerDrawListBox.h"
#include "platform/Text.h"

#include <QScrollBar>

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The language table holds CP1252 text, which must become UTF-8 before Qt can read it.
QString Texte(uint32_t id) { return QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(id))); }

// Mode types in which a block with several pictures lets the user pick one.
constexpr uint32_t kModesImages[] = {4096, 4102};

} // namespace

CIhmParamCommun::CIhmParamCommun(CFctBase* bloc, QWidget* parent)
    : CIhmCtrlColorPropertyPage(IDD, 0, parent), m_pFct(bloc)
{
    auto* layout = new QVBoxLayout(this);
    auto* libelle = new QLabel(QStringLiteral("/Affichage/"), this);
    SetControlId(*libelle, IDC_LIBELLE);
    layout->addWidget(libelle);
    m_pCommentaire = new QPlainTextEdit(this);
    SetControlId(*m_pCommentaire, IDC_COMMENTAIRE);
    layout->addWidget(m_pCommentaire);
    for (int id : {IDC_AFFICHE_COMMENTAIRE, IDC_AFFICHE_NUMERO, IDC_AFFICHE_SUPERVISION}) {
        auto* box = new QCheckBox(this);
        SetControlId(*box, id);
        layout->addWidget(box);
    }
    m_pImages = new CIhmOwnerDrawListBox(this);
    m_pImages->SetFct(bloc);
    SetControlId(*m_pImages, IDC_IMAGES);
    m_pImages->setFlow(QListView::LeftToRight);
    m_pImages->setWrapping(false);
    // The row of pictures is exactly as high as its items: its scroll bar
    // always takes its room below them.
    m_pImages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pImages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pImages->hide();
    layout->addWidget(m_pImages);
    // Qt reports row -1 when no item is current; skipping it keeps the last real choice in
    // m_nImage.
    connect(m_pImages, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_nImage = row;
    });
    // A double-click chooses the picture and closes the whole dialog as OK.
    connect(m_pImages, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_nImage = m_pImages->row(item);
        if (auto* dialogue = qobject_cast<QDialog*>(window()))
            dialogue->accept();
    });
}

void CIhmParamCommun::showEvent(QShowEvent* e)
{
    OnInitDialog();
    CIhmCtrlColorPropertyPage::showEvent(e);
}

void CIhmParamCommun::OnInitDialog()
{
    // The page can be shown several times. A second pass would add the pictures again and reload
    // the members over what has been typed.
    if (m_bInit)
        return;
    m_bInit = true;
    // The id of each of these controls is also the id of its text. Writing the "text" property
    // serves the label and the check boxes alike, without casts.
    for (int id : {IDC_LIBELLE, IDC_AFFICHE_COMMENTAIRE, IDC_AFFICHE_NUMERO, IDC_AFFICHE_SUPERVISION})
        FindControl(*this, id)->setProperty("text", Texte(static_cast<uint32_t>(id)));
    if (m_pFct != nullptr && GetActiveFctDocument() != nullptr) {
        if (m_pFct->IsLadder()) {
            // A ladder element's comment holds one line.
            auto* ligne = new QLineEdit(this);
            SetControlId(*ligne, IDC_COMMENTAIRE);
            // replaceWidget hands back the layout item that held the old editor, and the caller
            // must delete it. The old editor is not deleted with it, hence the second delete.
            delete layout()->replaceWidget(m_pCommentaire, ligne);
            delete m_pCommentaire;
            // The member must point to the new field before the event filter is installed and
            // Charge runs, as both go through m_pCommentaire.
            m_pCommentaire = ligne;
            m_bMonoLigne = true;
            FindControl(*this, IDC_AFFICHE_NUMERO)->hide();
        }
        const int n = m_pFct->GetNbEntreesBitmap();
        const uint32_t mode = m_pFct->GetModeType();
        // With a single picture there is nothing to choose, so the list stays hidden.
        if (n > 1 && (mode == kModesImages[0] || mode == kModesImages[1])) {
            FindControl(*this, IDC_AFFICHE_SUPERVISION)->hide();
            for (int i = 0; i < n; ++i)
                m_pImages->AddItem();
            // One row of pictures: the list is as high as an item and its
            // scroll bar.
            const int hauteur = m_pImages->TailleItem().height()
                + m_pImages->horizontalScrollBar()->sizeHint().height() + 2 * m_pImages->frameWidth();
            m_pImages->setFixedHeight(hauteur);
            // An index outside the list falls back to the first picture: with n = 4, m_nImage = 7
            // selects row 0, and the row change then writes 0 to m_nImage.
            m_pImages->setCurrentRow(m_nImage >= 0 && m_nImage < n ? m_nImage : 0);
            m_pImages->show();
        }
    }
    m_pCommentaire->installEventFilter(this);
    Charge();
}

void CIhmParamCommun::Charge()
{
    // Stored comments end their lines with CR LF (soft breaks CR CR LF).
    QString texte = QString::fromStdString(platform::Cp1252ToUtf8(m_strCommentaire));
    // The longer sequence goes first. Replacing CR LF first would match the end of CR CR LF and
    // leave a stray CR in the text.
    texte.replace(QStringLiteral("\r\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (auto* multi = qobject_cast<QPlainTextEdit*>(m_pCommentaire))
        multi->setPlainText(texte);
    else
        static_cast<QLineEdit*>(m_pCommentaire)->setText(texte);
    static_cast<QCheckBox*>(FindControl(*this, IDC_AFFICHE_COMMENTAIRE))->setChecked(m_bAfficheCommentaire != 0);
    static_cast<QCheckBox*>(FindControl(*this, IDC_AFFICHE_NUMERO))->setChecked(m_bAfficheNumero != 0);
    static_cast<QCheckBox*>(FindControl(*this, IDC_AFFICHE_SUPERVISION))->setChecked(m_bAfficheSupervision != 0);
}

void CIhmParamCommun::OnOK()
{
    // On a page that was never shown the controls are still unfilled, and copying them would wipe
    // the comment and the flags.
    if (!m_bInit)
        return;
    QString texte = qobject_cast<QPlainTextEdit*>(m_pCommentaire)
        ? static_cast<QPlainTextEdit*>(m_pCommentaire)->toPlainText()
        : static_cast<QLineEdit*>(m_pCommentaire)->text();
    // Each line end goes back as CR LF, so a soft break loaded from CR CR LF is stored as an
    // ordinary one.
    texte.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    m_strCommentaire = platform::Utf8ToCp1252(texte.toStdString());
    m_bAfficheCommentaire = static_cast<QCheckBox*>(FindControl(*this, IDC_AFFICHE_COMMENTAIRE))->isChecked();
    m_bAfficheNumero = static_cast<QCheckBox*>(FindControl(*this, IDC_AFFICHE_NUMERO))->isChecked();
    m_bAfficheSupervision = static_cast<QCheckBox*>(FindControl(*this, IDC_AFFICHE_SUPERVISION))->isChecked();
}

bool CIhmParamCommun::eventFilter(QObject* o, QEvent* e)
{
    // Return and Escape in the comment leave it for the page, then act as
    // they do in the dialog (OK, Cancel).
    if (o == m_pCommentaire && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // In the multi-line editor Return is left alone, since there it starts a new line; Escape
        // is taken in both editors.
        if (key == Qt::Key_Escape || ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_bMonoLigne)) {
            setFocus();
            if (auto* dialogue = qobject_cast<QDialog*>(window()))
                key == Qt::Key_Escape ? dialogue->reject() : dialogue->accept();
            // The key has been dealt with; passing it on would let the editor handle it as well.
            return true;
        }
    }
    return CIhmCtrlColorPropertyPage::eventFilter(o, e);
}

/*
 * Opens project files as documents shown in sub-windows of one MDI area. AjouterModeles builds the
 * manager and its templates from the creators in ModelesHooks, which must be filled in before it
 * runs. The manager asks the templates how strongly they claim a path and lets the best one open
 * it; that template makes the document, then its frames, then reads the file, and removes them
 * again if the reading fails. Templates own their documents, while frames are tracked through
 * guarded pointers, since the user may close one at any time. CIhmDocManager also lists the file
 * types and runs the file dialog.
 */
#include "DocTemplate.h"

#include "WindowPlacement.h"
#include "docs/ProjetDocApp.h"
#include "frames/CadreInterface.h"
#include "views/PlacementFichier.h"
#include "core/LangString.h"
#include "platform/Text.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cctype>

namespace {

QString VersQString(const std::string& cp1252)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

// Compares backwards from the last character, ignoring case, so "A.QY2" ends with ".qy2". The
// length test keeps the comparison from running past the start of path, and an empty extension
// matches nothing.
bool FinitPar(const std::string& path, const std::string& ext)
{
    if (ext.empty() || path.size() < ext.size())
        return false;
    return std::equal(ext.rbegin(), ext.rend(), path.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::unique_ptr<CIhmDocManager> g_pDocManager;

// Keeps the completion lists of a file dialog from lying over it or over
// the window with nothing to offer: the list under the name field may be
// shown late, as the folder it completes from is read, after the dialog has
// closed or has entered the folder; and a list shown while the name was
// typed is emptied, still open, when the dialog enters the folder (its
// prefix is then the folder itself). An open list takes the next click for
// itself. A list shown while its dialog is hidden, shown empty or emptied
// while it shows is hidden again, and entering a folder closes the lists.
class CListesDuDialogue : public QObject {
public:
    // The dialog is the parent, so it deletes this object with itself, and DoPromptFileName can
    // find it again by its object name instead of making a second one.
    explicit CListesDuDialogue(QFileDialog& dialogue) : QObject(&dialogue), m_Dialogue(dialogue)
    {
        setObjectName(kNom);
        connect(&dialogue, &QFileDialog::directoryEntered, this, [this] { Fermer(); });
    }
    static constexpr const char* kNom = "listesDuDialogue";

    // Every completion list the dialog has now.
    void Suivre()
    {
        // Run before each showing of the dialog, so completers added since the last time are
        // picked up. Installing the same event filter again does not double it, but connecting a
        // lambda again would, hence the set of models already connected.
        for (QCompleter* completion : m_Dialogue.findChildren<QCompleter*>()) {
            QAbstractItemView* liste = completion->popup();
            if (!liste)
                continue;
            liste->installEventFilter(this);
            QAbstractItemModel* modele = liste->model();
            if (!modele || m_Modeles.contains(modele))
                continue;
            m_Modeles.insert(modele);
            // The model can outlive the list that shows it, so the lambda holds a guarded pointer
            // and does nothing once the list is gone.
            const QPointer<QAbstractItemView> suivie(liste);
            const auto verifier = [this, suivie] {
                if (suivie)
                    VerifierPlusTard(suivie);
            };
            connect(modele, &QAbstractItemModel::modelReset, this, verifier);
            connect(modele, &QAbstractItemModel::rowsRemoved, this, verifier);
            connect(modele, &QAbstractItemModel::layoutChanged, this, verifier);
            // A destroyed model leaves the set; otherwise a new model allocated at the same
            // address would be taken for a connected one and not be watched.
            connect(modele, &QObject::destroyed, this, [this, modele] { m_Modeles.remove(modele); });
        }
    }
    void Fermer()
    {
        for (QCompleter* completion : m_Dialogue.findChildren<QCompleter*>())
            if (QAbstractItemView* liste = completion->popup())
                liste->hide();
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Show)
            if (auto* liste = qobject_cast<QAbstractItemView*>(objet))
                VerifierPlusTard(liste);
        // False lets the event go on to the list: the filter watches and does not block.
        return false;
    }

private:
    // A list that shows for nothing: its dialog hidden, or nothing in it.
    bool EnTrop(const QAbstractItemView& liste) const
    {
        // Rows are counted under the list's root index, because the model may hold rows elsewhere
        // that this list does not show.
        return liste.isVisible()
               && (!m_Dialogue.isVisible() || !liste.model() || liste.model()->rowCount(liste.rootIndex()) == 0);
    }
    // Looked at once the completion in progress has ended: the list may be
    // filled again by then.
    void VerifierPlusTard(QAbstractItemView* liste)
    {
        if (!EnTrop(*liste))
            return;
        const QPointer<QAbstractItemView> suivie(liste);
        // The queued call runs when control is back in the event loop, and the test is made again
        // there: a list emptied by a model reset and refilled at once stays open. The call is
        // dropped if this object is destroyed first, and the guarded pointer covers a list deleted
        // meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, suivie] {
                if (suivie && EnTrop(*suivie))
                    suivie->hide();
            },
            Qt::QueuedConnection);
    }

    QFileDialog& m_Dialogue;
    QSet<QAbstractItemModel*> m_Modeles;
};

} // namespace

SModelesHooks& ModelesHooks()
{
    // Built on the first call, so the editors can fill it at any point of start-up before
    // AjouterModeles reads it.
    static SModelesHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------------------

CDocTemplate::CDocTemplate(uint32_t ressource, CreateurDocument creer)
    : m_nRessource(ressource), m_Creer(std::move(creer))
{
}

CDocTemplate::~CDocTemplate()
{
    // RemoveDocument takes the entry out of m_Documents, which is what ends the loop. Going
    // through it also deletes the document's frames before the document.
    while (!m_Documents.empty())
        RemoveDocument(m_Documents.back().get());
}

void CDocTemplate::SetZoneMdi(QMdiArea* mdi)
{
    m_pZoneMdi = mdi;
}

std::string CDocTemplate::GetDocString(int index) const
{
    // With the text "A\nB\nC", index 1 skips one line feed and gives "B"; index 3 looks for a
    // third line feed, finds none and gives an empty string.
    const std::string texte = LoadLangString(m_nRessource);
    size_t debut = 0;
    for (int i = 0; i < index; ++i) {
        const size_t lf = texte.find('\n', debut);
        if (lf == std::string::npos)
            return {};
        debut = lf + 1;
    }
    const size_t fin = texte.find('\n', debut);
    return texte.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
}

EConfiance CDocTemplate::MatchDocType(const std::string& path, IIhmProjetDoc** ouvert)
{
    if (ouvert)
        *ouvert = nullptr;
    // An empty path asks for a new document, so it must not match an open one that has no path
    // yet. The comparison is exact, letter case included.
    for (const auto& doc : m_Documents)
        if (!path.empty() && doc->GetPathName() == path) {
            if (ouvert)
                *ouvert = doc.get();
            return EConfiance::kDejaOuvert;
        }
    if (FinitPar(path, GetDocString(filterExt)))
        return EConfiance::kNative;
    return EConfiance::kEtrangere;
}

IIhmProjetDoc* CDocTemplate::AjouterDocument(std::unique_ptr<IIhmProjetDoc> doc)
{
    if (!doc)
        return nullptr;
    m_Documents.push_back(std::move(doc));
    // The pointer stays valid when the vector grows, since the vector moves its unique_ptr entries
    // and not the documents.
    return m_Documents.back().get();
}

IIhmProjetDoc* CDocTemplate::CreateNewDocument()
{
    return m_Creer ? AjouterDocument(m_Creer()) : nullptr;
}

QMdiSubWindow* CDocTemplate::CreerCadre(ECadre cadre, IIhmProjetDoc& doc, Qt::WindowFlags flags)
{
    // A frame kind without a creator, or a template without an MDI area, is an ordinary case:
    // nothing is made and callers must accept null.
    const auto it = m_Createurs.find(cadre);
    if (it == m_Createurs.end() || !it->second || !m_pZoneMdi)
        return nullptr;
    QWidget* contenu = it->second(doc);
    if (!contenu)
        return nullptr;
    QMdiSubWindow* fenetre = m_pZoneMdi->addSubWindow(contenu, flags);
    // Closing the sub-window deletes it. The entry stays in m_Cadres, where its QPointer turns
    // null, so readers of the map test it first.
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->setWindowTitle(VersQString(doc.GetTitle()));
    fenetre->hide();
    m_Cadres[&doc].emplace_back(cadre, fenetre);
    return fenetre;
}

QMdiSubWindow* CDocTemplate::CreateNewFrame(IIhmProjetDoc& doc)
{
    return CreerCadre(ECadre::kEdition, doc, Qt::SubWindow);
}

IIhmProjetDoc* CDocTemplate::OpenDocumentFile(const std::string& path, bool visible)
{
    IIhmProjetDoc* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    // The frames are made before the file is read, so a frame creator receives a document that is
    // still unloaded. A null frame does not stop the opening; the document is then returned
    // without one to show.
    QMdiSubWindow* cadre = CreateNewFrame(*doc);
    const bool lu = path.empty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
    if (!lu) {
        RemoveDocument(doc);
        return nullptr;
    }
    if (visible && cadre)
        cadre->show();
    return doc;
}

void CDocTemplate::RemoveDocument(IIhmProjetDoc* doc)
{
    // The frames go first because their contents were made with a reference to the document. The
    // map entry goes too: its key is a bare address, which a later document could be given again.
    const auto cadres = m_Cadres.find(doc);
    if (cadres != m_Cadres.end()) {
        for (auto& [kind, fenetre] : cadres->second)
            if (fenetre)
                delete fenetre.data();
        m_Cadres.erase(cadres);
    }
    std::erase_if(m_Documents, [doc](const auto& d) { return d.get() == doc; });
}

std::vector<IIhmProjetDoc*> CDocTemplate::GetDocuments() const
{
    std::vector<IIhmProjetDoc*> docs;
    for (const auto& doc : m_Documents)
        docs.push_back(doc.get());
    return docs;
}

std::vector<std::pair<ECadre, QMdiSubWindow*>> CDocTemplate::GetCadres(const IIhmProjetDoc& doc) const
{
    std::vector<std::pair<ECadre, QMdiSubWindow*>> cadres;
    // Returns a fresh list without the closed frames, so the caller can close or delete frames
    // while walking it.
    const auto it = m_Cadres.find(&doc);
    if (it != m_Cadres.end())
        for (const auto& [kind, fenetre] : it->second)
            if (fenetre)
                cadres.emplace_back(kind, fenetre.data());
    return cadres;
}

// ---------------------------------------------------------------------------

CIhmDocTemplate::CIhmDocTemplate(CreateurDocument creer, uint32_t ressource)
    : CDocTemplate(ressource, std::move(creer))
{
}

EConfiance CIhmDocTemplate::MatchDocType(const std::string& path, IIhmProjetDoc** ouvert)
{
    EConfiance confiance = CDocTemplate::MatchDocType(path, ouvert);
    // A matching extension is not enough. Without a reader, or with another language in the
    // header, the claim drops to kEtrangere, which still opens the file here if no template claims
    // it more strongly. kDejaOuvert passes through unchanged.
    if (confiance == EConfiance::kNative
        && !(m_LireLangage && m_LireLangage(path) == IIhmProjetDoc::kLangageFbd))
        confiance = EConfiance::kEtrangere;
    return confiance;
}

IIhmProjetDoc* CIhmDocTemplate::CreateNewDocument()
{
    IIhmProjetDoc* doc = CDocTemplate::CreateNewDocument();
    // Set here because the base OpenDocumentFile calls this before OnOpenDocument, so the document
    // knows during the reading whether it is an import.
    if (doc)
        doc->SetImport(m_bImport);
    return doc;
}

QMdiSubWindow* CIhmDocTemplate::CreateNewFrame(IIhmProjetDoc& doc)
{
    // The front panel has a caption, a system menu and a minimise box, but no
    // sizing border and no maximise box.
    if (QMdiSubWindow* faceAvant = CreerCadre(ECadre::kFaceAvant, doc,
            Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint)) {
        faceAvant->setFixedSize(faceAvant->sizeHint());
    }
    CreerCadre(ECadre::kSupervision, doc, Qt::SubWindow);
    // The kinds are made independently, so one without a creator does not prevent the others. The
    // editing frame is the one returned as the main frame.
    return CreerCadre(ECadre::kEdition, doc, Qt::SubWindow);
}

IIhmProjetDoc* CIhmDocTemplate::OpenDocumentFile(const std::string& path, bool /*visible*/)
{
    // Passing false keeps the base class from showing the editing frame; AfficherCadres then
    // decides what appears, once the file has been read.
    IIhmProjetDoc* doc = CDocTemplate::OpenDocumentFile(path, false);
    if (doc)
        doc->AfficherCadres();
    return doc;
}

IIhmProjetDoc* CIhmDocTemplate::ImportDocument(const std::string& path)
{
    m_bImport = true;
    // The base version is named so that AfficherCadres is not called. Its inner calls are still
    // virtual: this class's CreateNewDocument runs and hands over the import flag, which goes back
    // to false once the frames are placed.
    IIhmProjetDoc* doc = CDocTemplate::OpenDocumentFile(path, false);
    if (doc)
        for (const auto& [kind, fenetre] : GetCadres(*doc)) {
            if (kind != ECadre::kEdition) {
                fenetre->hide();
                continue;
            }
            // Its title names the file and tells that it is an import.
            if (auto* edition = dynamic_cast<IIhmCadreEnfant*>(fenetre->widget())) {
                const auto* projet = dynamic_cast<const CIhmProjetDocApp*>(doc);
                edition->OnUpdateFrameTitle(projet && projet->Doc().IsModified());
            }
            // The editing frame goes where the file's views say it stood,
            // when they say so, inside the window area.
            QByteArray placement;
            for (const QWidget* vue : fenetre->findChildren<QWidget*>())
                if (const QVariant v = vue->property(kPlacementFichier); v.isValid())
                    placement = v.toByteArray();
            // FromBytes gets a bare pointer, so the length is checked beforehand. A block of
            // nothing but zero bytes counts as no placement, and the frame is then shown where the
            // area puts it.
            const bool placee = placement.size() == int(SWindowPlacement::kTaille)
                && std::any_of(placement.begin(), placement.end(), [](char c) { return c != 0; });
            if (!placee || !fenetre->mdiArea()) {
                fenetre->show();
                continue;
            }
            const SWindowPlacement p = SWindowPlacement::FromBytes(reinterpret_cast<const uint8_t*>(placement.data()));
            // The rectangle is fitted to the area's viewport and set before the state, so it is
            // the frame's normal rectangle even when the frame is then maximised or minimised.
            fenetre->setGeometry(p.VisibleRect({fenetre->mdiArea()->viewport()->rect()}));
            if (p.showCmd == SWindowPlacement::SW_SHOWMAXIMIZED)
                fenetre->showMaximized();
            else if (p.showCmd == SWindowPlacement::SW_SHOWMINIMIZED)
                fenetre->showMinimized();
            else
                fenetre->showNormal();
        }
    m_bImport = false;
    return doc;
}

// ---------------------------------------------------------------------------

CIhmDocTemplateFaceAvant::CIhmDocTemplateFaceAvant(CreateurDocument creer)
    : CIhmDocTemplate(std::move(creer), IDR_FACE_AVANT)
{
}

IIhmProjetDoc* CIhmDocTemplateFaceAvant::CreateNewDocument()
{
    // The grandparent's version is called, so the import flag is not passed on. The frame is made
    // and shown here, before OpenDocumentFile asks for one, and a document whose frame cannot be
    // made is still returned.
    IIhmProjetDoc* doc = CDocTemplate::CreateNewDocument();
    if (!doc)
        return nullptr;
    doc->SetFaceAvant(true);
    QMdiSubWindow* cadre = CreateNewFrame(*doc);
    if (!cadre)
        return doc;
    doc->SetTitle(LoadLangString(IDS_TITRE));
    // CreerCadre took the window title from the document before SetTitle, so it has to be set
    // again.
    cadre->setWindowTitle(VersQString(doc->GetTitle()));
    cadre->show();
    return doc;
}

QMdiSubWindow* CIhmDocTemplateFaceAvant::CreateNewFrame(IIhmProjetDoc& doc)
{
    // Made once, by CreateNewDocument.
    const auto cadres = GetCadres(doc);
    // The base OpenDocumentFile calls this again after CreateNewDocument; without the test the
    // document would get a second panel.
    if (!cadres.empty())
        return cadres.front().second;
    QMdiSubWindow* cadre = CreerCadre(ECadre::kFaceAvant, doc,
        Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    if (cadre)
        cadre->setFixedSize(cadre->sizeHint());
    return cadre;
}

// ---------------------------------------------------------------------------

CDocManager::~CDocManager() = default;

CDocTemplate* CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> modele)
{
    if (!modele)
        return nullptr;
    // The template takes the area known now, and SetZoneMdi passes on a later one, so templates
    // and area can be set in either order.
    modele->SetZoneMdi(m_pZoneMdi);
    m_Templates.push_back(std::move(modele));
    return m_Templates.back().get();
}

std::vector<CDocTemplate*> CDocManager::GetTemplates() const
{
    std::vector<CDocTemplate*> modeles;
    for (const auto& modele : m_Templates)
        modeles.push_back(modele.get());
    return modeles;
}

void CDocManager::SetZoneMdi(QMdiArea* mdi)
{
    m_pZoneMdi = mdi;
    for (const auto& modele : m_Templates)
        modele->SetZoneMdi(mdi);
}

IIhmProjetDoc* CDocManager::OpenDocumentFile(const std::string& path)
{
    CDocTemplate* meilleur = nullptr;
    EConfiance meilleure = EConfiance::kAucune;
    for (const auto& modele : m_Templates) {
        IIhmProjetDoc* ouvert = nullptr;
        const EConfiance confiance = modele->MatchDocType(path, &ouvert);
        if (confiance == EConfiance::kDejaOuvert)
            return ouvert;
        // The strict comparison keeps the earlier template on a tie. If the first answers
        // kEtrangere (3) and the second kNative (4), the second opens the file; if both answer 3,
        // the first does. A template answering kAucune is not chosen.
        if (confiance > meilleure) {
            meilleure = confiance;
            meilleur = modele.get();
        }
    }
    return meilleur ? meilleur->OpenDocumentFile(path) : nullptr;
}

IIhmProjetDoc* CDocManager::OnFileNew()
{
    return m_Templates.empty() ? nullptr : m_Templates.front()->OpenDocumentFile({});
}

IIhmProjetDoc* CIhmDocManager::OnFileNew()
{
    if (m_Templates.empty()) {
        MessageBoxLang(AFX_IDP_FAILED_TO_CREATE_DOC, platform::MB_ICONWARNING);
        return nullptr;
    }
    // The cast also accepts classes derived from CIhmDocTemplate, the front-panel one among them,
    // so the order in which templates were added decides which one makes the document.
    for (const auto& modele : m_Templates)
        if (auto* fbd = dynamic_cast<CIhmDocTemplate*>(modele.get()))
            return fbd->OpenDocumentFile({});
    return nullptr;
}

std::vector<SFiltreFichier> CIhmDocManager::ListeFiltres(CDocTemplate* modele, bool nomVide, std::string* defaultExt) const
{
    std::vector<SFiltreFichier> filtres;
    std::vector<std::string> extensions;
    if (defaultExt)
        defaultExt->clear();
    bool premier = true;
    const auto ajouter = [&](const CDocTemplate& t) {
        const std::string nom = t.GetDocString(CDocTemplate::filterName);
        const std::string ext = t.GetDocString(CDocTemplate::filterExt);
        if (nom.empty() && ext.empty())
            return;
        // Templates sharing an extension give one entry, named after the first of them.
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
            return;
        extensions.push_back(ext);
        // A template skipped above does not use up the first place, so the default extension comes
        // from the first entry really added.
        if (premier && defaultExt)
            *defaultExt = ext;
        premier = false;
        filtres.push_back({nom, "*" + ext});
    };
    if (modele)
        ajouter(*modele);
    else
        for (const auto& t : m_Templates)
            ajouter(*t);
    if (nomVide)
        filtres.push_back({LoadLangString(IDS_QRN), "*.qrn"});
    filtres.push_back({LoadLangString(AFX_IDS_ALLFILTER), "*.*"});
    return filtres;
}

bool CIhmDocManager::DoPromptFileName(std::string& fileName, uint32_t titleId, bool open, CDocTemplate* modele)
{
    std::string defaultExt;
    QStringList filtres;
    // A name that is a pattern ("*.qrn") chooses the filter the dialog
    // opens on.
    const bool motif = fileName.rfind("*.", 0) == 0;
    // A pattern counts as an empty name here; otherwise the "*.qrn" type would be missing from the
    // list and could not be selected below.
    for (const auto& filtre : ListeFiltres(modele, fileName.empty() || motif, &defaultExt))
        filtres << VersQString(filtre.nom) + " (" + QString::fromStdString(filtre.motif) + ")";
    QWidget* parent = m_pZoneMdi ? m_pZoneMdi->window() : nullptr;
    // Without a window to keep it, the dialog is the call's own.
    std::unique_ptr<QFileDialog> propre;
    if (!parent)
        propre = std::make_unique<QFileDialog>();
    else if (!m_pDialogueFichier || m_pDialogueFichier->parentWidget() != parent)
        m_pDialogueFichier = new QFileDialog(parent);
    QFileDialog& dialogue = propre ? *propre : *m_pDialogueFichier;
    dialogue.setWindowTitle(VersQString(LoadLangString(titleId)));
    dialogue.setDirectory(QDir::currentPath());
    // The name typed last time is not offered again: the name field keeps
    // its text through a selection.
    dialogue.selectFile(QString());
    if (auto* nom = dialogue.findChild<QLineEdit*>("fileNameEdit"))
        nom->clear();
    // The dialog may have served an earlier call, so mode, filters and suffix are set anew each
    // time.
    dialogue.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialogue.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialogue.setNameFilters(filtres);
    // The dot is dropped: ".qy2" gives "qy2". An extension of one character or none clears the
    // suffix left by the previous use.
    dialogue.setDefaultSuffix(defaultExt.size() > 1 ? QString::fromStdString(defaultExt.substr(1)) : QString());
    if (motif) {
        // Filters read like "Name (*.qrn)", so the pattern is looked for in brackets at the end.
        for (const QString& filtre : filtres)
            if (filtre.endsWith("(" + QString::fromStdString(fileName) + ")", Qt::CaseInsensitive))
                dialogue.selectNameFilter(filtre);
    } else if (!fileName.empty()) {
        dialogue.selectFile(QString::fromStdString(fileName));
    }
    // Found by name among the direct children, then cast statically: the class has no Q_OBJECT
    // macro, so qobject_cast cannot be used on it.
    auto* listes = static_cast<CListesDuDialogue*>(
        dialogue.findChild<QObject*>(CListesDuDialogue::kNom, Qt::FindDirectChildrenOnly));
    if (!listes)
        listes = new CListesDuDialogue(dialogue);
    listes->Suivre();
    const int reponse = dialogue.exec();
    listes->Fermer();
    // On a cancelled dialog fileName keeps what the caller put in it.
    if (reponse != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return false;
    fileName = dialogue.selectedFiles().front().toStdString().substr(0, 260);
    return true;
}

// ---------------------------------------------------------------------------

CIhmDocManager* GetDocManager()
{
    // Null until AjouterModeles has run.
    return g_pDocManager.get();
}

void AjouterModeles()
{
    // A second run replaces the manager, which deletes the previous templates with their documents
    // and frames.
    g_pDocManager = std::make_unique<CIhmDocManager>();
    const SModelesHooks& hooks = ModelesHooks();
    // The creators are copied into each template, so a change to the hooks after this point does
    // not reach templates already made.
    const auto preparer = [&hooks](CDocTemplate& modele) {
        for (const auto& [kind, creer] : hooks.cadres)
            modele.SetCreateurCadre(kind, creer);
    };
    auto fbd = std::make_unique<CIhmDocTemplate>(hooks.creerDocument);
    fbd->SetLecteurLangage(hooks.lireLangage);
    preparer(*fbd);
    // Added first: OnFileNew takes the first CIhmDocTemplate it meets, and an equal claim on a
    // file goes to the earliest template.
    g_pDocManager->AddDocTemplate(std::move(fbd));
    if (hooks.creerModeleLd) {
        // The ladder template's documents open in the same frames.
        std::unique_ptr<CDocTemplate> ld = hooks.creerModeleLd();
        // The hook may return a template of another class, which has no language reader to set.
        if (auto* projet = dynamic_cast<CIhmDocTemplate*>(ld.get()))
            projet->SetLecteurLangage(hooks.lireLangage);
        preparer(*ld);
        g_pDocManager->AddDocTemplate(std::move(ld));
    }
    auto faceAvant = std::make_unique<CIhmDocTemplateFaceAvant>(hooks.creerDocument);
    faceAvant->SetLecteurLangage(hooks.lireLangage);
    preparer(*faceAvant);
    g_pDocManager->AddDocTemplate(std::move(faceAvant));
}

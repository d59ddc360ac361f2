#pragma once
// Document templates and the document manager: the small document-and-frame
// scheme the program runs on, over a QMdiArea. A template makes documents of
// one kind and the frames (MDI sub-windows) that show them; the manager keeps
// the templates, picks the one that claims a file and builds the open
// dialog's file types.
//
// Project files of both languages share one extension, so the FBD template
// claims a file natively only when the file's header names the FBD language.
// The documents and their frames' contents come from the editors through
// the creators below; a template without them makes nothing.
#include "ProjetDocInterface.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// How strongly a template claims a file, weakest first.
enum class EConfiance : int {
    kAucune = 0,
    kPeutEtreEtrangere = 1,
    kPeutEtreNative = 2,
    kEtrangere = 3,
    kNative = 4,
    kDejaOuvert = 5,
};

// The frames a template can make for a document.
enum class ECadre { kFaceAvant, kSupervision, kEdition };

using CreateurDocument = std::function<std::unique_ptr<IIhmProjetDoc>()>;
// The content widget of a frame of the document (its view); null when it
// cannot be made. The template puts it into a sub-window of the MDI area.
using CreateurCadre = std::function<QWidget*(IIhmProjetDoc&)>;
// The programming language of a project file, read from its header
// (1 ladder, 2 FBD, 0 when it cannot be read).
using LecteurLangage = std::function<int(const std::string& path)>;

// What the editors plug into the templates; read when the templates are
// made at start-up.
struct SModelesHooks {
    CreateurDocument creerDocument;            // the project document
    std::map<ECadre, CreateurCadre> cadres;    // frame contents by kind
    LecteurLangage lireLangage;                // the project file's language
    // The ladder template, which claims ladder project files natively.
    std::function<std::unique_ptr<class CDocTemplate>()> creerModeleLd;
};
SModelesHooks& ModelesHooks();

class CDocTemplate {
public:
    // The parts of the document string (the text of the resource id),
    // separated by line feeds.
    enum DocStringIndex { windowTitle = 0, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(uint32_t ressource, CreateurDocument creer);
    virtual ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    uint32_t GetResourceId() const { return m_nRessource; }
    // Part index of the document string; empty when it has no such part.
    std::string GetDocString(int index) const;

    // Already open here: kDejaOuvert with *ouvert set; the extension of the
    // document string: kNative; else kEtrangere.
    virtual EConfiance MatchDocType(const std::string& path, IIhmProjetDoc** ouvert = nullptr);
    // A new document, kept by the template; null when none can be made.
    virtual IIhmProjetDoc* CreateNewDocument();
    // The frames of the document; returns the main one (null: none made).
    virtual QMdiSubWindow* CreateNewFrame(IIhmProjetDoc& doc);
    // A new document (empty path) or the file read into one; its frames
    // shown when visible. Null, with nothing left behind, on failure.
    virtual IIhmProjetDoc* OpenDocumentFile(const std::string& path, bool visible = true);

    // Closes the document's frames and deletes it.
    void RemoveDocument(IIhmProjetDoc* doc);
    std::vector<IIhmProjetDoc*> GetDocuments() const;
    // The frames of a document with their kinds, in creation order.
    std::vector<std::pair<ECadre, QMdiSubWindow*>> GetCadres(const IIhmProjetDoc& doc) const;

    void SetCreateurCadre(ECadre cadre, CreateurCadre creer) { m_Createurs[cadre] = std::move(creer); }
    void SetZoneMdi(QMdiArea* mdi);

protected:
    // Makes one frame of the document in the MDI area, titled from the
    // document, hidden; null when the kind has no creator.
    QMdiSubWindow* CreerCadre(ECadre cadre, IIhmProjetDoc& doc, Qt::WindowFlags flags);
    IIhmProjetDoc* AjouterDocument(std::unique_ptr<IIhmProjetDoc> doc);

    uint32_t m_nRessource;
    CreateurDocument m_Creer;
    std::map<ECadre, CreateurCadre> m_Createurs;
    QPointer<QMdiArea> m_pZoneMdi;
    std::vector<std::unique_ptr<IIhmProjetDoc>> m_Documents;
    std::map<const IIhmProjetDoc*, std::vector<std::pair<ECadre, QPointer<QMdiSubWindow>>>> m_Cadres;
};

// The FBD project template: a document opens as its front-panel frame
// (shown), its supervision frame and its editing frame (both hidden until
// the document shows the frames of its mode).
class CIhmDocTemplate : public CDocTemplate {
public:
    enum : uint32_t { IDR_FBD = 247 };
    explicit CIhmDocTemplate(CreateurDocument creer, uint32_t ressource = IDR_FBD);

    // Native only for a file whose header names the FBD language.
    EConfiance MatchDocType(const std::string& path, IIhmProjetDoc** ouvert = nullptr) override;
    // The document takes the template's import flag.
    IIhmProjetDoc* CreateNewDocument() override;
    QMdiSubWindow* CreateNewFrame(IIhmProjetDoc& doc) override;
    // Always opens with the frames hidden; the document then shows those
    // of its mode.
    IIhmProjetDoc* OpenDocumentFile(const std::string& path, bool visible = true) override;
    // Opens a previous-generation file: the import flag is set meanwhile;
    // the front-panel and supervision frames stay hidden, the editing frame
    // is shown.
    IIhmProjetDoc* ImportDocument(const std::string& path);

    void SetLecteurLangage(LecteurLangage lire) { m_LireLangage = std::move(lire); }
    bool IsImport() const { return m_bImport; }

protected:
    LecteurLangage m_LireLangage;
    bool m_bImport = false;
};

// The front panel opened alone: one shown frame titled
// "Contrôle distant de la face avant".
class CIhmDocTemplateFaceAvant : public CIhmDocTemplate {
public:
    enum : uint32_t { IDR_FACE_AVANT = 246, IDS_TITRE = 38093 };
    explicit CIhmDocTemplateFaceAvant(CreateurDocument creer);

    IIhmProjetDoc* CreateNewDocument() override;
    QMdiSubWindow* CreateNewFrame(IIhmProjetDoc& doc) override;
};

// One entry of the open dialog's file types.
struct SFiltreFichier {
    std::string nom;       // Windows-1252
    std::string motif;     // "*.qy2"
};

class QFileDialog;

class CDocManager {
public:
    virtual ~CDocManager();

    // Adds a template (kept); returns it.
    CDocTemplate* AddDocTemplate(std::unique_ptr<CDocTemplate> modele);
    std::vector<CDocTemplate*> GetTemplates() const;
    void SetZoneMdi(QMdiArea* mdi);

    // The document of the template that claims the file best (the first
    // one on a tie); an open document of that path is returned as it is.
    virtual IIhmProjetDoc* OpenDocumentFile(const std::string& path);
    virtual IIhmProjetDoc* OnFileNew();

protected:
    std::vector<std::unique_ptr<CDocTemplate>> m_Templates;
    QPointer<QMdiArea> m_pZoneMdi;
};

class CIhmDocManager : public CDocManager {
public:
    enum : uint32_t { IDS_QRN = 249, AFX_IDS_ALLFILTER = 61442, AFX_IDP_FAILED_TO_CREATE_DOC = 61700 };

    // Without templates, 61700; else a new document of the first FBD
    // template.
    IIhmProjetDoc* OnFileNew() override;

    // The file types of the open or save dialog: the template's (or every
    // template's) name and extension, an extension once only; the
    // previous-generation files when the name given is empty; all files.
    // defaultExt gets the first template's extension.
    std::vector<SFiltreFichier> ListeFiltres(CDocTemplate* modele, bool nomVide, std::string* defaultExt = nullptr) const;
    // The file dialog, started in the current folder; fileName gets the path
    // chosen (at most 260 characters). True when OK was pressed.
    bool DoPromptFileName(std::string& fileName, uint32_t titleId, bool open, CDocTemplate* modele);

private:
    // One file dialog serves every open and save, kept with its window:
    // the dialog writes its state to the disk and waits for its folder
    // reader when it goes, which the window would wait for at each use.
    QPointer<QFileDialog> m_pDialogueFichier;
};

// The document manager of the program, made with the templates at start-up.
CIhmDocManager* GetDocManager();
// Adds the FBD, ladder (when the editors give it) and front-panel templates
// to a new document manager.
void AjouterModeles();

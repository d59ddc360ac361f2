#pragma once
// Find of the main frame: a find-only dialog kept open beside the sheet, the
// list of objects found for its text and options, and the marker that frames
// the current one in the view that shows it.
#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CGfxObjet;
class CGfxObjFound;
class CIhmBaseView;
class CIhmProjetDoc;
class QCheckBox;
class QLineEdit;

// The find-only dialog: a text, whole word and match case; Find next asks
// the frame for the next result.
class CIhmDlgRecherche : public QDialog {
    Q_OBJECT
public:
    explicit CIhmDlgRecherche(const QString& texte, QWidget* parent = nullptr);
    QString GetTexte() const;
    bool IsCasse() const;
    bool IsMotEntier() const;
    QLineEdit* GetChamp() const { return m_pTexte; }

signals:
    void suivant();

private:
    QLineEdit* m_pTexte = nullptr;
    QCheckBox* m_pCasse = nullptr;
    QCheckBox* m_pEntier = nullptr;
};

// What was found for one search, and where the search stands.
class CIhmRecherche {
public:
    enum : uint32_t { IDS_AUCUN_BLOC = 37011, IDS_PAS_AUTRE = 37012 };

    CIhmRecherche();
    ~CIhmRecherche();

    // The objects of the view and its document that carry the text: the
    // blocks by name and comment, then the pins of the links by label.
    static std::vector<CGfxObjet*> Chercher(CIhmBaseView& vue, CIhmProjetDoc& doc, const std::string& texte,
        bool casse, bool entier);
    // The next result shown in the view (selected, scrolled to, framed by
    // the marker); the messages when there is none or no other. False when
    // nothing was shown.
    bool Suivant(CIhmBaseView& vue, CIhmProjetDoc& doc, const std::string& texte, bool casse, bool entier);
    // Shows one object in its view: selected, scrolled to and framed by the
    // marker.
    void Marquer(CIhmBaseView& vue, CGfxObjet* objet);
    // Forgets the results and takes the marker away.
    void Effacer();
    // The marker, when the view of this kind shows it, framing its object
    // where the view places it now; none once the object is gone.
    CGfxObjFound* GetMarqueur(uint32_t kindVue) const;

private:
    std::vector<std::pair<CGfxObjet*, uint32_t>> m_Trouves;
    size_t m_nIndex = 0;
    bool m_bListe = false;
    std::string m_strTexte;
    bool m_bCasse = false;
    bool m_bEntier = false;
    std::unique_ptr<CGfxObjFound> m_pMarqueur;
    uint32_t m_nKindMarqueur = 0x10000000;
    // The object marked and the view that shows it.
    CGfxObjet* m_pObjetMarque = nullptr;
    uint32_t m_nIdMarque = 0;
    QPointer<CIhmBaseView> m_pVueMarqueur;
};

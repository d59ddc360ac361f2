#pragma once
// The module choice wizard: the base module of a project picked by category
// from the catalogue, its extension modules (at most three, one per type,
// only those the module accepts) and its programming language. It changes
// nothing in the project: the caller reads the choice after Finish.
#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseGestObjet.h"

class CDevExtension;
class CDevGroupe;
class CDevQ2;
class CIhmCtrlList;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidgetItem;

class CIhmChoixModule : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD_PAGE1 = 377,
        IDD_PAGE2 = 378,
        IDD_PAGE3 = 379,
        ID_WIZBACK = 12323,
        ID_WIZNEXT = 12324,
        ID_WIZFINISH = 12325,
        ID_HELP = 57670,
        IDC_LISTE_MODULES = 8319,
        IDC_LISTE_COMPATIBLES = 8300,
        IDC_LISTE_CHOISIES = 8301,
        IDC_AJOUTER = 8306,
        IDC_SUPPRIMER = 8310,
        IDC_FBD = 1011,
        IDC_LD = 1012,
        IDC_IMAGE_MODULE = 8334,
        kPremiereCommande = 50000,
        kAideContexte = 10007,
        kMaxExtensions = 3,
        kMaxCategories = 6,
    };
    // Page 3's choice: none, FBD, ladder.
    enum : int { kAucun = -1, kChoixFbd = 0, kChoixLd = 1 };

    // current: the project's module (null for a new project); its extensions
    // are copied in when the catalogue knows the module; mode: the project's
    // language (0 none).
    CIhmChoixModule(QWidget* parent, const CDevQ2* current, const CBaseGestObjet* extensions, int mode);
    ~CIhmChoixModule() override;

    // ------------------------------------------------ the choice
    // The chosen catalogue module (its operating mode set at Finish), or null.
    CDevQ2* GetModule() const { return m_pModule; }
    // The chosen extensions (owned by the wizard).
    std::vector<const CDevExtension*> GetExtensions() const;
    // 2 FBD, 1 ladder, 0 none.
    int GetLangage() const;
    void SetLangage(int mode);

    // ------------------------------------------------ the navigation table
    // Page numbers 1 to 3; 0 stands for Finish.
    static int PageInitiale(const CDevQ2* moduleProjet);
    static int PageSuivante(int page, const CDevQ2* module);
    static int PagePrecedente(int page, const CDevQ2* module);
    // Whether candidate may join the chosen extensions: fewer than three
    // chosen, none of its catalogue type, and accepted by the module.
    static bool PeutAjouter(const std::vector<const CDevExtension*>& choisies, const CDevExtension& candidate,
                            const CDevQ2* module);
    // The texts of a module's row in the list, in display order.
    static std::vector<std::string> TextesModule(const CDevQ2& module);
    // Compares two cell texts in plain byte order ("12" before "8").
    static int ComparerTextes(const std::string& a, const std::string& b, bool croissant);

    // ------------------------------------------------ what a user does
    int GetPage() const { return m_nPage; }
    QPushButton* GetButton(int id) const;
    CIhmCtrlList* GetListeModules() const { return m_pListeModules; }
    CIhmCtrlList* GetListeCompatibles() const { return m_pCompatibles; }
    CIhmCtrlList* GetListeChoisies() const { return m_pChoisies; }
    // The category buttons placed on page 1.
    const std::vector<QPushButton*>& GetBoutonsCategories() const { return m_BoutonsCategories; }
    void ChoisirCategorie(int index);
    // Clicks a column heading of the module list.
    void TrierColonne(int colonne);
    void Suivant();
    void Precedent();
    void Terminer();
    void Ajouter();
    void Supprimer();

protected:
    // A double click on a language picture finishes; a click on its label
    // chooses it.
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void CreerPage1();
    void CreerPage2();
    void CreerPage3();
    void AllerA(int page);
    void MettreAJourBoutons();
    // Page 3 set to the chosen module's type: ladder when it offers it,
    // else FBD when it offers that, else none.
    void PresetLangage();
    void RemplirListeModules();
    void ModuleSelectionne();
    void ActiverPage2();
    void RafraichirPage2();
    void ActiverPage3();
    void ElaguerExtensions();
    // The chosen module's summary; that of the type's page shows the
    // language chosen.
    QWidget* Resume(QWidget* parent, bool choixLangage);
    void RemplirResume();

    QStackedWidget* m_pPages = nullptr;
    QPushButton* m_pBack = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pFinish = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pHelp = nullptr;

    CDevQ2* m_pModule = nullptr;
    CBaseGestObjet m_Extensions{true};
    bool m_bPrecharge = false;
    bool m_bInitialise = false;
    int m_nPage = 1;
    int m_nChoix = kAucun;

    // Page 1.
    std::vector<QPushButton*> m_BoutonsCategories;
    std::vector<CDevGroupe*> m_Groupes;
    CDevGroupe* m_pGroupe = nullptr;
    CIhmCtrlList* m_pListeModules = nullptr;
    bool m_Croissant[8] = {true, true, true, true, true, true, true, true};
    bool m_bRemplissage = false;

    // Page 2.
    CIhmCtrlList* m_pCompatibles = nullptr;
    CIhmCtrlList* m_pChoisies = nullptr;
    QPushButton* m_pAjouter = nullptr;
    QPushButton* m_pSupprimer = nullptr;
    const CDevQ2* m_pModuleVu = nullptr;
    QLabel* m_pImageModule = nullptr;
    std::vector<QLabel*> m_Resumes;

    // Page 3.
    QPushButton* m_pFbd = nullptr;
    QPushButton* m_pLd = nullptr;
    QLabel* m_pTexteLangage = nullptr;
    QLabel* m_pExtension2 = nullptr;
    QLabel* m_pExtension3 = nullptr;
};

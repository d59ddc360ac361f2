#pragma once
// The print settings the application keeps for the whole run and stores in
// its settings file: which windows print, on how many sheets, which parts of
// them, what the summary table lists, the margins and the header and footer
// texts.
#include <array>
#include <cstdint>
#include <string>

#include "core/BaseObjet.h"

#include <QPageLayout>
#include <QString>

class CDC;
class QPrinter;
struct CRect;

class CIhmPrintInfo : public CBaseObjet {
public:
    CIhmPrintInfo();

    // Storing: kind and identifier, then the stored settings in order.
    // Loading: skips the kind and identifier and reads them back. Can throw
    // CBaseException (a read past the end).
    bool Serialize(CBaseBuffer& ar) override;

    // Sheets for the supervision and editing windows: 1, 2 or 4; 0 free.
    uint32_t m_nFeuillesSupervision = 1;
    uint32_t m_nFeuillesEdition = 1;
    bool m_bImprimeEdition = true;
    bool m_bImprimeSupervision = false;
    bool m_bImprimeTableau = true;
    bool m_bFondEdition = true;
    bool m_bFondSupervision = true;
    // 0 visible portion, 1 everything, 2 selection.
    uint8_t m_nZoneEdition = 0;
    uint8_t m_nZoneSupervision = 0;
    bool m_bTableauTout = false;
    // Summary-table choices (0 listed, 1 listed when used, 2 not listed) for
    // inputs and outputs, texts, and every other ladder element.
    uint8_t m_nChoixES = 1;
    uint8_t m_nChoixTextes = 1;
    uint8_t m_nChoixAutres = 1;
    // Margins in inches: left, top, right, bottom. A stored margin beyond
    // kMargeMax, and a header or footer text longer than kTexteMax, are not
    // taken from a file.
    static constexpr double kMargeMax = 20;
    static constexpr size_t kTexteMax = 1024;
    std::array<double, 4> m_Marges{};
    // Header left, centre, right, then footer left, centre, right.
    std::array<std::string, 6> m_Textes;

    // ---------------------------------------------- one print job
    // Not stored: reset when a job is prepared.
    // The cell texts with their fields replaced for the page printing.
    std::array<std::string, 6> m_TextesRemplaces;
    // Pages across and down for the editing window, the supervision window
    // and the summary table.
    std::array<uint32_t, 6> m_Pages{};
    // Band heights in inches, -1 until measured in the job; the footer's
    // texts alone.
    double m_dHauteurEnTete = -1.0;
    double m_dHauteurPied = -1.0;
    double m_dHauteurTextesPied = 0;
    // The chosen area of the editing or supervision window has nothing.
    bool m_bEditionVide = false;
    bool m_bSupervisionVide = false;
    // Sections of a job, in print order.
    enum : uint32_t { kSectionEdition = 0x10000001, kSectionSupervision = 0x10000002, kSectionTableau = 0x10000010 };
    // The section printing and the page within it (from 1).
    uint32_t m_nSection = 0;
    uint32_t m_nPageSection = 0;
    // The document's language when the job began (1 ladder, 2 FBD).
    int m_nLangage = 0;
    // A ladder sheet prints this many rows a page; the rows of its extent.
    static constexpr int kLignesLdParPage = 20;
    int m_nLignesLd = 0;
    // Print font size in tenths of a point.
    static constexpr int kFontePoints = 80;

    // Forgets what the previous job measured.
    void ResetJob();

    // ---------------------------------------------- the application's printer
    // The printer chosen in the page set-up or the print dialog serves every
    // later job (the print dialog opens on it, direct printing and a print
    // from the command line use it), with its paper and orientation; it is
    // kept in the profile for the next runs.
    void RetenirImprimante(const QPrinter& imprimante);
    // The printer kept by an earlier run, when one was chosen; read at
    // start-up.
    void LireImprimanteProfil();
    // Gives a printer the chosen one; a printer is left as it is until one
    // has been chosen.
    void AppliquerImprimante(QPrinter& imprimante) const;
    bool ImprimanteChoisie() const { return m_bImprimanteChoisie; }

    // ---------------------------------------------- header and footer
    // The file name of a logo cell's marker, empty when the cell has no logo
    // marker or no closing brace after it.
    static std::string GetImageTagName(const std::string& texte);
    // Rebuilds the expanded texts: every field marker replaced, logo cells
    // kept as they are. date and heure are the texts of the moment.
    void ReplaceHeaderFooterFields(int page, int pages, const std::string& date, const std::string& heure,
        const std::string& document);
    // Band heights in inches, measured once per job with the print font on
    // the printer context; logos in screen pixels per inch.
    double GetHeaderHeight(CDC& imprimante, int dpiEcran);
    double GetFooterHeight(CDC& imprimante, int dpiEcran);
    // Draws the header above and the footer below the body, in printer
    // pixels: the body spans gauche..droite horizontally, haut..bas vertically.
    void DessinerEnTete(CDC& dc, int gauche, int droite, int haut, int dpiEcran);
    void DessinerPied(CDC& dc, int gauche, int droite, int bas, int dpiEcran);

private:
    bool m_bImprimanteChoisie = false;
    QString m_strImprimante;
    QString m_strFichierSortie;
    bool m_bPdf = false;
    QPageLayout m_MiseEnPage;

    double HauteurBande(CDC& dc, int premier, int dpiEcran, double* hauteurTextes);
    void DessinerBande(CDC& dc, int premier, const CRect& bande, int hautTextes);
};

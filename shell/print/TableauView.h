#pragma once
// The summary table that ends a print job: one entry per block of the
// program (those the print settings list), then the module, its extensions
// and the module's identity. It measures how many pages the table takes at
// a given page height and draws any one of them, in its own logical units
// (screen pixels); the print job maps them onto the page body. It is a
// printable view that the job creates hidden and destroys at its end.
#include <cstdint>
#include <string>
#include <vector>

#include "abi/ProgramImage.h"
#include "blocks/FctDevTextes.h"
#include "blocks/FctParamBox.h"
#include "core/BaseObjet.h"
#include "gdi/Dc.h"
#include "print/PrintView.h"

class CDevBase;
class CFctBase;
class CIhmPrintInfo;
class CIhmProjetDoc;

class CIhmTableauView : public CIhmPrintView {
public:
    enum : uint32_t { kKind = 0x10000010 };
    // Space between two entries.
    static constexpr int kEcart = 50;

    CIhmTableauView(CIhmProjetDoc& doc, const CIhmPrintInfo& info);

    // The room a page gives the table, in the table's units; its scroll
    // size is the page body's.
    void SetHauteurPage(int hauteur) { m_nHauteurPage = hauteur; }
    int GetHauteurPage() const { return m_nHauteurPage; }

    // Whether a block has an entry: every block of an FBD program; in a
    // ladder program not the rung grid, and the others by the settings'
    // choices (listed, listed when a cell shows them, not listed).
    bool EstListe(CFctBase* bloc) const;

    // Cuts the table into pages measured with dc; the page count (at least
    // one). An entry taller than a page stands alone on its page.
    int PaginateTable(CDC& dc);
    // Draws page (from 1) of the last pagination.
    void OnDraw(CDC& dc, int page);

    // Entries: the blocks listed in number order, then the devices (module,
    // extensions, properties).
    size_t GetNbBlocs() const { return m_Blocs.size(); }
    size_t GetNbDevices() const { return m_Devices.size(); }
    // Where a page starts: its first block, then its first device entry.
    struct SDebut {
        size_t bloc = 0;
        size_t device = 0;
    };
    const std::vector<SDebut>& GetDebuts() const { return m_Debuts; }

private:
    // A device entry: its heading, and the module or extension that
    // measures and draws its own text below it; the properties entry has
    // the module identity text there instead.
    struct SDevice {
        std::string titre;
        const CDevBase* device = nullptr;
        std::string corps;
    };
    struct SMesureBloc {
        int hauteurLigne = 0;
        // The parameter area as the page shows it: the block's own measure
        // (param), shrunk by echelle when that is wider than the page.
        int largeurParam = 0;
        int hauteurParam = 0;
        SFctRect param;
        double echelle = 1.0;
    };
    void Rassembler();
    CFont& Fonte(CDC& dc);
    SMesureBloc MesurerBloc(CDC& dc, CFctBase* bloc);
    int HauteurDevice(CDC& dc, const SDevice& device);
    // The size of an entry's body, and its drawing at a point.
    CSize MesurerCorps(CDC& dc, const SDevice& device);
    void DessinerCorps(CDC& dc, const SDevice& device, const CRect& rect);
    // What the module's text is built from: the project's language, its
    // program header and its summer-time record.
    SDevTexteProjet TexteProjet();
    // Each draws the entry from y0 and returns its bottom edge.
    int DessinerBloc(CDC& dc, CFctBase* bloc, int y0);
    int DessinerDevice(CDC& dc, const SDevice& device, int y0, int gauche);

    CIhmProjetDoc& m_Doc;
    const CIhmPrintInfo& m_Info;
    int m_nHauteurPage = 0;
    CFont m_Fonte;
    bool m_bFonte = false;
    std::vector<CFctBase*> m_Blocs;
    std::vector<SDevice> m_Devices;
    std::vector<SDebut> m_Debuts;
    SEnteteProgramme m_Entete{};
};

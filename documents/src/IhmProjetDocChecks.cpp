/*
 * Checks the ladder elements of a project's graph by walking them with a visitor that gathers one
 * verdict; a document without a graph passes.
 */
#include "documents/IhmProjetDoc.h"

#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"

namespace {

// ANDs the coherence check of every element visited, each filing its
// warnings.
class CVerificateur : public IFctVisiteur {
public:
    explicit CVerificateur(CListeWarnings* warnings) : m_pWarnings(warnings) {}
    void Visit(CFctBase* bloc) override
    {
        // Zero means incoherent; one failure settles the verdict, and Visit has no way to stop the
        // walk.
        if (bloc->CheckParam(m_pWarnings) == 0) {
            m_bCoherent = false;
        }
    }
    bool IsCoherent() const { return m_bCoherent; }

private:
    CListeWarnings* m_pWarnings;
    bool m_bCoherent = true;
};

} // namespace

bool CIhmProjetDoc::VerifierElementsLd(CListeWarnings* warnings)
{
    if (!m_pGraphe) {
        return true;
    }
    CVerificateur verificateur(warnings);
    m_pGraphe->ForEachElementLd(&verificateur, 0);
    return verificateur.IsCoherent();
}

// The ladder document's coherence run: every element placed in the rung grid
// is checked through the root class, and the answers are ANDed.
#include "DocTestSupport.h"

#include "blocks/FctGraphe.h"
#include "core/BaseAbonne.h"
#include "core/BaseKinds.h"

namespace {

// A ladder element whose check answers as told and files one warning when
// it fails.
class ElementEssai : public CFctBase {
public:
    explicit ElementEssai(int reponse) : m_nReponse(reponse) {}
    uint16_t GetType() const override { return 161; }
    int CheckParam(CListeWarnings* warnings) override
    {
        ++appels;
        if (m_nReponse == 0 && warnings) {
            CWarning warning;
            warning.Reset();
            warnings->push_back(warning);
        }
        return m_nReponse;
    }
    int appels = 0;

private:
    int m_nReponse;
};

// A cell of the rung grid showing an element.
class CelluleEssai : public CBaseAbonne {
public:
    CelluleEssai() { m_nKind = OBJ_GFX_LD_CELLULE; }
    void OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size) override
    {
        CBaseAbonne::OnNotify(source, code, payload, size);
    }
};

class ProjetChecksTest : public DocTest {};

} // namespace

TEST_F(ProjetChecksTest, theLadderDocumentChecksEveryPlacedElementThroughTheRootClass)
{
    CIhmProjetDoc doc(FCT_LANGAGE_LADDER);
    ASSERT_TRUE(doc.OnNewDocument());
    CFctGraphe& graphe = *doc.GetGraphe();
    auto* bon = new ElementEssai(1);
    auto* mauvais = new ElementEssai(0);
    auto* horsGrille = new ElementEssai(0);
    for (CFctBase* element : {static_cast<CFctBase*>(bon), static_cast<CFctBase*>(mauvais),
             static_cast<CFctBase*>(horsGrille)})
        graphe.AttachBloc(element);
    CelluleEssai celluleBon;
    CelluleEssai celluleMauvais;
    AddAbonne(bon, &celluleBon);
    AddAbonne(mauvais, &celluleMauvais);

    CListeWarnings warnings;
    EXPECT_FALSE(doc.VerifierElementsLd(&warnings));
    EXPECT_EQ(warnings.size(), 1u);
    // Every placed element is checked, whatever the others answer; an
    // element in no cell is not.
    EXPECT_EQ(bon->appels, 1);
    EXPECT_EQ(mauvais->appels, 1);
    EXPECT_EQ(horsGrille->appels, 0);

    RemoveAbonne(mauvais, &celluleMauvais);
    EXPECT_TRUE(doc.VerifierElementsLd(nullptr));
    RemoveAbonne(bon, &celluleBon);
}

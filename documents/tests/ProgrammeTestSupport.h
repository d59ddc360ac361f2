#pragma once
// A project document on the real libraries of the program folder: programs
// are built as the editor builds them (the block factory, pin links, the rung
// grid), compiled by the document, written to a simulator and watched by the
// document's monitoring thread.
#include "DocTestSupport.h"

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "DllSimulateurSupport.h"
#include "abi/ProgLoad.h"
#include "blocks/FctModeleCompil.h"

class ProgrammeTest : public DocTest {
protected:
    static constexpr uint8_t kCode = 0x7C;

    void Ouvrir(int langage)
    {
        ASSERT_NO_FATAL_FAILURE(dlltest::ChargerSimulateurFbd(e));
        ASSERT_TRUE(e.simulationLd.Load(dlltest::BibliothequeReelle("rungplay.so")));
        ASSERT_TRUE(e.decompilateur.Load(dlltest::BibliothequeReelle("progparse.so")));
        // The blocks take their definitions from the real logic model.
        FctServices().getDefFonction = [this](uint16_t type, SDefFonction* def) {
            return e.modeleLogique.GetDefFonction(type, def);
        };
        doc = NouveauDocument(langage);
        ASSERT_NE(nullptr, doc);
        ASSERT_NO_FATAL_FAILURE(dlltest::DeclarerPetitModule(e, doc->GetModule()->GetDesc(), kCode));
    }

    std::unique_ptr<CIhmProjetDoc> NouveauDocument(int langage)
    {
        auto d = std::make_unique<CIhmProjetDoc>(langage);
        if (!d->OnNewDocument()) {
            return nullptr;
        }
        d->SetBibliotheques(&e);
        // A program read back goes on the same module.
        if (doc) {
            d->GetModule()->GetDesc() = doc->GetModule()->GetDesc();
        }
        return d;
    }

    void TearDown() override
    {
        if (doc) {
            doc->GetMonitor().Stop();
        }
        doc.reset();
        copie.reset();
        e.modeleLogique.RemoveDescModule(kCode);
        for (uint16_t type : types) {
            std::unique_ptr<CFctBase> bloc(CFctGraphe::CreateBloc(type));
            if (bloc) {
                bloc->FreeDescriptor();
            }
        }
        DocTest::TearDown();
    }

    // A block of the document's graph, numbered as the editor numbers it.
    CFctBase* Bloc(uint16_t type)
    {
        types.insert(type);
        CFctBase* bloc = doc->GetGraphe()->NewBloc(type, doc.get());
        EXPECT_NE(nullptr, bloc) << type;
        return bloc;
    }

    // Joins output i of source to input j of destination, as a link graphic
    // registers itself in the model.
    static void Relier(CFctBase* source, int i, CFctBase* destination, int j)
    {
        ASSERT_NE(nullptr, source->GetSortie(i));
        ASSERT_NE(nullptr, destination->GetEntree(j));
        destination->SetLienEntree(j, source->GetSortie(i));
        ASSERT_NE(nullptr, source->AddLienSortie(i, destination->GetEntree(j)));
    }

    void Compiler()
    {
        doc->GetGraphe()->GetEntete()->octets[210] = 1; // one base period per cycle
        const uint32_t code = doc->CompilerGraphe();
        ASSERT_FALSE(IsErreurCompilateur(code)) << code;
    }

    // Writes the image to the simulator, starts it and the monitoring thread.
    // pas: the thread waits for RunSteps between cycles; cycles: module
    // cycles (10 ms each) per monitoring cycle, times the acceleration.
    void Simuler(int32_t cible, bool pas = false, uint8_t cycles = 1, uint8_t acceleration = 1)
    {
        CDevQ2* module = doc->GetModule();
        uint32_t out = 0;
        uint8_t vitesse[5] = {cycles, 0, 0, 0, acceleration};
        ASSERT_TRUE(e.chargeur.SetVitesseSimu(cible, vitesse, &out));
        ASSERT_TRUE(doc->EcrireProgramme(cible, &out)) << out;
        const PTransfert forcage = e.chargeur.BeginStartForcage(cible, module);
        ASSERT_NE(nullptr, forcage);
        ASSERT_TRUE(forcage->Attendre(60000));
        ASSERT_EQ(0u, forcage->GetResultat());
        CIhmMonitorThread& m = doc->GetMonitor();
        m.SetCible(&cible_);
        ASSERT_TRUE(m.Start(cible == PROGLOAD_CIBLE_SIMU_FBD ? IHM_SURVEILLANCE_SIMU_FBD : IHM_SURVEILLANCE_SIMU_LADDER,
                            doc->GetGraphe()->GetTableEntete(), doc->GetValeursLive(), 1, module, pas));
    }

    // Waits for the thread's next free-running cycle.
    bool Tour()
    {
        CIhmMonitorThread& m = doc->GetMonitor();
        // The bound only keeps a thread that stopped from hanging the test.
        for (int i = 0; i < 3000 && m.CycleFait().load() == 0 && m.IsVivant(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return m.CycleFait().exchange(0) != 0;
    }

    // Sets the module's discrete inputs, then lets two cycles run: one that
    // may have started before the change, one that saw it.
    void Entrees(uint8_t bits)
    {
        e.monitoring.GetImageEntrees()[0] = bits;
        ASSERT_TRUE(Tour());
        ASSERT_TRUE(Tour());
    }

    // Sets the module's discrete inputs and runs exactly one monitoring
    // cycle of a thread started step by step.
    void Pas(uint8_t bits)
    {
        e.monitoring.GetImageEntrees()[0] = bits;
        doc->GetMonitor().RunSteps(1);
    }

    // The live value of a pin, read under the thread's lock.
    uint32_t Valeur(CFctBase* bloc, int sortie)
    {
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        const uint32_t v = bloc->GetSortie(sortie)->nValeur;
        m.Unlock();
        return v;
    }

    // Stops the monitoring and the simulator.
    void Arreter(int32_t cible)
    {
        doc->GetMonitor().Stop();
        uint32_t out = 0;
        EXPECT_TRUE(e.chargeur.StopCibleVerif(cible, &out, doc->GetModule()));
    }

    CDllEnsemble e;
    CIhmCibleBibliotheques cible_{e};
    std::unique_ptr<CIhmProjetDoc> doc;
    std::unique_ptr<CIhmProjetDoc> copie;
    std::set<uint16_t> types;
};

// What a program is made of, block by block, in a form that compares: type,
// number, parameter words, operand values and, for each input, the number
// and pin of what feeds it.
inline std::map<uint16_t, std::vector<uint32_t>> Contenu(CFctGraphe& graphe)
{
    std::map<const void*, std::pair<uint16_t, int>> sources;
    std::vector<CFctBase*> blocs;
    for (POSITION pos = graphe.GetBlocs().GetHeadPosition(); pos != nullptr;) {
        if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos))) {
            blocs.push_back(bloc);
            for (int i = 0; i < bloc->GetData()->nSorties; ++i) {
                sources[bloc->GetSortie(i)] = {bloc->GetNumero(), i};
            }
            for (int i = 0; i < bloc->GetData()->nPinsAux; ++i) {
                sources[bloc->GetPinAux(i)] = {bloc->GetNumero(), 100 + i};
            }
        }
    }
    std::map<uint16_t, std::vector<uint32_t>> contenu;
    for (CFctBase* bloc : blocs) {
        const SFctData& d = *bloc->GetData();
        std::vector<uint32_t>& v = contenu[d.nNumero];
        v = {d.nType, d.nEntrees, d.nSorties, d.nPinsAux, d.nMots};
        for (int i = 0; i < d.nMots; ++i) {
            v.push_back(bloc->GetParamMot(i));
        }
        for (int i = 0; i < d.nPinsAux; ++i) {
            v.push_back(bloc->GetPinAux(i)->nValeurEdit);
        }
        for (int i = 0; i < d.nEntrees; ++i) {
            const SFctConnexion* c = bloc->GetEntree(i);
            const void* source = c->pSource != nullptr ? static_cast<const void*>(c->pSource) : c->pSourceAux;
            const auto it = sources.find(source);
            v.push_back(it == sources.end() ? 0xFFFFFFFF : uint32_t(it->second.first) << 8 | uint32_t(it->second.second));
        }
    }
    return contenu;
}

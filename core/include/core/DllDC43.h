#pragma once
// Wrapper of the monitoring library: live values of a running target, under
// the loader lock, with the simulated module's input image.
#include <cstdint>
#include <mutex>

#include "abi/LiveWatch.h"
#include "core/DllBase.h"

class CDllEnsemble;
class CDevQ2;

enum : uint32_t {
    DC43_MSG_ENTREE = 37085, // missing entry
    DC43_MSG_FORMAT = 37086, // "%s\n(erreur n° DC43_%d)"
};

inline constexpr size_t DC43_TAILLE_IMAGE_ENTREES = 32;

class CDllDC43 : public CDllBase {
public:
    explicit CDllDC43(CDllEnsemble* ensemble = nullptr);

    bool Load(const std::string& path) override;
    void Unload() override;
    bool ReadVersion(SDllVersion* version) override;
    virtual int ShowError(uint32_t code, uint32_t detailId);

    // Each takes the loader lock for the whole call and passes a copy of the
    // input image taken at its start; *out receives the library's code.
    bool WriteParams(int32_t cible, SBlocSupervise* const* blocs, SValeursCible* valeurs, uint32_t* out,
                     CDevQ2* module);
    bool ReadValeurs(int32_t cible, SBlocSupervise* const* blocs, SValeursCible* valeurs, uint32_t* out,
                     CDevQ2* module);
    bool CycleComplet(int32_t cible, SBlocSupervise* const* blocs, SValeursCible* valeurs, uint32_t* out,
                      CDevQ2* module);
    bool CycleRapide(int32_t cible, SBlocSupervise* const* blocs, SValeursCible* valeurs, uint32_t* out,
                     CDevQ2* module);
    bool ReadEcran(int32_t cible, SEcranSupervision* ecran, SValeursCible* valeurs, uint32_t* out, CDevQ2* module);

    // The simulated module's inputs: bytes 0-2 the discrete inputs as bit
    // masks, bytes 3-14 the twelve analogue values, the rest 0. Written by
    // the input forcing and the rotary control; read at each call.
    uint8_t* GetImageEntrees() { return m_ImageEntrees; }
    void ClearImageEntrees();

private:
    bool Appel(int32_t cible, int32_t commande, SBlocSupervise* const* blocs, SEcranSupervision* ecran,
               SValeursCible* valeurs, uint32_t* out, CDevQ2* module);

    CDllEnsemble* m_pEnsemble;
    LiveWatchFn m_pEntree = nullptr;
    uint8_t m_ImageEntrees[DC43_TAILLE_IMAGE_ENTREES];
    std::mutex m_ImageLock;
};

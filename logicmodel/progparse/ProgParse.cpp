// The PROGPARSE entry: version, command dispatch and the decompilation.
#include <new>

#include "Decompiler.h"

extern "C" __attribute__((visibility("default"))) int32_t
PROGPARSE(int32_t commande, SDllVersion* version, SModeleProgramme* modele, const SImageProgramme* image,
          void* logicdefs, uint16_t* detail, ProgParseAllocFn allouer, ProgParseFreeFn liberer) noexcept {
    switch (commande) {
    case PROGPARSE_CMD_VERSION:
        if (version == nullptr)
            return PROGPARSE_APPEL_INVALIDE;
        *version = {PROGPARSE_COMPOSANT, PROGPARSE_VERSION_MAJEUR, PROGPARSE_VERSION_MINEUR};
        return PROGPARSE_OK;
    case PROGPARSE_CMD_RIEN:
        return PROGPARSE_OK;
    case PROGPARSE_CMD_DECOMPILER:
        break;
    default:
        return PROGPARSE_APPEL_INVALIDE;
    }
    // Tested before the other pointers, so a null image answers PROGPARSE_ERR_BINAIRE even when
    // the model is null too; neither early return writes detail.
    if (image == nullptr)
        return PROGPARSE_ERR_BINAIRE;
    if (modele == nullptr || detail == nullptr || allouer == nullptr || liberer == nullptr)
        return PROGPARSE_APPEL_INVALIDE;
    *detail = 0;
    try {
        progparse::Allocateur allocateur(allouer, liberer);
        progparse::Decompilateur(*modele, *image, allocateur).Executer(logicdefs);
        return PROGPARSE_OK;
    } catch (const progparse::Echec& e) {
        *detail = e.detail;
        return e.code;
    } catch (...) {
        // Our own working memory, or a callback that threw instead of answering null.
        return PROGPARSE_ERR_ALLOCATION;
    }
}

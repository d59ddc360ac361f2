// Links of files before format 15 that fed a text element directly.
#include <algorithm>

#include "blocks/FctDisplayBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"
#include "blocks/FctServices.h"
#include "ladder/FctLdElements.h"
#include "ladder/LdServices.h"

void ConvertLienTexteAncien(CFctBase* source, int pin, uint32_t kind, CFctBase* texte)
{
    // The links are rebuilt while their file is read: the document is the
    // one being read, which is not the active one yet.
    if (source == nullptr || texte == nullptr || texte->GetGraphe() == nullptr || texte->GetDocument() == nullptr) {
        return;
    }
    std::string mnemonique = "?";
    int code = 0;
    if (auto* mnemo = dynamic_cast<IFctMnemoniqueLd*>(source)) {
        code = mnemo->ConvertMnemoniques(kind == FCT_LIEN_PIN_AUX ? FCT_GROUPE_AUX : FCT_GROUPE_SORTIE, pin, mnemonique);
    }
    if (const auto& lie = LdServices().lienTexteVariable) {
        lie(0, source, pin, kind, texte, true);
    }
    if (const int i = texte->FindParam("P76"); i >= 0) {
        texte->SetParamMot(i, static_cast<uint32_t>(code));
    }
    if (const int i = texte->FindParam("P75"); i >= 0) {
        // The value's text runs from the place to the end of the mnemonic
        // after its '='; it must end within its line. A text longer than a
        // line starts the line.
        const size_t egal = mnemonique.find('=');
        const uint32_t n = static_cast<uint32_t>(egal == std::string::npos ? mnemonique.size()
                                                                            : mnemonique.size() - egal - 1);
        const uint32_t ligne = FCT_ECRAN_COLONNES;
        const uint32_t p = texte->GetParamMot(i);
        if (p % ligne + n > ligne) {
            texte->SetParamMot(i, ligne * (p / ligne) + (n < ligne ? ligne - n : 0));
        }
    }
}

#pragma once
// What the ladder model needs from the subsystems built over it: the ladder
// cell graphics and the project document's module and clock settings.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blocks/FctParam.h"

class CFctBase;
class IFctDocument;

// A ladder cell graphic as the checks see it: the cell of the rung grid it
// shows, and whether it is drawn inside a palette icon (such cells are no
// program cells). Cell graphics have the kind OBJ_GFX_LD_CELLULE and
// subscribe to the element they show.
class IFctLdCellule {
public:
    virtual ~IFctLdCellule() = default;
    virtual int GetLigneLd() const = 0;
    virtual int GetColonneLd() const = 0;
    virtual bool IsIconeLd() const = 0;
};

// The clock's parameter page: it writes the channels into the element
// itself and says whether they changed.
class IFctParamLdHorloge : public virtual IFctParamPage {
public:
    virtual bool IsModified() const = 0;
};

struct SLdServices {
    // Makes the parameter page of a dialog id for an element's sheet; none
    // (the sheet then shows the common page alone) without the hook.
    std::function<std::unique_ptr<IFctParamPage>(int dialogue, CFctBase* bloc)> creePage;
    // The upper-cased names of the module description's groups with an
    // "S16" entry (the analog inputs, by position); false when the document
    // holds no module configuration.
    std::function<bool(IFctDocument* document, std::vector<std::string>& noms)> listNomsS16;
    // Whether the document's summer/winter time change is switched on;
    // without the hook it counts as on.
    std::function<bool(IFctDocument* document)> changementHeureEte;
    // Builds a text element's 72 screen characters with the embedded
    // variables' current values in place (the text page's builder).
    std::function<void(const FCTMET_DES_PARAM& params, CFctBase* bloc, std::string& texte)> texteLcd;
    // Links (utilise set) or unlinks the inputs of a text element's variable
    // v to a source pin of the given number and link kind (the text page's
    // linking); the inputs stay as they are without the hook.
    std::function<bool(int v, CFctBase* source, int pin, uint32_t kind, CFctBase* texte, bool utilise)>
        lienTexteVariable;
};

SLdServices& LdServices();
// Back to the defaults (tests).
void ResetLdServices();

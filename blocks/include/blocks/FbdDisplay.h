#pragma once
// The display block: shows a text, a number, the time, the date or a fixed
// item at a chosen place of the module's 18 x 4 screen. Its parameter box is
// a picture of that screen; the kind follows its value input (input 1): a
// number when the input is linked, a text when it is not.
#include <string>

#include "blocks/FctDisplayBase.h"
#include "blocks/FctParam.h"
#include "blocks/FctStandard.h"

class CFctFbdDisplay final : public CFctStandardFBD<7>, public CFctDisplayBase {
public:
    static constexpr uint32_t DIALOGUE_PAGE = 1277;

    CFctFbdDisplay() { SetBitmaps(181, {181}, {181}); }
    // Every parameter entry of the type is released with the record, not
    // only the words the kind uses.
    ~CFctFbdDisplay() override;

    // After loading, the words in use follow the kind, whatever the stream
    // held. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // The display page, handed the block.
    void EditParam(int ligne) override { EditParamAvecPage(ligne, DIALOGUE_PAGE, true); }
    // Box and summary: the picture of the module screen.
    void GetTexteParam(std::string& texte) override { GetTexteEcran(this, texte); }
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override { CalcRectEcran(this, dc, rect); }
    void DrawParam(IFctDc& dc, const SFctRect& rect) override { DrawEcran(this, dc, rect.left, rect.top); }
    // The display page applies its values to the block itself.
    void ApplyParams(FCTMET_DES_PARAM& /*record*/, SPagesParam& /*pages*/) override {}
    void SetModeAffichage() override { CFctDisplayBase::SetModeAffichage(this, IsEntreeConnectee(1)); }
    void UpdateNbMots() override { CFctDisplayBase::UpdateNbMots(this); }

    // The screen's side of the block.
    void GetPositionTexte(const FCTMET_DES_PARAM& params, int& colonne, int& ligne) override
    {
        GetPositionLcd(params, colonne, ligne);
    }
    void GetTexteAffiche(std::string& texte, const FCTMET_DES_PARAM& params) override
    {
        GetMasqueLcd(texte, params);
    }
    int GetStyleLigne(int i) override { return GetModifAutorisee(i); }
    // (P2 + 1, P3 + 1): the 1-based column and line of the item.
    void GetPositionModif(int i, int& colonne, int& ligne) override;

    // (column, line) of the item from P2 and P3; a place outside the screen
    // gives column 18 or line 4.
    static void GetPositionLcd(const FCTMET_DES_PARAM& params, int& colonne, int& ligne);
    // The placeholder of the item on the screen picture: stars for a
    // number (value input linked) by its decimals, else by the kind "HH:MM",
    // the date mask of the module's date format, "CCC" or the text itself.
    void GetMasqueLcd(std::string& texte, const FCTMET_DES_PARAM& params) const;
    // For item k: -1 when k is not 0 or the item is a text, else whether
    // the value may be changed from the module's keys (bit 7 of P1).
    int GetModifAutorisee(int k) const;
};

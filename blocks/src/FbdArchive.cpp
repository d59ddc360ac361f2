// Archive block.
#include "blocks/FbdArchive.h"

#include "blocks/FbdBlocs.h"
#include "blocks/FctParamBox.h"

CFctFbdArchiveS::CFctFbdArchiveS()
{
    SetBitmaps(886, {886}, {886});
}

// Sets the size of the box that DrawParam later fills, so both must keep to the same content: the
// retain line alone.
void CFctFbdArchiveS::CalcRectParam(IFctDc& dc, SFctRect& rect)
{
    CalcRectParamRemanence(*this, dc, rect);
}

void CFctFbdArchiveS::DrawParam(IFctDc& dc, const SFctRect& rect)
{
    DrawParamTexte(dc, IDS_FCT_REMANENCE, IsRemanent(), rect);
}

void RegisterFbdArchive()
{
    RegisterFbdClasse<CFctFbdArchiveS>(83);
}

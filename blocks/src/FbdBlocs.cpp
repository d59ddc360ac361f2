// Hooks, one-page sheet and registration of the FBD block classes.
#include "blocks/FbdBlocs.h"

#include <string>

#include "blocks/FbdArchive.h"
#include "blocks/FbdBascules.h"
#include "blocks/FbdBooleen.h"
#include "blocks/FbdCame.h"
#include "blocks/FbdCompteurs.h"
#include "blocks/FbdEntrees.h"
#include "blocks/FbdEntreesDiverses.h"
#include "blocks/FbdSorties.h"
#include "blocks/FbdTimers.h"
#include "blocks/FbdTouches.h"
#include "blocks/FctBase.h"

SFbdServices& FbdServices()
{
    static SFbdServices services;
    return services;
}

void ResetFbdServices()
{
    FbdServices() = SFbdServices{};
}

int EditParamPage(CFctBase& bloc, int ligne, uint32_t dialogue, bool setFct)
{
    const std::string titre = bloc.GetTitreLigne(ligne);
    SPagesParam pages;
    std::unique_ptr<IFctParamPage> page;
    if (dialogue != 0 && FbdServices().createPage) {
        page = FbdServices().createPage(dialogue);
    }
    if (page) {
        if (setFct) {
            page->SetFct(&bloc);
        }
        pages.pages[0] = page.get();
        pages.nPages = 1;
    }
    return bloc.EditParamSheet(pages, titre);
}

std::array<uint32_t, 16> FbdBitmaps(std::initializer_list<uint32_t> ids)
{
    std::array<uint32_t, 16> table{};
    size_t i = 0;
    for (uint32_t id : ids) {
        if (i < table.size()) {
            table[i++] = id;
        }
    }
    return table;
}

void RegisterBlocsFbdEntreesTempos()
{
    RegisterFbdEntrees();
    RegisterFbdEntreesDiverses();
    RegisterFbdSorties();
    RegisterFbdTouches();
    RegisterFbdTimers();
    RegisterFbdCompteurs();
    RegisterFbdBascules();
    RegisterFbdBooleen();
    RegisterFbdArchive();
    RegisterFbdCame();
}

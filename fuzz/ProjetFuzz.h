#pragma once
// What the fuzz targets that open projects share: the program's catalogue,
// the block loaders and the block prototypes of both languages, in a
// silent process whose program folder is the scratch folder.
#include "FuzzSupport.h"

#include "blocks/FctGraphe.h"
#include "core/DevCatalogue.h"
#include "ladder/FctStandardLD.h"
#include "platform/Paths.h"

namespace fuzz {

inline void PrepareProjects()
{
    Silence();
    platform::SetProgramFolder(Scratch().string());
    DevCatalogue().Load(SourceFile("data/Q2Ctlg/Q2dc15_ctlg.tq2"), nullptr);
    CFctGraphe::RegisterLoaders();
    RegisterBlocsLd();
    CFctGraphe::CreatePrototypesFbd();
    CFctGraphe::CreatePrototypesLd();
}

} // namespace fuzz

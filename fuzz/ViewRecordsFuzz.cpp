// The clipboard and drop records of the views, as the running program reads
// them: a project of the program's own (fuzz/projets/) is open, and each
// input is a record pasted or dropped into one of its views, drawn, then
// taken back with Undo.
//
// First byte: bit 0-1 the view, bit 2 drop (else paste), bit 3 a copy drop,
// bit 4 a drop without the grid, bit 5 the record claims to come from the
// receiving view and its window. The rest is the record after its length
// word, which the target writes, with this process's instance in place of
// the writer's.
// FBD project: view 0 and 2 the FBD sheet, 1 and 3 the supervision sheet.
// Ladder project (FUZZ_RECORDS_LADDER): view 0 the rungs (the rest is a
// cell record), 1 the supervision sheet, 2 and 3 the rungs again with the
// record dropped where the next two bytes point.
#include "ProgrammeFuzz.h"

#include "views/BaseView.h"
#include "views/DragRect.h"

#include "core/BaseKinds.h"
#include "editviews/IhmLdEditView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

#ifdef FUZZ_RECORDS_LADDER
constexpr const char* kProjet = "fuzz/projets/ladder.qy2";
#else
constexpr const char* kProjet = "fuzz/projets/fbd.qy2";
#endif

CIhmProjetDoc* g_doc = nullptr;

void PoserDWord(QByteArray& octets, qsizetype at, uint32_t valeur)
{
    for (int i = 0; i < 4; ++i)
        octets[at + i] = char((valeur >> (8 * i)) & 0xFF);
}

uint32_t Jeton(const QWidget* fenetre)
{
    return fenetre ? fenetre->property("quarnJeton").toUInt() : 0;
}

// The record as a writer of this process would have put it there.
QByteArray Record(const uint8_t* data, size_t size, CIhmBaseView& vue, bool memeVue)
{
    QByteArray record(4, '\0');
    record.append(reinterpret_cast<const char*>(data), qsizetype(size));
    PoserDWord(record, 0, uint32_t(record.size()));
    if (record.size() >= qsizetype(kTailleEnTeteDrag)) {
        PoserDWord(record, 4, InstanceProgramme());
        if (memeVue) {
            PoserDWord(record, 8, Jeton(vue.window()));
            PoserDWord(record, 19, Jeton(&vue));
        }
    }
    return record;
}

void Coller(const QByteArray& record, const char* format)
{
    auto* data = new QMimeData;
    data->setData(format, record);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::DemarrerProgramme();
    g_doc = fuzz::OuvrirProjetFuzz(fuzz::SourceFile(kProjet));
    if (!g_doc) {
        std::fprintf(stderr, "%s did not open\n", kProjet);
        std::abort();
    }
    // The views hand out their window tokens with their first record.
    for (uint32_t kind : {OBJ_VUE_EDIT, OBJ_VUE_SUPERVISION, OBJ_VUE_LD_EDIT})
        if (auto* vue = dynamic_cast<CIhmBaseView*>(g_doc->GetLiveObjet(kind)))
            vue->EcrireRecord(CIhmBaseView::kTransfertCopie, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t choix = data[0];
    ++data;
    --size;
    const int numero = choix & 3;
    const bool depot = choix & 4;
    const bool copie = choix & 8;
    const bool sansGrille = choix & 16;
    const bool memeVue = choix & 32;
#ifdef FUZZ_RECORDS_LADDER
    auto* rungs = dynamic_cast<CIhmLdEditView*>(g_doc->GetLiveObjet(OBJ_VUE_LD_EDIT));
    CIhmBaseView* vue = numero == 1 ? dynamic_cast<CIhmBaseView*>(g_doc->GetLiveObjet(OBJ_VUE_SUPERVISION)) : rungs;
    if (!vue || !rungs)
        __builtin_trap();
    if (numero == 0) {
        Coller(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), kMimeCellulesLd);
        rungs->CollerCellules();
    } else if (numero >= 2 && size >= 2) {
        QMimeData mime;
        mime.setData(kMimeCellulesLd, QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
        rungs->DeposerCellules(mime, CPoint(data[0] * 4, data[1] * 4));
    } else if (numero == 1) {
#else
    CIhmBaseView* vue = dynamic_cast<CIhmBaseView*>(
        g_doc->GetLiveObjet(numero & 1 ? OBJ_VUE_SUPERVISION : OBJ_VUE_EDIT));
    if (!vue)
        __builtin_trap();
    {
#endif
        const QByteArray record = Record(data, size, *vue, memeVue);
        if (depot) {
            QMimeData mime;
            mime.setData(kMimeObjetsQuarn, record);
            vue->DoDrop(mime, CPoint(200, 150), copie, sansGrille);
        } else {
            Coller(record, kMimeObjetsQuarn);
            vue->OnPaste();
        }
    }
    vue->grab();
    if (g_doc->GetUndoLibelleId() != 0)
        g_doc->RestoreUndo();
    fuzz::LaisserTourner();
    return 0;
}

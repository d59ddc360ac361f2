// The print settings of the settings file "Infos.env" through a print job:
// the input is the whole file, read as start-up reads it; the print settings
// it gives become the program's, and the open FBD project of the program's
// own (fuzz/projets/fbd.qy2, with its sheet, supervision sheet and summary
// table) is printed with them to a PDF file, as File > Print does.
#include "ProgrammeFuzz.h"

#include "Settings.h"
#include "views/BaseView.h"

#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "core/BaseKinds.h"

#include <QPrinter>

#include <vector>

namespace {

CIhmProjetDoc* g_doc = nullptr;
std::string g_pdf;

// Hands the print settings over as the settings file's reader gives them.
void Reprendre(CIhmPrintInfo& depuis, CIhmPrintInfo& vers)
{
    CBaseBufferTaille taille(MEDIUM_FICHIER);
    depuis.Serialize(taille);
    std::vector<uint8_t> octets(taille.GetTaille());
    CBaseBuffer ecriture(true, MEDIUM_FICHIER);
    ecriture.SetBuffer(octets.data(), octets.size());
    depuis.Serialize(ecriture);
    CBaseBuffer lecture(false, MEDIUM_FICHIER);
    lecture.SetBuffer(octets.data(), octets.size());
    vers.Serialize(lecture);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::DemarrerProgramme();
    g_doc = fuzz::OuvrirProjetFuzz(fuzz::SourceFile("fuzz/projets/fbd.qy2"));
    if (!g_doc) {
        std::fprintf(stderr, "fuzz/projets/fbd.qy2 did not open\n");
        std::abort();
    }
    g_pdf = (fuzz::Scratch() / "impression.pdf").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly size bytes on the heap, so that a read past them is seen.
    std::vector<uint8_t> octets(data, data + size);
    CAppSettings lu;
    CBaseBuffer in(false, MEDIUM_FICHIER);
    in.SetBuffer(octets.data(), octets.size());
    try {
        lu.SerializeInfos(in);
    } catch (const CBaseException&) {
    }
    try {
        Reprendre(lu.m_PrintInfo, AppSettings().m_PrintInfo);
    } catch (const CBaseException&) {
        __builtin_trap(); // the settings read must write back as they were read
    }
    auto* vue = dynamic_cast<CIhmBaseView*>(g_doc->GetLiveObjet(OBJ_VUE_EDIT));
    if (!vue)
        __builtin_trap();
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(QString::fromStdString(g_pdf));
    vue->Imprimer(imprimante);
    return 0;
}

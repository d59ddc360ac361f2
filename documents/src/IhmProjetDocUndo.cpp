// The undo ring: whole-document snapshots, ten in memory, older ones moved
// in blocks of ten onto a few temporary files used as record stacks
// (u32 length, the snapshot, u32 length again).
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <unistd.h>

#include "IhmTextes.h"
#include "blocks/FctGraphe.h"
#include "core/BaseException.h"
#include "core/BaseFile.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "documents/IhmDocServices.h"
#include "documents/IhmProjetDoc.h"

namespace {

// Asks for the system's temporary directory through an error code, so nothing is thrown; an error,
// or a path that is no directory, falls back to /tmp.
std::string DossierTemporaire()
{
    std::error_code erreur;
    std::filesystem::path dossier = std::filesystem::temp_directory_path(erreur);
    if (erreur || !std::filesystem::is_directory(dossier, erreur)) {
        dossier = "/tmp";
    }
    return dossier.string();
}

} // namespace

// Does nothing when files are already in place. A failure part-way keeps the files made so far, so
// false means fewer than wanted, not necessarily none.
bool CIhmProjetDoc::InitUndoFichiers()
{
    if (m_nNbFichiers > 0) {
        return true;
    }
    const std::string dossier = DossierTemporaire();
    // One more than the whole blocks in the levels, since the file moved onto is emptied at each
    // spill. With a ring of ten, 25 levels give 25 / 10 + 1 = 3 files, if the maximum allows: two
    // full blocks and one to fill next.
    const int voulus = std::min(m_nNiveaux / IHM_UNDO_RING + 1, IHM_UNDO_FICHIERS_MAX);
    for (int i = 0; i < voulus; ++i) {
        std::string modele = dossier + "/undXXXXXX";
        // mkstemp writes the unique name over the X's, so modele is the real path from here on;
        // the descriptor is closed because CBaseFile works from that path.
        const int fd = mkstemp(modele.data());
        if (fd < 0) {
            break;
        }
        ::close(fd);
        auto fichier = std::make_unique<CBaseFile>(true);
        if (!fichier->Create(modele)) {
            std::remove(modele.c_str());
            break;
        }
        m_UndoFichiers[static_cast<size_t>(i)] = std::move(fichier);
        m_UndoChemins[static_cast<size_t>(i)] = modele;
        ++m_nNbFichiers;
    }
    return m_nNbFichiers == voulus;
}

void CIhmProjetDoc::DeleteUndoFichiers()
{
    for (auto& fichier : m_UndoFichiers) {
        if (fichier) {
            fichier->Remove();
            fichier.reset();
        }
    }
    // A zero count lets InitUndoFichiers create files again and makes SwapUndoFichier treat the
    // disk as absent.
    m_nNbFichiers = 0;
}

// Puts an empty memory archive in the slot at m_nRingIndex, which must be below the ring's size.
// The slot keeps its old content if the allocation fails.
bool CIhmProjetDoc::NewUndoBuffer()
{
    auto archive = std::make_unique<CBaseFile>(true, true);
    if (!archive->NewFile(m_nCroissanceUndo)) {
        return false;
    }
    archive->SetSnapshot(true);
    m_Ring[static_cast<size_t>(m_nRingIndex)] = std::move(archive);
    return true;
}

// Same archive as a ring slot gets, but owned by the caller and leaving the ring untouched.
// Returns null when the buffer cannot be made; Serialize may still throw.
std::unique_ptr<CBaseFile> CIhmProjetDoc::PrendreSnapshot()
{
    auto archive = std::make_unique<CBaseFile>(true, true);
    if (!archive->NewFile(m_nCroissanceUndo)) {
        return nullptr;
    }
    archive->SetSnapshot(true);
    Serialize(*archive, false);
    return archive;
}

// Only the flag changes: edits go on without steps, and RestoreUndo refuses to run even if steps
// are still counted.
void CIhmProjetDoc::DesactiverUndo()
{
    m_bUndoActif = false;
    MessageBoxLang(IDS_UNDO_DESACTIVE);
}

// Call this before changing the document, since the snapshot must hold the state to return to. If
// the step cannot be stored, undo is switched off and the edit still goes ahead.
void CIhmProjetDoc::SaveUndo(uint32_t nameId, bool invalidatesImage)
{
    // Every edit takes its undo step first: the panel entry's program is
    // taken into the document before the edit changes it.
    FinirSaisieAvantChangement(true);
    ++m_nVersionProgramme;
    // A text still typed in place ends first, as a step of its own: the
    // views' records taken for this step would otherwise end it halfway,
    // taking that step inside this one.
    for (const auto& vue : std::vector(m_Vues)) {
        if (auto* graphiques = dynamic_cast<IIhmVueGraphiques*>(vue.second)) {
            graphiques->FinirEditionTexte();
        }
    }
    if (invalidatesImage) {
        m_bImagePerimee = true;
    }
    if (!m_bUndoActif) {
        return;
    }
    if (IhmDocServices().refreshUndo) {
        IhmDocServices().refreshUndo(*this);
    }
    try {
        m_Ring[static_cast<size_t>(m_nRingIndex)].reset();
        if (!NewUndoBuffer()) {
            DesactiverUndo();
            return;
        }
        Serialize(*m_Ring[static_cast<size_t>(m_nRingIndex)], false);
        // The index names the next free slot. Filling slot 9 brings it to 10, and the whole ring
        // is then spilled at once and the index returns to 0.
        if (++m_nRingIndex == IHM_UNDO_RING && !SwapUndoFichier(true)) {
            DesactiverUndo();
            return;
        }
    } catch (const CBaseException&) {
        DesactiverUndo();
        return;
    }
    // The name and the count are added only once the snapshot is stored, so a failed step leaves
    // neither behind.
    m_UndoNoms.push_back(nameId);
    ++m_nNbUndo;
    Notifier(kChgUndo);
}

// With true, appends the ring to the current file, oldest first, so the newest record ends on top.
// With false, pops the top record into the slot at m_nRingIndex and leaves that index alone. False
// is returned when no record is left, and the step count is then zeroed.
bool CIhmProjetDoc::SwapUndoFichier(bool versFichier)
{
    if (versFichier) {
        CBaseFile* fichier = m_nNbFichiers > 0 ? m_UndoFichiers[m_nFichierIndex].get() : nullptr;
        for (auto& archive : m_Ring) {
            if (!archive) {
                continue;
            }
            if (fichier) {
                const uint64_t longueur = archive->GetLength();
                std::vector<uint8_t> octets(longueur);
                archive->SeekToBegin();
                archive->SetStoring(false);
                archive->ReadBytes(octets.data(), octets.size());
                fichier->WriteDWord(static_cast<uint32_t>(longueur));
                fichier->WriteBytes(octets.data(), octets.size());
                fichier->WriteDWord(static_cast<uint32_t>(longueur));
            }
            archive.reset();
        }
        m_nRingIndex = 0;
        if (fichier) {
            // The block leaves the stream's buffer for the disk.
            fichier->Seek(0, CBaseFile::kCurrent);
        }
        if (!fichier) {
            // No file to hold the block: its ten steps are lost, the ring goes on.
            return true;
        }
        // Moving on round the files and emptying the one reached drops the oldest block once all
        // are used: with three files, the third spill returns to file 0 and discards the first
        // block.
        if (++m_nFichierIndex >= m_nNbFichiers || m_nFichierIndex > 10) {
            m_nFichierIndex = 0;
        }
        m_UndoFichiers[m_nFichierIndex]->Truncate();
        return true;
    }

    if (m_nNbFichiers == 0) {
        m_nNbUndo = 0;
        return false;
    }
    // The file position is the top of the stack. At 0 the current file has nothing left, so the
    // previous one, wrapping from 0 to the last, holds the newest records.
    if (m_UndoFichiers[m_nFichierIndex]->GetPosition() == 0) {
        m_nFichierIndex = m_nFichierIndex == 0 ? static_cast<uint8_t>(m_nNbFichiers - 1)
                                               : static_cast<uint8_t>(m_nFichierIndex - 1);
    }
    CBaseFile& fichier = *m_UndoFichiers[m_nFichierIndex];
    const uint64_t position = fichier.GetPosition();
    if (position == 0) {
        m_nNbUndo = 0;
        return false;
    }
    uint32_t longueur = 0;
    fichier.Seek(static_cast<int64_t>(position) - 4, CBaseFile::kBegin);
    fichier.ReadDWord(longueur);
    // A length larger than what lies below the position would make the unsigned subtractions below
    // wrap round.
    if (static_cast<uint64_t>(longueur) + 8 > position) {
        CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "undo record");
    }
    std::vector<uint8_t> octets(longueur);
    // For a 100-byte snapshot ending at position 108, the length is read at 104 and the data at 4;
    // the final seek to 0 pops the record, and the next spill overwrites it.
    fichier.Seek(static_cast<int64_t>(position - longueur - 4), CBaseFile::kBegin);
    fichier.ReadBytes(octets.data(), octets.size());
    auto& archive = m_Ring[static_cast<size_t>(m_nRingIndex)];
    if (!archive && !NewUndoBuffer()) {
        CBaseBuffer::ThrowError(CBaseException::kPasDeMemoire, "undo record");
    }
    archive->SetStoring(true);
    archive->WriteBytes(octets.data(), octets.size());
    fichier.Seek(static_cast<int64_t>(position - longueur - 8), CBaseFile::kBegin);
    return true;
}

void CIhmProjetDoc::ViderDocument()
{
    FinirSaisieAvantChangement(false);
    ++m_nVersionProgramme;
    // The views let their graphics go first: they follow the blocks.
    for (const auto& vue : m_Vues) {
        if (auto* graphiques = dynamic_cast<IIhmVueGraphiques*>(vue.second)) {
            graphiques->ViderVue();
        }
    }
    m_pModule = std::make_unique<CDevQ2>();
    m_pGraphe = std::make_unique<CFctGraphe>();
    m_pGraphe->Init(this);
}

// The caller must rewind the archive first. The document is emptied before reading, so a throw
// leaves it incomplete and the caller has to recover.
void CIhmProjetDoc::ChargerSnapshot(CBaseBuffer& ar)
{
    ViderDocument();
    ar.SetStoring(false);
    Serialize(ar, false);
}

void CIhmProjetDoc::RestoreUndo()
{
    if (m_nNbUndo == 0 || !m_bUndoActif) {
        return;
    }
    std::unique_ptr<CBaseFile> secours;
    try {
        // The newest step lies just below the index; at index 0 the ring holds none and it comes
        // back from the files into slot 0.
        if (m_nRingIndex > 0) {
            --m_nRingIndex;
        } else {
            m_Ring[0].reset();
            if (!NewUndoBuffer() || !SwapUndoFichier(false)) {
                return;
            }
        }
        // The document as it is, read back should the snapshot not read.
        secours = PrendreSnapshot();
        if (!secours) {
            DesactiverUndo();
            return;
        }
    } catch (const CBaseException&) {
        DesactiverUndo();
        return;
    }
    const bool perimee = m_bImagePerimee;
    CBaseFile& archive = *m_Ring[static_cast<size_t>(m_nRingIndex)];
    try {
        archive.SeekToBegin();
        ChargerSnapshot(archive);
    } catch (const CBaseException&) {
        // The failed load has already emptied the document, so the copy taken beforehand is loaded
        // in its place.
        AbortLoad();
        try {
            secours->SeekToBegin();
            ChargerSnapshot(*secours);
        } catch (const CBaseException&) {
            AbortLoad();
        }
        m_bImagePerimee = perimee;
        DesactiverUndo();
        Notifier(kChgRemplace | kChgProgramme | kChgModule | kChgUndo);
        return;
    }
    m_bImagePerimee = perimee;
    --m_nNbUndo;
    if (!m_UndoNoms.empty()) {
        m_UndoNoms.pop_back();
    }
    if (IhmDocServices().refreshTitles) {
        IhmDocServices().refreshTitles(*this);
    }
    Notifier(kChgRemplace | kChgProgramme | kChgModule | kChgUndo);
}

bool CIhmProjetDoc::ChangerCommentaire(uint16_t numero, const std::string& texte)
{
    CFctBase* element = m_pGraphe && m_nMode == FCT_MODE_EDITION ? m_pGraphe->GetBloc(numero) : nullptr;
    if (!element || element->GetCommentaire() == texte) {
        return false;
    }
    // A comment is not compiled: the program image stays as it is.
    SaveUndo(IDS_UNDO_CHANGER_TEXTE, false);
    // Taking the step may have taken in the panel entry's program.
    element = m_pGraphe ? m_pGraphe->GetBloc(numero) : nullptr;
    if (!element) {
        return false;
    }
    element->SetCommentaire(texte);
    OnDocModifie(0);
    return true;
}

// Zero confirms an edit; any other value withdraws the last step without restoring the document.
void CIhmProjetDoc::OnDocModifie(int dropLast)
{
    if (dropLast == 0) {
        SetModifiedFlag(true);
        if (IhmDocServices().refreshTitles) {
            IhmDocServices().refreshTitles(*this);
        }
        Notifier(kChgProgramme | kChgUndo);
        return;
    }
    if (!m_bUndoActif) {
        return;
    }
    if (m_nRingIndex == 0) {
        try {
            m_Ring[0].reset();
            if (NewUndoBuffer()) {
                // At index 0 the last step may be the tenth, already spilled, so it is popped from
                // its file; the bytes read into slot 0 are replaced by the next SaveUndo.
                SwapUndoFichier(false);
            }
        } catch (const CBaseException&) {
            DesactiverUndo();
            return;
        }
    } else {
        --m_nRingIndex;
    }
    if (m_nNbUndo != 0) {
        --m_nNbUndo;
        if (!m_UndoNoms.empty()) {
            m_UndoNoms.pop_back();
        }
    }
    Notifier(kChgUndo);
}

std::string CIhmProjetDoc::GetUndoLibelle() const
{
    return m_UndoNoms.empty() ? std::string() : LoadLangString(m_UndoNoms.back());
}

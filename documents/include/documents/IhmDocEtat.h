#pragma once
// The document's one change notification: every window that shows a part of
// a project document (views, side views, bars, the main frame's command
// table) subscribes here and refreshes from the document when told. An undo,
// a reload or a module change replaces the graph and the module objects, so
// a subscriber keeps ids (block numbers, view kinds) and looks the objects
// up again in the document when it is told.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What changed; a notification carries one or more of these bits.
enum EIhmChangement : uint32_t {
    // The program: blocks, elements, cells or their values.
    kChgProgramme = 1u << 0,
    // The module configuration or its extensions.
    kChgModule = 1u << 1,
    // The working mode (edition, simulation, monitoring).
    kChgMode = 1u << 2,
    // The undo position: a step taken, dropped or undone.
    kChgUndo = 1u << 3,
    // The whole program was replaced (undo, read-back): every object a
    // window found before is gone.
    kChgRemplace = 1u << 4,
    // The views draw again; with kChgReconstruire they first rebuild their
    // graphics from the program.
    kChgRedessin = 1u << 5,
    kChgReconstruire = 1u << 6,
    // The document ends: it is closed or its open failed.
    kChgFin = 1u << 7,
};

class CIhmAbonnesDoc;

// One subscription; it ends when this object goes (or is reset), whether
// the document still exists or not.
class CIhmAbonnementDoc {
public:
    CIhmAbonnementDoc() = default;
    CIhmAbonnementDoc(std::weak_ptr<CIhmAbonnesDoc> liste, uint64_t id) : m_Liste(std::move(liste)), m_nId(id) {}
    ~CIhmAbonnementDoc() { Terminer(); }
    CIhmAbonnementDoc(CIhmAbonnementDoc&& autre) noexcept { *this = std::move(autre); }
    CIhmAbonnementDoc& operator=(CIhmAbonnementDoc&& autre) noexcept;
    CIhmAbonnementDoc(const CIhmAbonnementDoc&) = delete;
    CIhmAbonnementDoc& operator=(const CIhmAbonnementDoc&) = delete;
    void Terminer();
    bool IsActif() const { return !m_Liste.expired(); }

private:
    std::weak_ptr<CIhmAbonnesDoc> m_Liste;
    uint64_t m_nId = 0;
};

// The subscribers of one document, told on the user-interface thread. A
// subscriber may end its own or another subscription while it is told: the
// ones gone are not called.
class CIhmAbonnesDoc {
public:
    using Abonne = std::function<void(uint32_t changements)>;
    uint64_t Ajouter(Abonne abonne);
    void Retirer(uint64_t id);
    void Notifier(uint32_t changements);
    size_t GetNbAbonnes() const { return m_Abonnes.size(); }

private:
    std::vector<std::pair<uint64_t, std::shared_ptr<Abonne>>> m_Abonnes;
    uint64_t m_nSuivant = 1;
};

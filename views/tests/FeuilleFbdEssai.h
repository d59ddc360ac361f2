#pragma once
// What the end-to-end tests of the FBD sheet share: the running program with
// a new FBD project, its edit frame, view and document, and blocks and links
// put on the sheet the way the editor makes them.
#include "ProgrammeTestSupport.h"

#include "editviews/IhmEditView.h"
#include "editviews/IhmFaceAvantFrame.h"
#include "editviews/IhmFaceAvantView.h"

#include "documents/IhmMonitorThread.h"

#include "docs/ProjetDocApp.h"
#include "frames/EditFrame.h"
#include "bars/BarFct.h"
#include "bars/FctPalette.h"
#include "frames/MainFrame.h"

#include "blocks/FctGraphe.h"
#include "core/BaseAbonne.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxFonction.h"
#include "graphics/GfxIcone.h"
#include "graphics/GfxLien.h"

#include <QApplication>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class FeuilleFbdEssai : public ProgrammeTest {
protected:
    // The FBD block types the document's module allows, in the prototypes'
    // order (ladder elements and business blocks left out).
    std::vector<uint16_t> TypesFbdPermis() const
    {
        const CDevModeFonc* mode = doc->GetModule()->FindModeFonc(FCT_LANGAGE_FBD);
        std::vector<uint16_t> types;
        CBaseGestObjet& prototypes = CFctGraphe::Prototypes();
        for (POSITION pos = prototypes.GetHeadPosition(); pos;) {
            auto* proto = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
            if (!proto || proto->IsLadder() || proto->GetType() >= 200)
                continue;
            const CDevRemarqBloc* regle = mode ? mode->FindRemarqBloc(proto->GetType()) : nullptr;
            if (!regle || regle->m_nRegle != REGLE_INTERDITE)
                types.push_back(proto->GetType());
        }
        return types;
    }
    // The drag record of the type's palette icon, as a drag from the
    // palette makes it.
    QByteArray EnregistrementPalette(uint16_t type)
    {
        for (uint32_t famille = CIhmQ2BarFct::ID_ENTREES; famille <= CIhmQ2BarFct::ID_FBD; ++famille) {
            if (!Run(famille))
                continue;
            CIhmQ2FctView& palette = cadre->GetPalette()->GetVue();
            for (CGfxIcone* icone : palette.GetIcones())
                if (icone->GetFonction()->GetType() == type)
                    return palette.RecordNouveauBloc(icone, icone->GetRectLogique().CenterPoint());
        }
        ADD_FAILURE() << "no palette offers type " << type;
        return {};
    }
    // The software version of every module of the shipped catalogue.
    static constexpr unsigned kLogicielCatalogue = 3;
#ifdef QUARN_FAKELIBS_DIR
    // A sample business library (a file of the fake libraries' folder),
    // installed under its code where the program finds it at start-up,
    // with its loadable code for the software of the catalogue's modules
    // unless `binaire` is false.
    void InstallerMetier(const char* bibliotheque, int code, bool binaire = true) const
    {
        const std::string nom = "Q2DC1A" + std::string(code < 1000 ? "00" : "0") + std::to_string(code);
        const std::filesystem::path dossier = Folder() / "Q2DC1A" / nom;
        std::filesystem::create_directories(dossier);
        std::filesystem::copy_file(std::filesystem::path(QUARN_FAKELIBS_DIR) / bibliotheque, dossier / (nom + ".so"));
        if (binaire)
            InstallerBinaireMetier(code, kLogicielCatalogue);
    }
    // The loadable code of an installed business function for a module
    // software version (its bytes are not read unless the program goes to
    // a module).
    void InstallerBinaireMetier(int code, unsigned logiciel) const
    {
        const std::string nom = "Q2DC1A" + std::string(code < 1000 ? "00" : "0") + std::to_string(code);
        char fichier[32];
        std::snprintf(fichier, sizeof fichier, "DC1A%05d_%u.by2", code, logiciel);
        std::ofstream(Folder() / "Q2DC1A" / nom / fichier, std::ios::binary) << std::string("\x00\x01", 2);
    }
#endif
    // The front panel of a run, in its own window (not the ladder frame's
    // keyboard entry), and the four lines its LCD shows.
    CIhmFaceAvantView* FaceAvant() const
    {
        for (QMdiSubWindow* fenetre : Frame()->GetZoneMdi()->subWindowList())
            if (auto* cadreFace = qobject_cast<CIhmFaceAvantFrame*>(fenetre->widget()))
                return cadreFace->GetVue();
        return nullptr;
    }
    std::string Lcd() const
    {
        std::string texte;
        for (int i = 0; i < 4; ++i)
            texte += FaceAvant()->GetLigne(i) + "|";
        return texte;
    }
    // Starts the program and makes a new FBD project on the module (the
    // fixture's default when empty), then takes its frame, view and document.
    void Ouvrir(const std::string& module = {})
    {
        ASSERT_TRUE(Start());
        ASSERT_NE(NewProject(module, false), nullptr);
        Rattacher();
    }
    // The edit frame in front, its view and its document.
    void Rattacher()
    {
        QMdiSubWindow* fenetre = Frame()->GetZoneMdi()->activeSubWindow();
        ASSERT_NE(fenetre, nullptr);
        EXPECT_TRUE(fenetre->isVisible());
        cadre = qobject_cast<CIhmEditFrame*>(fenetre->widget());
        ASSERT_NE(cadre, nullptr);
        vue = qobject_cast<CIhmEditView*>(cadre->GetVue());
        ASSERT_NE(vue, nullptr);
        doc = &dynamic_cast<CIhmProjetDocApp&>(cadre->GetDocument()).Doc();
    }
    // A block of the type with its box, pins and labels on the sheet.
    CGfxFonction* Bloc(uint16_t type, const CPoint& position)
    {
        CFctBase* bloc = doc->GetGraphe()->NewBloc(type, doc);
        EXPECT_NE(bloc, nullptr) << type;
        CGfxFonction* box = GfxCreateGraphiques(bloc, &vue->GetGestVue());
        box->SetZoom(vue->GetNumerateur(), vue->GetDenominateur());
        box->MoveTo(position);
        return box;
    }
    // The first pin of a kind (GFX_PIN_ENTREE, GFX_PIN_SORTIE) of a box.
    static CGfxConnexion* PinDe(CGfxFonction* box, uint32_t type)
    {
        CBaseGestObjet pins(false);
        CollectAbonnes(box, &pins, 1, OBJ_GFX_CONNEXION);
        CGfxConnexion* trouve = nullptr;
        for (POSITION pos = pins.GetHeadPosition(); pos && !trouve;)
            if (auto* pin = dynamic_cast<CGfxConnexion*>(CBaseGestObjet::GetNext(pos)); pin->GetType() == type)
                trouve = pin;
        pins.RemoveAll();
        return trouve;
    }
    // The pins of a box, each checked to be tied to the box's block: a box
    // that arrived without them, or with pins of another block, fails.
    static std::vector<CGfxConnexion*> PinsDe(CGfxFonction* box)
    {
        std::vector<CGfxConnexion*> resultat;
        CBaseGestObjet pins(false);
        CollectAbonnes(box, &pins, 1, OBJ_GFX_CONNEXION);
        for (POSITION pos = pins.GetHeadPosition(); pos;) {
            auto* pin = static_cast<CGfxConnexion*>(CBaseGestObjet::GetNext(pos));
            EXPECT_EQ(pin->GetBloc(), box->GetBloc()) << "pin " << pin->GetNumero();
            resultat.push_back(pin);
        }
        pins.RemoveAll();
        EXPECT_FALSE(resultat.empty()) << "a box without pins";
        return resultat;
    }
    // A link from the first output of one box to the first input of the
    // other, put on the sheet; null (and the test failed) when none is made.
    CGfxLien* Lier(CGfxFonction* de, CGfxFonction* a)
    {
        CGfxLien* lien = CGfxLien::Create(PinDe(de, GFX_PIN_SORTIE), PinDe(a, GFX_PIN_ENTREE), true);
        if (lien == nullptr) {
            ADD_FAILURE() << "no link between the two boxes";
            return nullptr;
        }
        vue->AddGfxObjet(lien);
        return lien;
    }

    // The sheet's smallest program: the module's first input through a NOT
    // gate and, when asked, the gate driving the module's first output.
    struct SProgrammeNon {
        CGfxFonction* entree;
        CGfxFonction* non;
        CGfxFonction* sortie; // null without an output
    };
    SProgrammeNon ProgrammeNon(bool avecSortie)
    {
        SProgrammeNon p{Bloc(35, CPoint(120, 100)), Bloc(23, CPoint(240, 100)), nullptr};
        if (avecSortie)
            p.sortie = Bloc(38, CPoint(400, 220));
        p.entree->GetBloc()->SetParamMot(0, 1);
        if (p.sortie)
            p.sortie->GetBloc()->SetParamMot(0, 1);
        Lier(p.entree, p.non);
        if (p.sortie)
            Lier(p.non, p.sortie);
        return p;
    }

    // The first pin of a box carrying a step token, input or not.
    static CGfxConnexion* PinJeton(CGfxFonction* box, bool entree)
    {
        CBaseGestObjet pins(false);
        CollectAbonnes(box, &pins, 1, OBJ_GFX_CONNEXION);
        CGfxConnexion* trouve = nullptr;
        for (POSITION pos = pins.GetHeadPosition(); pos && !trouve;)
            if (auto* pin = dynamic_cast<CGfxConnexion*>(CBaseGestObjet::GetNext(pos));
                pin->GetTypeDonnee() == 3 && pin->IsEntree() == entree)
                trouve = pin;
        pins.RemoveAll();
        return trouve;
    }
    // A program the check refuses: two steps passing their token round,
    // without an initial step.
    void EtapesHorsGrafcet(CGfxFonction*& a, CGfxFonction*& b)
    {
        a = Bloc(44, CPoint(180, 96));
        b = Bloc(44, CPoint(180, 264));
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(PinJeton(a, false) && PinJeton(b, true) && PinJeton(b, false) && PinJeton(a, true));
        ASSERT_NE(CGfxLien::Create(PinJeton(a, false), PinJeton(b, true), true), nullptr);
        ASSERT_NE(CGfxLien::Create(PinJeton(b, false), PinJeton(a, true), true), nullptr);
        vue->GetGestVue().RebuildMasque();
    }

    // The objects of a kind on the sheet, in the view's order.
    template <class T>
    std::vector<T*> Objets(uint32_t kind) const
    {
        std::vector<T*> liste;
        for (POSITION pos = vue->GetGestVue().GetHeadPosition(); pos;)
            if (CBaseObjet* o = vue->GetGestVue().GetNext(pos); o->GetKind() == kind)
                liste.push_back(static_cast<T*>(o));
        return liste;
    }

    // A point of the sheet in the viewport's coordinates.
    QPoint Client(const CPoint& p) const
    {
        const CPoint s = vue->GetScrollPos();
        return QPoint(p.x - s.x, p.y - s.y);
    }
    // A click of the left button on the middle of an object, as a user
    // makes it.
    void Cliquer(CGfxObjet* objet)
    {
        const QPoint point = Client(objet->GetRect().CenterPoint());
        QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, point);
        ProcessEvents();
    }
    // A double click on the middle of an object, as a user makes it (on a
    // block's box it opens the block's sheet).
    void DoubleCliquer(CGfxObjet* objet)
    {
        const QPoint point = Client(objet->GetRect().CenterPoint());
        QTest::mouseDClick(vue->viewport(), Qt::LeftButton, {}, point);
        ProcessEvents();
        if (QApplication::mouseButtons() & Qt::LeftButton)
            QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, point);
    }
    // The live value of a block's output, read under the monitoring
    // thread's lock.
    uint32_t Valeur(CFctBase* bloc, int sortie)
    {
        CIhmMonitorThread& m = doc->GetMonitor();
        m.Lock(platform::kInfinite);
        const uint32_t v = bloc->GetSortie(sortie)->nValeur;
        m.Unlock();
        return v;
    }
    // A new block of the type taken from the function palette (the family
    // that offers it), dragged onto the sheet and dropped with its top-left
    // corner at a point of the sheet.
    CGfxFonction* Deposer(uint16_t type, const CPoint& cible)
    {
        QMimeData data;
        for (uint32_t famille = CIhmQ2BarFct::ID_ENTREES; famille <= CIhmQ2BarFct::ID_ENTREES + 4; ++famille) {
            if (!Run(famille))
                continue;
            CIhmQ2FctView& palette = cadre->GetPalette()->GetVue();
            for (CGfxIcone* icone : palette.GetIcones())
                if (icone->GetFonction()->GetType() == type) {
                    data.setData(kMimeObjetsQuarn,
                        palette.RecordNouveauBloc(icone, icone->GetRectLogique().CenterPoint()));
                    break;
                }
            if (data.hasFormat(kMimeObjetsQuarn))
                break;
        }
        EXPECT_TRUE(data.hasFormat(kMimeObjetsQuarn)) << "no palette offers " << type;
        const auto avant = Objets<CGfxFonction>(OBJ_GFX_FONCTION);
        const QPoint depart = Client(CPoint(cible.x + 200, cible.y + 100));
        const QPoint arrivee = Client(cible);
        QDragEnterEvent entre(depart, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(vue->viewport(), &entre);
        QDragMoveEvent bouge(arrivee, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(vue->viewport(), &bouge);
        QDropEvent depose(arrivee, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(vue->viewport(), &depose);
        CGfxFonction* nouvelle = nullptr;
        for (CGfxFonction* box : Objets<CGfxFonction>(OBJ_GFX_FONCTION))
            if (std::find(avant.begin(), avant.end(), box) == avant.end())
                nouvelle = box;
        EXPECT_NE(nouvelle, nullptr) << "no block dropped at " << cible.x << "," << cible.y;
        return nouvelle;
    }
    // A link drawn with the mouse from one pin to the other.
    void Tirer(CGfxConnexion* de, CGfxConnexion* a)
    {
        const CPoint p = de->GetPointConnexion();
        const CPoint q = a->GetPointConnexion();
        const CRect r = a->GetRect();
        QTest::mousePress(vue->viewport(), Qt::LeftButton, {}, Client(CPoint(p.x - 1, p.y)));
        QTest::mouseMove(vue->viewport(), Client(q));
        QTest::mouseRelease(vue->viewport(), Qt::LeftButton, {}, Client(r.CenterPoint()));
    }
    // Every segment of the link's route is horizontal or vertical.
    static bool AngleDroit(const CGfxLien& lien)
    {
        const std::vector<CPoint>& route = lien.GetRoute();
        for (size_t i = 1; i < route.size(); ++i)
            if (route[i].x != route[i - 1].x && route[i].y != route[i - 1].y)
                return false;
        return route.size() >= 2;
    }

    CIhmEditFrame* cadre = nullptr;
    CIhmEditView* vue = nullptr;
    CIhmProjetDoc* doc = nullptr;
};

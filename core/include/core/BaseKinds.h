#pragma once
// Kind codes of every persistent class: the 32-bit code written ahead of each
// object in a stream and tested by managers, views and the loader. The high
// nibble is the family: 0x1 managers of the open document's views, 0x2 model
// and infrastructure objects, 0x4 graphic objects (one bit per class), 0x8
// object managers. Every subsystem takes its codes from here.
#include <cstdint>

enum TYPE_OBJET : uint32_t {
    // Object managers of the open document's views.
    OBJ_VUE_EDIT = 0x10000001,         // FBD edit view
    OBJ_VUE_SUPERVISION = 0x10000002,  // supervision view; also the paste context into it
    OBJ_VUE_FACE_AVANT = 0x10000004,   // front-panel view
    OBJ_VUE_LD_EDIT = 0x10000040,      // ladder edit view
    OBJ_VUE_LD_FACE_AVANT = 0x10000080, // ladder front-panel view
    OBJ_VUE_LD_PARAM = 0x10000100,     // ladder parameter view
    OBJ_VUE_LD_TEXTES = 0x10000200,    // ladder texts view

    // Model and infrastructure objects.
    OBJ_SERIALISE_LIST = 0x20000000,   // CBaseSerialiseList: stored list of object ids
    OBJ_BUFFER = 0x20000001,           // CBaseBuffer: memory archive
    OBJ_FILE = 0x20000002,             // CBaseFile: file archive
    OBJ_FONCTION = 0x20000004,         // CFctBase and every function-block class
    OBJ_GRAPHE = 0x20000007,           // CFctGraphe: the document's function graph
    OBJ_GEST_LIEN = 0x20000008,        // CGfxGestLien: manager of graphic links
    OBJ_PRINT_INFO = 0x2000000a,       // CIhmPrintInfo: print settings
    OBJ_DEV_Q2 = 0x2000000b,           // CDevQ2: base module
    OBJ_DEV_EXTENSION = 0x2000000c,    // CDevExtension: extension module
    OBJ_FCT_METIER_EXT = 0x2000000d,   // CFctMetierExt: business-function block
    OBJ_TABLE_BITMAPS = 0x2000000e,    // bitmap table of the project file
    OBJ_FCT_LIEN = 0x20000010,         // CFctLien: logical link between block pins

    // Graphic objects, one bit per class above 0x40000000.
    OBJ_GFX = 0x40000000,              // CGfxObjet
    OBJ_GFX_BITMAP = 0x40000001,       // CGfxBitmap: picture from a file
    OBJ_GFX_BITMAP_RES = 0x40000002,   // CGfxBitmapRes: picture from the resources
    OBJ_GFX_FORME = 0x40000004,        // CGfxForme: shape
    OBJ_GFX_NOTE = 0x40000008,         // CGfxNote: note
    OBJ_GFX_SELECTION = 0x40000010,    // CGfxSelection: selection frame
    OBJ_GFX_FONCTION = 0x40000020,     // CGfxFonction: graphic of a function block
    OBJ_GFX_PLOT_ES = 0x40000040,      // CGfxPlotES: input/output terminal
    OBJ_GFX_COMMENT = 0x40000080,      // CGfxComment: comment
    OBJ_GFX_CONNEXION = 0x40000100,    // CGfxConnexion: connection point
    OBJ_GFX_NUM_BLOCK = 0x40000200,    // CGfxNumBlock: block number label
    OBJ_GFX_LIGNE = 0x40000400,        // CGfxLigne: line
    OBJ_GFX_ELLIPSE = 0x40000800,      // CGfxEllipse: ellipse
    OBJ_GFX_CARRE = 0x40001000,        // CGfxCarre: rectangle
    OBJ_GFX_ICONE = 0x40002000,        // CGfxIcone: icon of a function in the palette
    OBJ_GFX_LIEN = 0x40004000,         // CGfxLien: graphic link
    OBJ_GFX_OBJ_FOUND = 0x40008000,    // CGfxObjFound: search-result marker
    OBJ_GFX_ICONE_ENTETE = 0x40010000, // CGfxIconeEnTete: heading row of the ladder palette
    OBJ_GFX_TEXTE = 0x40020000,        // CGfxTexte: text
    OBJ_GFX_LD_VUE = 0x40040000,       // the ladder edit view's own embedded graphic object
    OBJ_GFX_LD_CELLULE = 0x40080000,   // CGfxLdCellule: ladder cell
    OBJ_GFX_FCT_SUPERVISION = 0x40100000, // CGfxFctSupervision: supervision block
    OBJ_GFX_LD_TEXTE = 0x40200000,     // CGfxLdTexte: ladder text

    // Object managers.
    OBJ_GEST_OBJET = 0x80000000,       // CBaseGestObjet: plain object manager
    OBJ_GFX_GEST_OBJET = 0x80000001,   // CGfxGestObjet: graphic object manager
    OBJ_GFX_GEST_SELECTION = 0x80000002, // CGfxGestSelection: selection manager
    OBJ_LIST_ABONNE = 0x80000003,      // CBaseListAbonne: subscriber list
    OBJ_GFX_GEST_VUE = 0x80000004,     // CGfxGestVue: view's graphic manager
};

// Family bits tested on kinds: a kind holding every bit of OBJ_FONCTION is a
// function-block-like model object; bit KIND_BIT_VUE marks the document's
// view managers.
inline constexpr uint32_t KIND_BIT_VUE = 0x10000000;

constexpr bool IsKindFonctionLike(uint32_t kind)
{
    return (kind & OBJ_FONCTION) == OBJ_FONCTION;
}

constexpr bool IsKindVue(uint32_t kind)
{
    return (kind & KIND_BIT_VUE) != 0;
}

// Every code of the table above, for look-ups and tests.
inline constexpr uint32_t kAllKinds[] = {
    OBJ_VUE_EDIT, OBJ_VUE_SUPERVISION, OBJ_VUE_FACE_AVANT, OBJ_VUE_LD_EDIT,
    OBJ_VUE_LD_FACE_AVANT, OBJ_VUE_LD_PARAM, OBJ_VUE_LD_TEXTES,
    OBJ_SERIALISE_LIST, OBJ_BUFFER, OBJ_FILE, OBJ_FONCTION, OBJ_GRAPHE, OBJ_GEST_LIEN,
    OBJ_PRINT_INFO, OBJ_DEV_Q2, OBJ_DEV_EXTENSION, OBJ_FCT_METIER_EXT, OBJ_TABLE_BITMAPS,
    OBJ_FCT_LIEN,
    OBJ_GFX, OBJ_GFX_BITMAP, OBJ_GFX_BITMAP_RES, OBJ_GFX_FORME, OBJ_GFX_NOTE,
    OBJ_GFX_SELECTION, OBJ_GFX_FONCTION, OBJ_GFX_PLOT_ES, OBJ_GFX_COMMENT,
    OBJ_GFX_CONNEXION, OBJ_GFX_NUM_BLOCK, OBJ_GFX_LIGNE, OBJ_GFX_ELLIPSE, OBJ_GFX_CARRE,
    OBJ_GFX_LIEN, OBJ_GFX_OBJ_FOUND, OBJ_GFX_TEXTE, OBJ_GFX_LD_VUE, OBJ_GFX_LD_CELLULE,
    OBJ_GFX_FCT_SUPERVISION, OBJ_GFX_LD_TEXTE,
    OBJ_GEST_OBJET, OBJ_GFX_GEST_OBJET, OBJ_GFX_GEST_SELECTION, OBJ_LIST_ABONNE,
    OBJ_GFX_GEST_VUE,
};

constexpr bool IsKnownKind(uint32_t kind)
{
    for (uint32_t k : kAllKinds) {
        if (k == kind) {
            return true;
        }
    }
    return false;
}

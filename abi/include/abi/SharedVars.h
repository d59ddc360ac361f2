#pragma once
// The simulated module's memory: every variable that sharedvars.so exports,
// by export name and room in bytes. Each one is a plain byte block; multi-byte
// values inside are little-endian. The loader and both firmware flavours link
// sharedvars.so and see the same bytes.
#include <cstdint>

// X(name, room): the variables the firmware and the loader use.
#define QUARN_SHAREDVARS_USED(X)                                                                   \
    X(IS135_In_1_8, 1) X(IS135_In_9_G, 1) X(IS135_In_H_R, 2) X(AnaIn, 532) X(IS136_XdIn, 16)        \
    X(IS172_XcIn, 8) X(IS203_CompteurRapide, 8)                                                    \
    X(IS143_Out_1_8, 5) X(IS143_Out_9_A, 8) X(IS143_Out_B_G, 1)                                    \
    X(IS143_Out_1_8_static_surcharge, 1) X(IS143_Out_9_A_static_surcharge, 19) X(IS171_XdOut, 32)  \
    X(IS173_XcOut, 7)                                                                              \
    X(IS133_Horloge, 7) X(IS133_HorlogeSave, 16) X(IS133_EteHiver, 3) X(IS133_HeureEte, 6)         \
    X(IS133_Derive, 4) X(NanoHeureLocale, 16) X(milliseconde, 2) X(Cycle_de_base, 8)               \
    X(DC61_Timer, 2)                                                                               \
    X(Touches, 1) X(IS147_Touche, 1) X(IS147_ToucheSim, 1) X(IS147_ToucheFiltre, 3)                \
    X(Combi_touche, 1) X(Auto_repeat, 1) X(EtatTouchesZ, 3)                                        \
    X(IS144_Ecran, 72) X(IS144_Icone, 4) X(IS144_PosCur, 1) X(IS144_CptCur, 1) X(IS144_LenCur, 31) \
    X(IS144_RunSeg, 1) X(IS204_Backlight, 4) X(No_FBD, 1) X(Curseur, 1)                            \
    X(Compteur_FBD_Display, 3) X(TabDisplayActif, 128)                                             \
    X(IS160_ProgNormal, 8192) X(IS166_InitNormal, 16384) X(IS162_ParamNormal, 8192)                \
    X(IS200_tab_ladder, 2176) X(IS131_Eeprom, 102) X(IS156_TableConf2, 258) X(IS156_Langues, 16)   \
    X(ConfigDefautModbusFlash, 8) X(IS184_Metier, 32) X(IS184_Slot, 2080) X(IS185_Atelier, 256)    \
    X(IS161_Bits, 512) X(IS161_Mots, 256) X(IS161_BitsInt, 256) X(IS161_MotsInt, 256)              \
    X(IS161_Bits_Exec, 60)                                                                         \
    X(ForceVerrouSimu, 1536) X(ForceFujSimu, 12) X(NbrForcageSimu, 8) X(CiblePC, 112)              \
    X(SimuTime, 1) X(NbrCycleSimu, 1) X(Coeff_Acceleration, 4) X(FlagSimuRunABlanc, 1)             \
    X(FlagSaisieQuarn, 4)                                                                          \
    X(IS163_EtatQ2, 32) X(IS165_Status, 1) X(IS175_Erreur, 1) X(DC27_Ctrl, 4) X(DC69_Erreur, 23)   \
    X(DC69_Erreur_X1, 1) X(DC69_SelExt, 1) X(IS180_Cartouche, 1)                                   \
    X(PtrData1, 4) X(PtrData2, 4) X(Index, 4) X(Nbr, 1)

// X(name, room): exported and reserved; nothing reads or writes them.
#define QUARN_SHAREDVARS_RESERVED(X)                                                               \
    X(RempliFlash, 240) X(RempliFlash2, 256) X(IS164_ForcageFuj, 28) X(IS164_ForcageVerrou, 32)    \
    X(DC53_Sauvegarde, 512) X(IS178_TableConf, 256) X(TypeFbd, 1) X(DC68_Slv_Erreur, 3)            \
    X(DC53_AlimCtrl, 8) X(DC68_Multiplexage_In, 1) X(IS146_Data, 263) X(Temp1, 4)                  \
    X(IS135_In_1_8_a, 4) X(Temp2, 4) X(IS135_In_1_8_b, 1) X(IS148_SemaphoreIn, 1)                  \
    X(DC69_Erreur_X2, 1) X(Tempi, 1) X(DC53_NbrTx, 1) X(IS183_Protocole, 1) X(tas, 36)             \
    X(DC53_Gestion_Cartouche, 12) X(IS202_Analogique, 16) X(ValDisplaySave, 2)                     \
    X(DC68_Multiplexage_Out, 1) X(affichage_precedent, 1) X(IS135_In_9_G_a, 1) X(DC53_TypeTx, 1)   \
    X(IS135_In_9_G_b, 1) X(DC53_AlimCpt, 2) X(Ptr_P1, 4) X(DC53_Seuil, 8) X(DC68_Erreur, 1)        \
    X(IS176_Dispatch, 1) X(Ptrdata1bis, 4) X(Ptrdata2bis, 4) X(DC53_SciPtr, 4) X(acquisition1, 1)  \
    X(acquisition2, 1)

#define QUARN_SHAREDVARS_ALL(X) QUARN_SHAREDVARS_USED(X) QUARN_SHAREDVARS_RESERVED(X)

// Number of business slots in IS184_Slot and size of one slot record.
inline constexpr unsigned kSimSlotCount = 8;
inline constexpr unsigned kSimSlotSize = 260;

// A business function's simulation entry: called without arguments, it reads
// its operands through the accessors and steps Index over them.
using SimBusinessFn = void (*)();

#define QUARN_SHAREDVAR_DECLARE(name, room) \
    extern "C" __attribute__((visibility("default"))) uint8_t name[room];
QUARN_SHAREDVARS_ALL(QUARN_SHAREDVAR_DECLARE)
#undef QUARN_SHAREDVAR_DECLARE

// Host entry cells of the business slots. A slot's first four bytes hold a
// 32-bit simulated address (never a host pointer); it resolves into this
// table, whose cell holds the business function's host entry. Whoever fills
// slot k writes the entry into cell k and kSimBaseSlotEntries + k * 8 into the
// slot. Not one of the module's variables: it exists because a host code
// address does not fit the slot's 32-bit field.
extern "C" __attribute__((visibility("default"))) SimBusinessFn SlotEntreesHote[kSimSlotCount];

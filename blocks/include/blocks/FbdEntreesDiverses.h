#pragma once
// The input blocks that do not read a plain terminal: the numeric
// constant, the integer bus input, the one-second flasher, the module
// status and the summer/winter time signal.
#include <string>

#include "blocks/FbdBlocs.h"

enum : uint32_t {
    IDS_FBD_VALEUR_CONSTANTE = 34175, // "Valeur de la constante"
    IDD_FBD_IN_CONST = 319,
};

class CFctFbdInConst final : public CFctFbdPage<49, IDD_FBD_IN_CONST> {
public:
    CFctFbdInConst();
    void GetTexteParam(std::string& texte) override;
};

class CFctFbdInInteger final : public CFctFbdPage<60> {
public:
    CFctFbdInInteger();
};

class CFctFbdIn1Sec final : public CFctFbdPage<50> {
public:
    CFctFbdIn1Sec();
};

class CFctFbdInEtatModule final : public CFctFbdPage<62> {
public:
    CFctFbdInEtatModule();
};

class CFctFbdInEteHiver final : public CFctFbdPage<59> {
public:
    CFctFbdInEteHiver();
};

void RegisterFbdEntreesDiverses();

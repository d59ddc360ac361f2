#pragma once
// The input blocks that do not read a plain terminal: the numeric
// constant, the integer bus input, the one-second flasher, the module
// status and the summer/winter time signal.
#include <string>

#include "blocks/FctStandard.h"

enum : uint32_t {
    IDS_FBD_VALEUR_CONSTANTE = 34175, // "Valeur de la constante"
    IDD_FBD_IN_CONST = 319,
};

class CFctFbdInConst final : public CFctStandardFBD<49> {
public:
    CFctFbdInConst();
    void EditParam(int ligne) override;
    void GetTexteParam(std::string& texte) override;
};

class CFctFbdInInteger final : public CFctStandardFBD<60> {
public:
    CFctFbdInInteger();
    void EditParam(int ligne) override;
};

class CFctFbdIn1Sec final : public CFctStandardFBD<50> {
public:
    CFctFbdIn1Sec();
    void EditParam(int ligne) override;
};

class CFctFbdInEtatModule final : public CFctStandardFBD<62> {
public:
    CFctFbdInEtatModule();
    void EditParam(int ligne) override;
};

class CFctFbdInEteHiver final : public CFctStandardFBD<59> {
public:
    CFctFbdInEteHiver();
    void EditParam(int ligne) override;
};

void RegisterFbdEntreesDiverses();

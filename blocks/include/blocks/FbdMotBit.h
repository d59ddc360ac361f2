#pragma once
// Blocks that move values between logic signals and signed 16-bit words:
// word to sixteen bits, sixteen bits to word, and the multiplexer, whose
// logic command picks channel A or B. No parameters, no page of their own.
#include "blocks/FctStandard.h"

class CFctFbdMotBit final : public CFctStandardFBD<85> {
public:
    CFctFbdMotBit() { SetBitmaps(503, {503}, {503}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

class CFctFbdBitMot final : public CFctStandardFBD<86> {
public:
    CFctFbdBitMot() { SetBitmaps(502, {502}, {502}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

// Its records run command, channel A, channel B while their pin numbers run
// 1, 3, 2: channel B is drawn second on the edge, and links address the
// pins by record.
class CFctFbdMultiplex final : public CFctStandardFBD<58> {
public:
    CFctFbdMultiplex() { SetBitmaps(4043, {4043}, {4043}); }
    void EditParam(int ligne) override { EditParamSansPage(ligne); }
};

#pragma once
// What the page tests share: the application object of the application
// tests and a record builder with names that outlive the record.
#include "AppTestSupport.h"

#include <cstring>
#include <string>

#include "blocks/FctParam.h"

// Fills a record's parameter list and operand list in order.
struct RecordBuilder {
    FCTMET_DES_PARAM record{};
    int nParams = 0;
    int nOperandes = 0;
    RecordBuilder& Param(const char* nom, uint32_t valeur)
    {
        record.params[nParams++] = {nom, valeur};
        return *this;
    }
    RecordBuilder& Operande(const char* nom, uint32_t valeur)
    {
        record.pinsAux[nOperandes++] = {nom, valeur};
        return *this;
    }
};

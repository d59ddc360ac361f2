#pragma once
// What the page tests share: one application object for the widgets and a
// record builder with names that outlive the record.
#include <QApplication>

#include <cstring>
#include <string>

#include "blocks/FctParam.h"

inline QApplication& TestApp()
{
    static int argc = 1;
    static char nom[] = "parampages_tests";
    static char* argv[] = {nom, nullptr};
    static QApplication app(argc, argv);
    return app;
}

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

/*
 * Converts text between Qt's Unicode strings and the program's code page 1252, and copies a page's
 * lock state from and to its record, changing nothing when the record holds no lock parameter.
 */
#include "parampages/IhmParamLd.h"

#include "parampages/IhmPropPage.h"
#include "platform/Text.h"

QString VersQt(const std::string& texte) { return QString::fromStdString(platform::Cp1252ToUtf8(texte)); }

std::string DeQt(const QString& texte) { return platform::Utf8ToCp1252(texte.toStdString()); }

void LoadVerrou(const FCTMET_DES_PARAM& record, int& verrou)
{
    const int i = FindParamLockIhm(record.params);
    if (i >= 0)
        verrou = static_cast<int>(record.params[i].nValeur);
}

void StoreVerrou(FCTMET_DES_PARAM& record, int verrou)
{
    const int i = FindParamLockIhm(record.params);
    if (i >= 0)
        record.params[i].nValeur = static_cast<uint32_t>(verrou);
}

#pragma once
// What the ladder element pages share: language texts for the controls,
// the lock box's exchange with the "LOCKIHM" entry, and the text
// conversions of the page fields.
#include <cstdint>
#include <string>

#include <QString>

#include "blocks/FctParam.h"
#include "frames/Menus.h" // TexteLangue: the language text of an id, for a control
// Model text (Windows-1252) to and from the user interface.
QString VersQt(const std::string& texte);
std::string DeQt(const QString& texte);

// The lock box shows the "LOCKIHM" entry as it stands (1 locked) and writes
// it back unchanged; without the entry the box keeps its state and nothing
// is written.
void LoadVerrou(const FCTMET_DES_PARAM& record, int& verrou);
void StoreVerrou(FCTMET_DES_PARAM& record, int verrou);

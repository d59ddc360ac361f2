#pragma once
// The program's pictures by resource id: the files "Images/<id>.png" (or
// ".svg") of the program folder, read once and kept. Bars, icons, block
// bitmaps, cursors and the splash all come through here.
#include <cstdint>
#include <string>

#include <QImage>

// The folder of the pictures below the program folder.
inline constexpr const char* kDossierImages = "Images/";

// The picture of a resource id; null when the program has none. A business
// function's picture id gives the picture its library hands over.
QImage ImageProgramme(uint32_t id);
// Forgets the pictures read (the program folder changed).
void ViderImagesProgramme();

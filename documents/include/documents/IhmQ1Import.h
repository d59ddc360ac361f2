#pragma once
// Import of a previous-generation ladder project (".qrn") into a new ladder
// project document: the file is read whole first (a damaged file changes
// nothing), then the document takes the module that replaces the old one and
// receives the rung lines, coils, vertical links and element comments.
#include <string>

class CIhmProjetDoc;
class CIhmQ1Extraction;
class CIhmLdDoc;

// The document's import hook: false (the document reports the file) when the
// file cannot be read or the document is no ladder document.
bool IhmImporterQ1(CIhmProjetDoc& document, const std::string& path);

// Places a loaded extraction into the ladder document's rung grid (the
// extraction keeps the old texts' variables on the way); false when the
// document has no grid, or a line that holds something or a links record
// falls beyond the grid. cellulesVides, when given, receives the number of
// old cells left empty because the element they name does not exist on the
// module.
bool IhmConvertirQ1(CIhmQ1Extraction& extraction, CIhmLdDoc& document, int* cellulesVides = nullptr);

#pragma once
// The dynamic property in which a view keeps the placement of its frame that
// the project file gave (the 44 bytes of its record), read by the import,
// which puts the frame there again.
inline constexpr char kPlacementFichier[] = "placementFichier";

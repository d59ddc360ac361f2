#pragma once
// The faces the program draws its texts in. The program installs DejaVu
// (Debian's fonts-dejavu-core) and ships its own fonts in the program folder
// ("Q2normalFont", "Q2specialFont", "Glyf1"); any other face asked for, a
// Windows face named in the code or one stored in a project file, is drawn
// in the installed face that stands for it. What the program draws is then
// the same on every machine, whatever other fonts it has.
#include <QFont>
#include <QString>

// The installed face for a requested one: the program's own faces and the
// DejaVu faces as they are; a fixed-pitch Windows face ("Courier New",
// "Monospace"...) as "DejaVu Sans Mono"; a serif face ("MS Serif", "Times New
// Roman"...) as "DejaVu Serif"; any other face, or none, as "DejaVu Sans".
// Names compare without regard to case, as the Windows font names do.
QString FaceInstallee(const QString& face);

// A font of the installed face that stands for face, at the toolkit's
// default size.
QFont Police(const QString& face);

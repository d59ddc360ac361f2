#include "editviews/InstallVues.h"

void InstallerVues()
{
}

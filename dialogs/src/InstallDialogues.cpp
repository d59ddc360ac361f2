#include "dialogs/InstallDialogues.h"

#include "dialogs/IhmDlgParam.h"

void InstallerDialogues()
{
    InstallDlgParam();
}

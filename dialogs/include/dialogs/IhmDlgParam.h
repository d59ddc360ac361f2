#pragma once
// The modal dialog of a block's parameters: the block's sheet (the common
// display page in front of the block's own pages) with OK, Cancel and Help
// to its right. It carries the comment and display options between the
// common page and the block and runs the OK and Cancel chains over the pages.
#include <cstdint>
#include <functional>
#include <string>

#include <QDialog>

#include "blocks/FctParam.h"

class CFctBase;
class CIhmParamPropSheet;
class QPushButton;

class CIhmDlgParam : public QDialog {
public:
    enum : int { IDD = 141, ID_HELP = 9 };

    explicit CIhmDlgParam(QWidget* parent = nullptr);
    ~CIhmDlgParam() override;

    // The full dialog, common page first; the modal result (FCT_IDOK or
    // FCT_IDCANCEL).
    int EditFct(CFctBase* bloc, const std::string& titre, SPagesParam& pages);
    // The same without the common page (current-value sheets).
    int EditFctPages(CFctBase* bloc, const std::string& titre, SPagesParam& pages);
    // Without the common page, the first tab titled "Paramètres".
    int EditFctMetierExt(CFctBase* bloc, const std::string& titre, SPagesParam& pages);

    CIhmParamPropSheet& GetSheet() const { return *m_pSheet; }
    QPushButton* GetButton(int id) const;
    uint32_t GetHelpId() const { return m_nHelpId; }

    void accept() override;
    void reject() override;

    // Reads the picture index a block's box shows (-1: none); the graphic
    // boxes install it. Opens the help at a context; the main frame installs it.
    static std::function<int(CFctBase* bloc)>& LireImageBloc();
    static std::function<void(uint32_t contexte)>& AfficheAide();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int Run(CFctBase* bloc, const std::string& titre, SPagesParam& pages, bool commune, uint32_t premierOnglet);
    void AnnulePages();

    CIhmParamPropSheet* m_pSheet;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QPushButton* m_pAide;
    uint32_t m_nHelpId = 0;
};

// Installs the dialog as the block model's sheet runner, and the page maker
// of the parameter pages for FBD blocks and ladder elements.
void InstallDlgParam();

#pragma once
// The first tab of every block's parameter dialog: the block's comment,
// whether the comment and the block number are shown, and, for blocks with
// several symbol pictures, the picture the block's box uses.
#include <string>

#include "controls/IhmCtrlColorPropertyPage.h"

class CFctBase;
class CIhmOwnerDrawListBox;

class CIhmParamCommun : public CIhmCtrlColorPropertyPage {
public:
    enum : int {
        IDD = 129,
        IDC_COMMENTAIRE = 1000,
        IDC_IMAGES = 1035,
        IDC_LIBELLE = 34001,
        IDC_AFFICHE_COMMENTAIRE = 34002,
        IDC_AFFICHE_NUMERO = 34003,
        IDC_AFFICHE_SUPERVISION = 34004,
    };

    explicit CIhmParamCommun(CFctBase* bloc, QWidget* parent = nullptr);

    const std::string& GetCommentaire() const { return m_strCommentaire; }
    void SetCommentaire(const std::string& texte) { m_strCommentaire = texte; }
    int GetAfficheCommentaire() const { return m_bAfficheCommentaire; }
    void SetAfficheCommentaire(int v) { m_bAfficheCommentaire = v; }
    int GetAfficheNumero() const { return m_bAfficheNumero; }
    void SetAfficheNumero(int v) { m_bAfficheNumero = v; }
    int GetImage() const { return m_nImage; }
    void SetImage(int v) { m_nImage = v; }

    // Sets the texts and the controls shown for the block; runs once, when
    // the page is first shown.
    void OnInitDialog();
    // Reads the controls into the members.
    void OnOK();
    bool IsMonoLigne() const { return m_bMonoLigne; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Charge();

    CFctBase* m_pFct;
    CIhmOwnerDrawListBox* m_pImages;
    QWidget* m_pCommentaire = nullptr;
    std::string m_strCommentaire;
    int m_bAfficheCommentaire = 0;
    int m_bAfficheNumero = 0;
    int m_bAfficheSupervision = 0;
    int m_nImage = 0;
    bool m_bInit = false;
    bool m_bMonoLigne = false;
};

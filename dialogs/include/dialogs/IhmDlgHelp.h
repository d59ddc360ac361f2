#pragma once
// The base of the dialogs with a help button, and the small dialogs that
// other parts open for one question: the text list and the timed message.
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// A dialog with a help button (id 9) that opens its help context, and a
// cancelled flag set as soon as Cancel is pressed, so that derived dialogs
// skip their checks when the user cancels.
class CIhmDlgHelp : public QDialog {
public:
    enum : int { ID_HELP = 9, ID_CANCEL = 2 };
    CIhmDlgHelp(int templateId, QWidget* parent = nullptr);

    uint32_t GetHelpId() const { return m_nHelpId; }
    void SetHelpId(uint32_t id) { m_nHelpId = id; }
    bool IsAnnule() const { return m_bAnnule; }
    void reject() override;

protected:
    // Adds the help button to a row of buttons; it opens the help context.
    QPushButton* BoutonAide(QWidget* parent);
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    // Static texts white on the dialogs' blue.
    void AppliquerCouleurs();
    void SurveillerAnnuler(QPushButton* annuler);

    int m_nTemplate;
    uint32_t m_nHelpId = 0;
    bool m_bAnnule = false;
};

// A list of texts: the first is the caption, the second the heading, the
// others the lines. With a question id the question is asked under them
// with Yes (OK) and No.
class CIhmDlgListBox : public QDialog {
public:
    enum : int { IDD = 364, IDC_LISTE = 1247, IDC_ENTETE = 1252, IDC_QUESTION = 1253, IDC_OUI = 1254, IDC_NON = 1255 };
    CIhmDlgListBox(const std::vector<std::string>& textes, uint32_t questionId = 0, QWidget* parent = nullptr);
    QListWidget* GetListe() const { return m_pListe; }
    QPushButton* GetButton(int id) const;

private:
    QListWidget* m_pListe;
    QPushButton* m_pOk;
    QPushButton* m_pOui;
    QPushButton* m_pNon;
};

// A message that closes itself with OK after its delay.
class CIhmDlgSplash : public QDialog {
public:
    enum : int { IDD = 272, IDC_TEXTE = 1067, kDelaiDefaut = 1500 };
    explicit CIhmDlgSplash(QWidget* parent = nullptr);
    void SetTexte(const std::string& texte);
    // 0 gives the default delay.
    void SetDelai(int ms) { m_nDelai = ms > 0 ? ms : kDelaiDefaut; }
    int GetDelai() const { return m_nDelai; }
    int exec() override;

private:
    QLabel* m_pTexte;
    int m_nDelai = kDelaiDefaut;
};

// The modal timed message with the language text of id.
void ShowSplashMessage(uint32_t id, int delai);
// The parent of the program's dialogs: the active window, else the main
// window.
QWidget* ParentDialogues();

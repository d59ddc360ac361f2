#pragma once
// The function bar of a ladder frame during simulation: one button per
// element of a family of the program (inputs, coils, outputs, keys, analog
// inputs), in rows of six on their bands, each under its element's name.
// A button shows whether its element is on, and a click switches it.
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CFctBase;
class CIhmCtrlRotary;
class CIhmDialogBar;
class QMainWindow;
class QTimer;

// One element of the simulated program: its on or off picture, and a click
// that forces its first output to the other value.
class CIhmQ2SimuWndBtn : public QWidget {
    Q_OBJECT
public:
    // The discrete input contacts and the discrete output coils.
    enum : uint16_t { kTypeEntreeTor = 161, kTypeSortieTor = 166 };

    CIhmQ2SimuWndBtn(CFctBase* element, QWidget* parent);
    CFctBase* GetElement() const { return m_pElement; }
    // Whether the on picture shows.
    bool IsAllume() const;
    // Forces the first output to the other value: action 5 for a discrete
    // input contact (its simulated input), 1 otherwise.
    void Basculer(int action);
    // Outputs show off while this answers true (the simulated module stopped).
    static void SetSortiesEteintes(std::function<bool()> fn);
    static bool HasSortiesEteintes();

    QSize sizeHint() const override { return m_off.size(); }

signals:
    // The element's pin was switched by the button.
    void bascule(CFctBase* element, int action);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CFctBase* m_pElement;
    uint32_t m_nIdElement;
    QImage m_on;
    QImage m_off;
};

class CIhmBarreFonction : public QWidget {
    Q_OBJECT
public:
    enum : int { kParLigne = 6 };

    explicit CIhmBarreFonction(QWidget* parent = nullptr);

    // One button for each element, laid out in rows.
    void CreateButtons(const std::vector<CFctBase*>& elements);
    // One knob for each of the module's analogue inputs named, in place of
    // buttons: turning it writes the input's value, by its place in the
    // module's list of analogue inputs, into the table (not owned).
    struct SEntreeAnalogique {
        std::string nom;
        int place = 0;
    };
    void CreateRotaries(const std::vector<SEntreeAnalogique>& entrees, uint8_t* table);
    void DeleteButtons();
    void LayoutButtons();
    // Repaints every button, or those of one element.
    void RedrawButtons(CFctBase* element = nullptr);
    // Names with all but their first character in lower case.
    void SetMinuscules(bool minuscules) { m_bMinuscules = minuscules; }
    // The buttons of a row (kParLigne unless a bar asks for more).
    void SetParLigne(int parLigne);
    // The bar is at least that wide, whatever it holds (its dock's title).
    void SetLargeurMinimale(int largeur);
    const std::vector<CIhmQ2SimuWndBtn*>& GetBoutons() const { return m_boutons; }
    const std::vector<CIhmCtrlRotary*>& GetRotatifs() const { return m_rotatifs; }
    // The name drawn over a button.
    QString NomAffiche(CFctBase* element) const;

    QSize sizeHint() const override { return m_taille; }
    QSize minimumSizeHint() const override { return m_taille; }

signals:
    // One of the bar's buttons switched its element (the button's action:
    // 5 for a discrete input contact's simulated input, 1 for a forcing).
    void elementBascule(CFctBase* element, int action);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The bar's controls in their order, each with the name drawn over it.
    std::vector<std::pair<QWidget*, QString>> Controles() const;

    std::vector<CIhmQ2SimuWndBtn*> m_boutons;
    std::vector<CIhmCtrlRotary*> m_rotatifs;
    // The buttons follow the live values while the bar shows.
    QTimer* m_pRafraichir;
    bool m_bMinuscules = false;
    int m_nParLigne = kParLigne;
    QSize m_taille{60, 60};
    int m_nLargeurMinimale = 0;
};

// The function bars of a frame during simulation: one dockable bar per
// family, holding the buttons of the family's elements that the rungs use.
struct SBarreBoutons {
    uint32_t id = 0;
    uint32_t titre = 0;
    bool minuscules = false;
    int parLigne = CIhmBarreFonction::kParLigne;
};
// The bar of buttons of a family in a frame, made the first time it has
// elements to hold, given one button per element; null while none was
// made. A new bar docks on the side given, unless the frame's saved layout
// puts it elsewhere. Its caller shows or hides it.
CIhmDialogBar* RemplirBarreBoutons(QMainWindow& cadre, const SBarreBoutons& barre, const std::vector<CFctBase*>& elements,
    Qt::DockWidgetArea cote = Qt::RightDockWidgetArea);
// The analogue inputs bar of a frame: one knob for each input named,
// writing into the table (no knob without a table); null while none was
// made. Its caller shows or hides it.
CIhmDialogBar* RemplirBarreAnalogique(QMainWindow& cadre, const SBarreBoutons& barre,
    const std::vector<CIhmBarreFonction::SEntreeAnalogique>& entrees, uint8_t* table);
// The bar of a family in a frame, null before the first simulation.
CIhmBarreFonction* GetBarreBoutons(QMainWindow& cadre, uint32_t id);

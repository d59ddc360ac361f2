#pragma once
// The tool bar of the drawing tools (line, rectangle, ellipse, text zone,
// picture, line width, the two colour buttons, alignment, distribution,
// order and grouping), with a strip under each colour button in the active
// view's current line and fill colours.
#include <QToolBar>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QToolButton;

class CIhmDrawBar : public QToolBar {
    Q_OBJECT
public:
    enum : uint32_t { ID_EPAISSEUR = 32796, ID_COULEUR_TRAIT = 32797, ID_COULEUR_FOND = 32798 };
    // What a press on the arrow of a drop-down button does: the button's
    // command and the screen point under the button's bottom-left corner.
    using Deroulant = std::function<void(uint32_t id, const QPoint& basGauche)>;

    explicit CIhmDrawBar(const QString& titre, QWidget* parent = nullptr);

    // Adds a tool's button with its picture (its place in the bar's strip of
    // pictures), or a separator for a null action.
    void AjouterOutil(QAction* action, int image);
    // The line-width and the two colour buttons carry an arrow; a press on
    // it calls this instead of the button's command.
    void SetDeroulant(Deroulant deroulant) { m_Deroulant = std::move(deroulant); }
    // The arrow part of a drop-down button, in the button's coordinates.
    static QRect RectFleche(QToolButton& bouton);
    // From now on the colour buttons show their strips.
    void SetAfficheCouleurs();
    // The strips are painted again in the colours of the moment.
    void RafraichirCouleurs();
    bool IsAfficheCouleurs() const { return m_bAfficheCouleurs; }
    // The colours of the two strips: the active view's when it is not a
    // front panel and the drawing popup is shown, else the button shadow.
    void CouleursCourantes(uint32_t& trait, uint32_t& fond) const;
    // The strip under a button: 3 from the left, 17 from the right, the
    // bottom 5 to 2 pixels of the button.
    static QRect RectBande(const QRect& bouton);

    // The picture of the tools' strip at an index (0 to 19).
    static QIcon Image(int index);

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    bool m_bAfficheCouleurs = false;
    Deroulant m_Deroulant;
    std::vector<QWidget*> m_Bandes;
};

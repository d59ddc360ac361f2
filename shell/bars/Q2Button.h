#pragma once
// The skinned button of the program's bars and of the recorder window: its
// face is one of up to five pictures (normal, pressed or checked, hover,
// disabled, and an alternate face), and its shape is cut out of its normal
// picture, whose pixels of the transparent colour lie outside the button.
// A button can also be built around a caption: its faces are then composed
// from a left end, a middle tile and a right end, with the caption painted
// over them.
#include <QAbstractButton>
#include <QImage>
#include <QRegion>

#include <array>
#include <cstdint>
#include <functional>

class CIhmQ2Button : public QAbstractButton {
    Q_OBJECT
public:
    // The faces, in the order of their pictures.
    enum EFace { kNormal = 0, kEnfonce, kSurvol, kInactif, kNbFaces };
    // Pieces of the caption buttons: left end, middle tile, right end; the
    // second set takes a font of its own and a light cream caption.
    enum : uint32_t {
        IDB_TEXTE_GAUCHE = 851,
        IDB_TEXTE_MILIEU = 852,
        IDB_TEXTE_DROITE = 853,
        IDB_TEXTE2_GAUCHE = 908,
        IDB_TEXTE2_MILIEU = 909,
        IDB_TEXTE2_DROITE = 910,
    };
    // The bars' transparent colour (pure red) and caption colour (navy).
    static constexpr QRgb kRougePur = qRgb(255, 0, 0);
    static constexpr QRgb kBleuNuit = qRgb(0, 44, 99);
    static constexpr QRgb kCreme = qRgb(255, 239, 214);

    explicit CIhmQ2Button(QWidget* parent = nullptr);

    // A button of four pictures at (x, y); 0 for the pressed, hover or
    // disabled picture takes the normal one. False without a normal
    // picture (identifier 0 or not in the program) or without parent.
    bool Create(QWidget* parent, int x, int y, QRgb transparent, uint32_t id, uint32_t normal, uint32_t enfonce,
        uint32_t survol, uint32_t inactif);
    // A button of faces already drawn (normal, pressed, hover, disabled).
    void CreateFaces(QWidget* parent, int x, int y, QRgb transparent, uint32_t id,
        const std::array<QImage, kNbFaces>& faces);
    // A caption button: its faces composed from pieces 851 to 853 with the
    // caption in the text colour.
    bool CreateText(QWidget* parent, int x, int y, QRgb transparent, uint32_t id, const QString& legende,
        QRgb couleurTexte);
    // A new caption rebuilds the faces (with a font: from pieces 908 to 910
    // in light cream; without: from 851 to 853 in each face's colour) and
    // the shape. The same caption again changes nothing.
    void SetCaption(const QString& legende, const QFont* police = nullptr);
    QString GetCaption() const { return m_strLegende; }
    // Paints a text on every face, centred on one line, in that face's colour.
    void PaintCaption(const QString& texte, const std::array<QRgb, kNbFaces>& couleurs);
    // The alternate face: its picture, and whether it shows in place of the
    // normal one.
    void SetAlternateBitmap(uint32_t id);
    void SetAlternate(bool alternate);
    bool IsAlternate() const { return m_bAlternate; }

    uint32_t GetId() const { return m_nId; }
    // The face shown now.
    EFace GetFaceCourante() const;
    const QImage& GetFace(EFace face) const { return m_faces[face]; }
    // The shape, in the button's coordinates.
    const QRegion& GetForme() const { return m_forme; }
    bool IsSurvol() const { return m_bSurvol; }
    // How often the faces were built (a caption set again builds nothing).
    int GetConstructions() const { return m_nConstructions; }
    // Told when the mouse enters the shape and leaves it (the function bar
    // opens its palette).
    void SetSurvolHook(std::function<void(uint32_t id, bool dedans)> hook) { m_survol = std::move(hook); }
    // The pointer at that point of the screen, as a pop-up that holds the
    // mouse saw it: the button takes or leaves its hover state as the
    // pointer's own moves over it would make it.
    void SuivrePointeur(const QPoint& ecran);
    // A button of a tool bar: the mouse entering its shape puts its
    // command's prompt in the status line; 200 ms after it left one, with
    // no other entered since, the status line is idle again.
    void SetDansBarre(bool dansBarre) { m_bDansBarre = dansBarre; }
    bool IsDansBarre() const { return m_bDansBarre; }
    // The status line of the program: shows the prompt of a command, or
    // nothing for 0.
    static void SetInvite(std::function<void(uint32_t id)> invite);
    static bool HasInvite();
    // The wait before the status line is idle again, 200 ms.
    enum : int { kDelaiInviteMs = 200 };

    QSize sizeHint() const override;
    // The shape from a picture: every pixel of the transparent colour left out.
    static QRegion FormeDe(const QImage& image, QRgb transparent);
    // A caption face: pieces, caption with a grey shadow, fill colour around.
    static QImage Compose(uint32_t gauche, uint32_t milieu, uint32_t droite, const QString& legende, QRgb texte,
        QRgb fond, const QFont& police);
    // Faces drawn when the program's pictures are not there, so that the
    // button is still a button: rounded, light, yellow under the mouse.
    static std::array<QImage, kNbFaces> FacesDessinees(QSize taille);
    // The font of every bar and skinned button: 12 pixels, normal weight.
    static const QFont& PoliceBarres();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The faces changed: the shape and size follow the normal face.
    void AppliquerForme();
    void SetSurvol(bool survol);

    uint32_t m_nId = 0;
    std::array<QImage, kNbFaces> m_faces;
    std::array<QRgb, kNbFaces> m_couleursTexte{};
    QImage m_alternate;
    uint32_t m_nIdAlternate = 0;
    bool m_bAlternate = false;
    QRgb m_transparent = kRougePur;
    QString m_strLegende;
    QRegion m_forme;
    bool m_bSurvol = false;
    bool m_bPrecis = true;
    bool m_bDansBarre = false;
    int m_nConstructions = 0;
    std::function<void(uint32_t, bool)> m_survol;
};

// The buttons of the function bar's families.
class CIhmQ2ButtonFct : public CIhmQ2Button {
    Q_OBJECT
public:
    using CIhmQ2Button::CIhmQ2Button;
};

// The buttons of the simulation recorder window.
class CIhmMagnetoButton : public CIhmQ2Button {
    Q_OBJECT
public:
    using CIhmQ2Button::CIhmQ2Button;
};

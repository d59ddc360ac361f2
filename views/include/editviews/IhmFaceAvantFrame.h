#pragma once
// The front panel's frame: the MDI child that holds the front panel view,
// with a caption, a system menu and a minimise box but no sizing border, no
// maximise and no close; it takes the size of the zoomed picture, names
// itself after the document kind, and gives the main frame its menus and
// zooms when activated. Where the run leaves it no free place at full size,
// placement shows it at half size, unless the user chose its zoom.
#include "frames/CadreInterface.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class CIhmFaceAvantView;
class QMdiSubWindow;

// The panel keeps its picture's size at the zoom the user chose (the Zoom
// command only): the placement of the run's windows moves it, never shrinks it.
class CIhmFaceAvantFrame : public QWidget, public IIhmCadreEnfant {
    Q_OBJECT
public:
    enum : uint32_t { IDS_FACE_AVANT = 38005, IDS_FACE_AVANT_DISTANTE = 38093 };

    // The frame of doc around its view (the frame owns it).
    CIhmFaceAvantFrame(IIhmProjetDoc& doc, CIhmFaceAvantView* vue, QWidget* parent = nullptr);

    CIhmFaceAvantView* GetVue() const { return m_pVue; }
    QSize sizeHint() const override;
    // The MDI window takes the view's picture plus its caption and borders.
    void Ajuster();

    // The LCD refresh and blanking of the view, asked by the document.
    Q_INVOKABLE void MajLcd();
    Q_INVOKABLE void EffaceLcd();

    // IIhmCadreEnfant.
    void Activer(IIhmMainFrame& cadre) override;
    // "Contrôle distant de la face avant" for a remote front panel, "Face
    // Avant" otherwise.
    void OnUpdateFrameTitle(bool modifie) override;
    void OnModeChanged(int /*mode*/) override {}

protected:
    bool event(QEvent* event) override;
    // The panel goes with its document: a remote front panel's close is its
    // stop command; any other panel stays.
    void closeEvent(QCloseEvent* event) override;

private:
    // The MDI window that holds the frame: its system menu loses Close,
    // Maximise and Size, and it is fitted to the picture.
    void AdopterFenetre();

    IIhmProjetDoc& m_Doc;
    CIhmFaceAvantView* m_pVue = nullptr;
    QPointer<QMdiSubWindow> m_pFenetre;
};

#pragma once
// Rotary knob of the simulation that sets an analogue input from 0.0 to
// 9.9 V. Dragging the needle writes the value into the simulation's table
// of analogue input bytes and notifies the parent.
#include "gdi/Dc.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class CIhmCtrlRotary final : public QWidget {
public:
    static constexpr int NB_POSITIONS = 99;
    static constexpr int NOTIFY_CODE = 512;
    static constexpr int ANALOG_TABLE_SIZE = 32;

    explicit CIhmCtrlRotary(QWidget* parent = nullptr);

    // The number of the simulated block whose input the knob drives (-1 for
    // none), the simulation's table of 32 analogue input bytes (not owned).
    void SetLinkedBlock(int numero) { m_nBlock = numero; }
    void SetAnalogInputTable(uint8_t* table) { m_pAnalog = table; }
    void SetCaption(const std::string& caption) { m_strCaption = caption; }
    void SetDlgCtrlID(int id) { m_nID = id; }
    // Called with (control id, code 512) after each change.
    void SetNotifyHandler(std::function<void(int, int)> handler) { m_notify = std::move(handler); }
    // The picture of the knob drawn over the parent's pixels (blue is
    // transparent); without one only the parent's pixels show.
    void SetKnobImage(const QImage& image) { m_knob = image; }
    // The cursor shown while the knob is turned (the system's pointing hand
    // until the program gives its own).
    void SetCurseurRotation(const QCursor& curseur) { m_curseurRotation = curseur; }
    const QCursor& GetCurseurRotation() const { return m_curseurRotation; }

    int GetPosition() const { return m_nPosition; }
    void SetPosition(int position) { m_nPosition = std::clamp(position, 0, NB_POSITIONS); update(); }
    std::string GetValueText() const;

    // Centre of the knob in a client rectangle.
    static CPoint Centre(const CRect& client);
    // The position 0..99 that a pointer at p points to; the dead zone at the
    // bottom goes to the nearer end.
    static int PositionFromPoint(CPoint centre, CPoint p);
    // The needle's ends at radius 20 (first) and 15 (second).
    static std::pair<CPoint, CPoint> NeedleFromPosition(CPoint centre, int position);

    void OnLButtonDown(CPoint p);
    void OnMouseMove(CPoint p);
    void OnLButtonUp(CPoint p);
    void WriteSimulation();
    void Draw(CDC& dc);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void BuildBackground();
    void Notify();

    int m_nBlock = -1;
    uint8_t* m_pAnalog = nullptr;
    int m_nPositions = NB_POSITIONS;
    int m_nPosition = 0;
    int m_nLastPosition = -1;
    QImage m_background;
    QImage m_knob;
    QCursor m_curseurRotation{Qt::PointingHandCursor};
    bool m_bDragging = false;
    CPoint m_ptNeedle;
    std::string m_strCaption;
    int m_nID = 0;
    std::function<void(int, int)> m_notify;
};

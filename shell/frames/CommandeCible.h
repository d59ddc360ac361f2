#pragma once
// Command routing of the frames: the active view, then its child frame,
// then the main frame. A target that handles a command answers its update
// (enabled, checked, text) and runs it.
#include <QString>

#include <cstdint>

// The update of one command: what the target sets, read by the main frame.
struct SCmdUI {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    bool hasText = false;
    QString text;
    void Enable(bool e) { enabled = e; }
    void SetCheck(bool c)
    {
        checkable = true;
        checked = c;
    }
    void SetText(const QString& t)
    {
        hasText = true;
        text = t;
    }
};

class IIhmCibleCommande {
public:
    virtual ~IIhmCibleCommande() = default;
    // Whether the target handles the command. With ui it fills the update;
    // without, it runs the command.
    virtual bool OnCmdMsg(uint32_t id, SCmdUI* ui) = 0;
};

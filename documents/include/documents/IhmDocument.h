#pragma once
// The least document base the project documents need: a path, a title and a
// modified flag, with the new, open, save and close steps a document
// overrides. Views and frames are not part of it; the program's frame
// framework drives these steps.
#include <string>

class CIhmDocument {
public:
    CIhmDocument() = default;
    virtual ~CIhmDocument() = default;
    CIhmDocument(const CIhmDocument&) = delete;
    CIhmDocument& operator=(const CIhmDocument&) = delete;

    virtual bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // The file the document was read from or last saved to; empty for a new
    // or an imported document, whose Save then asks for a name.
    const std::string& GetPathName() const { return m_strPathName; }
    // Takes the path and the title (the file's name).
    void SetPathName(const std::string& path);
    void ClearPathName() { m_strPathName.clear(); }
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path) = 0;
    virtual bool OnSaveDocument(const std::string& path) = 0;
    virtual void OnCloseDocument() {}

    // Save under the known path, or under a name asked for when there is none.
    bool DoFileSave();
    // Asks for a name (the hook below) and saves there; false when cancelled
    // or when the save fails.
    bool DoSave(const std::string& path);

    // Asks the user for the path to save to; empty when cancelled. No hook:
    // cancelled.
    std::string AskSavePath() const;

private:
    std::string m_strPathName;
    std::string m_strTitle;
    bool m_bModified = false;
};

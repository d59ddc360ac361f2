#pragma once
// Pictures on sheets and front panels: from a file through the shared
// picture cache, or from the program's pictures by resource id.
#include <memory>
#include <string>

#include "graphics/GfxBitmapFns.h"
#include "graphics/GfxForme.h"

class CGfxBitmapInfo;

class CGfxBitmap final : public CGfxForme {
public:
    CGfxBitmap();
    // Leaves the shared picture, which goes with its last user.
    ~CGfxBitmap() override;

    // The shape part; storing: file name, picture id; reading: file name,
    // and the picture id when the file's format version is above 9.
    // Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    // Takes the picture id and the file name.
    void Copy(CBaseObjet* other) override;
    // Binds to the shared picture on first use, draws it, then the outline.
    void Draw(CDC& dc) override;
    uint32_t GetCodeMasque() override { return OBJ_GFX_FORME; }
    SGfxStyleSelection GetStyleSelection() override { return {1, 0, 1}; }

    void SetFichier(const std::string& file) { m_strFichier = file; }
    const std::string& GetFichier() const { return m_strFichier; }
    uint32_t GetIdImage() const { return m_nIdImage; }
    CGfxBitmapInfo* GetInfo() const { return m_pInfo; }
    void SetModeDessin(uint32_t mode) { m_nModeDessin = mode; }
    // Binds to the shared picture (by id, else by name) when not bound.
    void Bind();

private:
    uint32_t m_nIdImage = 0;            // 0 until bound
    CGfxBitmapInfo* m_pInfo = nullptr;  // the shared picture, not owned
    std::string m_strFichier;
    uint32_t m_nModeDessin = 1;         // 1: stretched over the rectangle
};

class CGfxBitmapRes final : public CGfxForme {
public:
    CGfxBitmapRes();

    // The shape part, then the resource id. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override;
    void Copy(CBaseObjet* other) override;
    // Loads the picture on first use, draws it stretched, then the frame.
    void Draw(CDC& dc) override;
    uint32_t GetCodeMasque() override { return OBJ_GFX_FORME; }

    void SetIdRessource(uint32_t id);
    uint32_t GetIdRessource() const { return m_nIdRessource; }

private:
    GfxImage m_Bitmap;
    uint32_t m_nIdRessource = 0;
};

// Creation helpers: move to the position (view units), size (logical), then
// set the picture.
std::unique_ptr<CGfxBitmap> CreateGfxBitmap(const CPoint& position, const CSize& taille, const std::string& file);
std::unique_ptr<CGfxBitmapRes> CreateGfxBitmapRes(const CPoint& position, const CSize& taille, uint32_t id,
    bool bordure);

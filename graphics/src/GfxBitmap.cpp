/*
 * Two picture shapes: one draws a file through the shared picture cache, the other a program
 * resource it loads for itself. The file shape stores a name and a cache id; its first draw binds
 * it to a cache record, which it keeps until it is destroyed. The resource shape owns its image,
 * dropped when the id changes and loaded on the next draw.
 */
#include "graphics/GfxBitmap.h"

#include "core/BaseBuffer.h"
#include "graphics/GfxBitmapInfo.h"

CGfxBitmap::CGfxBitmap()
{
    m_nKind = OBJ_GFX_BITMAP;
}

CGfxBitmap::~CGfxBitmap()
{
    // A shape never drawn has a null record, which RemoveUser ignores; the last user leaving can
    // destroy the record.
    CGfxBitmapCache::RemoveUser(m_pInfo, this);
}

bool CGfxBitmap::Serialize(CBaseBuffer& ar)
{
    CGfxForme::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_strFichier);
        ar.WriteDWord(m_nIdImage);
    } else {
        ar.ReadString(m_strFichier);
        // Up to version 9 the archive has no id here, so reading one would shift all that follows.
        if (ar.GetVersion(3) > 9) {
            ar.ReadDWord(m_nIdImage);
        }
    }
    return true;
}

void CGfxBitmap::Copy(CBaseObjet* other)
{
    CGfxForme::Copy(other);
    // The binding is not copied: an unbound copy registers itself as a user at its first draw.
    if (auto* bitmap = dynamic_cast<CGfxBitmap*>(other)) {
        m_nIdImage = bitmap->m_nIdImage;
        m_strFichier = bitmap->m_strFichier;
    }
}

void CGfxBitmap::Bind()
{
    if (m_pInfo != nullptr || m_strFichier.empty()) {
        return;
    }
    // The id comes first because it finds the record even when the file has changed or is gone.
    // FindOrLoad returns a record even after a failed load, so info is not null below.
    CGfxBitmapInfo* info = CGfxBitmapCache::FindById(m_nIdImage);
    if (info == nullptr) {
        info = CGfxBitmapCache::FindOrLoad(m_strFichier);
    }
    CGfxBitmapCache::AddUser(info, this);
    m_pInfo = info;
    m_nIdImage = info->GetId();
}

void CGfxBitmap::Draw(CDC& dc)
{
    if (m_strFichier.empty()) {
        CGfxForme::Draw(dc);
        return;
    }
    Bind();
    CRect r = m_rect;
    const int largeur = LargeurZoom();
    if (m_bBordure) {
        // A zoomed width of 5 moves each edge in by 2; picture and border then share this
        // rectangle.
        r.DeflateRect(largeur / 2, largeur / 2);
    }
    DrawBitmap(m_pInfo->GetBitmap(), dc, r, m_nModeDessin == 1, m_bCreux, m_crFond, 1, 1);
    if (m_bBordure) {
        DrawForme(dc, r, GFX_FORME_RECTANGLE, largeur, true, true, m_crPen, m_crFond);
    }
}

CGfxBitmapRes::CGfxBitmapRes()
{
    m_nKind = OBJ_GFX_BITMAP_RES;
    m_nLargeurPen = 1;
    m_bCreux = true;
}

bool CGfxBitmapRes::Serialize(CBaseBuffer& ar)
{
    CGfxForme::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteDWord(m_nIdRessource);
    } else {
        uint32_t id = 0;
        ar.ReadDWord(id);
        // Through the setter, so that an image of the former id is not kept.
        SetIdRessource(id);
    }
    return true;
}

void CGfxBitmapRes::Copy(CBaseObjet* other)
{
    CGfxForme::Copy(other);
    if (auto* bitmap = dynamic_cast<CGfxBitmapRes*>(other)) {
        SetIdRessource(bitmap->m_nIdRessource);
    }
}

void CGfxBitmapRes::SetIdRessource(uint32_t id)
{
    if (id != m_nIdRessource) {
        m_Bitmap.reset();
    }
    m_nIdRessource = id;
}

void CGfxBitmapRes::Draw(CDC& dc)
{
    // A failed load leaves the image null: DrawBitmap then draws nothing and the next draw tries
    // again.
    if (!m_Bitmap) {
        m_Bitmap = LoadBitmapResource(m_nIdRessource);
    }
    DrawBitmap(m_Bitmap.get(), dc, m_rect, true, true, m_crFond, 1, 1);
    CGfxForme::Draw(dc);
}

std::unique_ptr<CGfxBitmap> CreateGfxBitmap(const CPoint& position, const CSize& taille, const std::string& file)
{
    auto bitmap = std::make_unique<CGfxBitmap>();
    bitmap->MoveTo(position);
    bitmap->SetSize(taille);
    bitmap->SetFichier(file);
    return bitmap;
}

std::unique_ptr<CGfxBitmapRes> CreateGfxBitmapRes(const CPoint& position, const CSize& taille, uint32_t id,
    bool bordure)
{
    auto bitmap = std::make_unique<CGfxBitmapRes>();
    bitmap->MoveTo(position);
    bitmap->SetSize(taille);
    bitmap->SetIdRessource(id);
    bitmap->SetBordure(bordure);
    return bitmap;
}

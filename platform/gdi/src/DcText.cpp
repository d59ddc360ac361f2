// Text output of the device context: TextOut and the DrawText layout.
#include "gdi/Dc.h"

#include "platform/Text.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include <cmath>

namespace {

// One laid-out line: its text and the position of the character to
// underline for a '&' prefix (-1 none).
struct Line {
    QString text;
    int underline = -1;
};

// Measures lines by one font and one set of format flags, so that breaking, cutting and painting
// in DrawText agree on widths.
class Layout {
public:
    Layout(const QFontMetrics& fm, unsigned format)
        : m_fm(fm), m_format(format), m_tab(8 * std::max(1, fm.averageCharWidth()))
    {
    }

    // Width of a line, tabs going to the next stop when they are expanded.
    int Width(const QString& s) const
    {
        if (!(m_format & DT_EXPANDTABS))
            return m_fm.horizontalAdvance(s);
        // Tab stops are multiples of m_tab counted from the line's start. With m_tab 56, a tab at
        // x 60 goes to 112, and one at x 56 also goes to 112, so a tab has a width even on a stop.
        int x = 0;
        for (const QString& part : Segments(s)) {
            if (part == QLatin1String("\t"))
                x = (x / m_tab + 1) * m_tab;
            else
                x += m_fm.horizontalAdvance(part);
        }
        return x;
    }

    // The pieces of a line between tabs, each tab a piece of its own.
    static QStringList Segments(const QString& s)
    {
        // "a\t\tb" gives "a", tab, tab, "b". Empty runs are left out, and an empty string gives an
        // empty list.
        QStringList out;
        QString cur;
        for (QChar c : s) {
            if (c == QLatin1Char('\t')) {
                if (!cur.isEmpty())
                    out << cur;
                out << QStringLiteral("\t");
                cur.clear();
            } else {
                cur += c;
            }
        }
        if (!cur.isEmpty())
            out << cur;
        return out;
    }

    int Tab() const { return m_tab; }

private:
    // Held by reference: the metrics must outlive the layout.
    const QFontMetrics& m_fm;
    unsigned m_format;
    // At least 8, since the average width is raised to 1 or more; Width and DrawText divide by it.
    int m_tab;
};

// Removes the '&' prefixes: "&&" gives '&', "&x" underlines x.
Line StripPrefix(const QString& s)
{
    // "a&&b&c" becomes "a&bc" with underline 3, an index into the stripped text. With several
    // prefixes the last one wins.
    Line line;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&') && i + 1 < s.size()) {
            ++i;
            if (s[i] != QLatin1Char('&'))
                line.underline = int(line.text.size());
        } else if (s[i] == QLatin1Char('&')) {
            // A lone '&' at the end has nothing to underline and is dropped.
            continue;
        }
        line.text += s[i];
    }
    return line;
}

QStringList SplitLines(const QString& s)
{
    QStringList lines;
    QString cur;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\r') || s[i] == QLatin1Char('\n')) {
            // CR LF counts as one break, while a lone CR or LF is a break of its own.
            if (s[i] == QLatin1Char('\r') && i + 1 < s.size() && s[i + 1] == QLatin1Char('\n'))
                ++i;
            lines << cur;
            cur.clear();
        } else {
            cur += s[i];
        }
    }
    // Added even when empty, so "a\n" gives "a" and "", and an empty string gives one empty line.
    lines << cur;
    return lines;
}

// Breaks one line at blanks so that each part fits the width; a word wider
// than the width keeps a line of its own. Blanks at a break are dropped.
QStringList WordBreak(const QString& s, int width, const Layout& layout)
{
    QStringList out;
    QString cur;
    int i = 0;
    while (i < s.size()) {
        // Each turn takes a run of blanks, i to j, and the word after it, j to k. One of the two
        // is not empty, so i moves on every time.
        int j = i;
        while (j < s.size() && s[j] == QLatin1Char(' '))
            ++j;
        int k = j;
        while (k < s.size() && s[k] != QLatin1Char(' '))
            ++k;
        QString blanks = s.mid(i, j - i);
        QString word = s.mid(j, k - j);
        // With 10 pixels a character and width 50, "aa bb cc" gives "aa bb" and "cc". An empty cur
        // takes the word whatever its width, which also keeps leading blanks; trailing blanks have
        // no word and stay on the last part.
        if (!cur.isEmpty() && !word.isEmpty() && layout.Width(cur + blanks + word) > width) {
            out << cur;
            cur = word;
        } else {
            cur += blanks + word;
        }
        i = k;
    }
    out << cur;
    return out;
}

QString Ellipsis(const QString& s, int width, const Layout& layout)
{
    if (layout.Width(s) <= width)
        return s;
    const QString dots = QStringLiteral("...");
    // Tries the longest start first. With 10 pixels a character and width 50, "abcdef" becomes
    // "ab...". If not even one character fits, the dots are returned alone, even when wider than
    // the width.
    for (int n = int(s.size()) - 1; n > 0; --n) {
        QString t = s.left(n) + dots;
        if (layout.Width(t) <= width)
            return t;
    }
    return dots;
}

} // namespace

QString DrawnText(const std::string& text)
{
    QString s = QString::fromStdString(platform::Cp1252ToUtf8(text));
    // A soft hyphen is normally invisible in Qt, so a visible hyphen takes its place. Measuring
    // and drawing both go through here, which keeps their widths equal.
    s.replace(QChar::SoftHyphen, QChar(0x2010));
    return s;
}

QPaintDevice* CDC::MeasureDevice(TextDevice device) const
{
    // In preview even an Output request is measured on the attribute device, if there is one.
    if ((device == TextDevice::Attribute || m_options.preview) && m_attrib)
        return m_attrib;
    return Device();
}

QFont CDC::MeasureFont() const
{
    return m_s.font.ToQFont();
}

CSize CDC::GetTextExtent(const std::string& text) const
{
    QFontMetrics fm(MeasureFont(), MeasureDevice(TextDevice::Output));
    return CSize(fm.horizontalAdvance(DrawnText(text)), fm.height());
}

bool CDC::GetTextMetrics(TEXTMETRIC& tm) const
{
    QFont f = MeasureFont();
    QFontMetrics fm(f, MeasureDevice(TextDevice::Output));
    tm = TEXTMETRIC();
    tm.tmHeight = fm.height();
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    // pixelSize() is -1 for a font sized in points; the full height then stands in and the
    // internal leading becomes 0.
    int em = f.pixelSize() > 0 ? f.pixelSize() : fm.height();
    tm.tmInternalLeading = std::max(0, fm.height() - em);
    tm.tmExternalLeading = std::max(0, fm.leading());
    tm.tmAveCharWidth = fm.averageCharWidth();
    tm.tmMaxCharWidth = fm.maxWidth();
    tm.tmWeight = f.weight();
    tm.tmItalic = f.italic() ? 1 : 0;
    return true;
}

bool CDC::TextOut(int x, int y, const std::string& text)
{
    QFont f = MeasureFont();
    QFontMetrics fm(f, Device());
    QString s = DrawnText(text);
    int w = fm.horizontalAdvance(s);
    int dx = 0, dy = 0;
    // TA_CENTER contains the TA_RIGHT bit, as TA_BASELINE contains TA_BOTTOM, so the wider mask
    // has to be compared whole and first.
    if ((m_s.textAlign & TA_CENTER) == TA_CENTER)
        dx = -w / 2;
    else if (m_s.textAlign & TA_RIGHT)
        dx = -w;
    if ((m_s.textAlign & TA_BASELINE) == TA_BASELINE)
        dy = -fm.ascent();
    else if (m_s.textAlign & TA_BOTTOM)
        dy = -fm.height();
    const int esc = m_s.font.GetLogFont().lfEscapement;
    // Glyphs may reach past their advance (italics, accents): a line's
    // height around the cell holds them.
    if (esc == 0 && HorsClipLogique(CRect(x + dx, y + dy, x + dx + w, y + dy + fm.height()), fm.height() + 2))
        return true;
    Prepare(false, false);
    // Text ignores the mix mode.
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setFont(f);
    m_painter->setPen(ToQColor(m_s.textColor));
    // Moving the origin before rotating makes (x, y) the pivot; dx and dy then shift the text
    // along its own turned axes.
    m_painter->translate(x, y);
    // lfEscapement is in tenths of a degree counterclockwise, while Qt turns clockwise: 900
    // becomes -90.
    if (esc != 0)
        m_painter->rotate(-esc / 10.0);
    if (m_s.bkMode == OPAQUE)
        m_painter->fillRect(QRect(dx, dy, w, fm.height()), ToQColor(m_s.bkColor));
    m_painter->setBackgroundMode(Qt::TransparentMode);
    // Qt takes the baseline here, hence the ascent. With TA_BASELINE it cancels dy and the
    // baseline falls on y.
    m_painter->drawText(QPoint(dx, dy + fm.ascent()), s);
    return true;
}

int CDC::DrawText(const std::string& text, CRect& r, unsigned format, TextDevice device)
{
    QFont font = MeasureFont();
    QFontMetrics fm(font, MeasureDevice(device));
    Layout layout(fm, format);
    const int width = r.Width();

    QString all = DrawnText(text);
    if (!(format & DT_EXPANDTABS))
        all.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QStringList raw;
    if (format & DT_SINGLELINE) {
        // Breaks are removed, not turned into blanks: "a\r\nb" becomes "ab".
        all.remove(QLatin1Char('\r'));
        all.remove(QLatin1Char('\n'));
        raw << all;
    } else {
        raw = SplitLines(all);
    }
    std::vector<Line> lines;
    for (const QString& l : raw) {
        // Prefixes go before wrapping, so that '&' does not count in the widths.
        Line stripped = (format & DT_NOPREFIX) ? Line {l, -1} : StripPrefix(l);
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
            QStringList parts = WordBreak(stripped.text, width, layout);
            int offset = 0;
            for (const QString& p : parts) {
                Line part {p, -1};
                // Finds the part again to move the underline index into it. Searching from the end
                // of the previous part keeps repeated words apart: in "ab ab" broken in two,
                // underline 3 becomes 0 in the second part.
                int at = int(stripped.text.indexOf(p, offset));
                if (stripped.underline >= 0 && at >= 0 && stripped.underline >= at && stripped.underline < at + p.size())
                    part.underline = stripped.underline - at;
                if (at >= 0)
                    offset = at + int(p.size());
                lines.push_back(part);
            }
        } else {
            lines.push_back(stripped);
        }
    }
    // Splitting gives one empty line even for empty text; without this it would count as a line
    // high.
    if (text.empty())
        lines.clear();

    const int lineHeight = fm.height();
    const int total = lineHeight * int(lines.size());
    int maxWidth = 0;
    for (const Line& l : lines)
        maxWidth = std::max(maxWidth, layout.Width(l.text));

    // Only right and bottom change, and nothing is painted. The width is that of the lines before
    // any ellipsis.
    if (format & DT_CALCRECT) {
        r.right = r.left + maxWidth;
        r.bottom = r.top + total;
        return total;
    }

    int y = r.top;
    bool single = (format & DT_SINGLELINE) != 0;
    if (single && (format & DT_VCENTER))
        y = r.top + (r.Height() - total) / 2;
    else if (single && (format & DT_BOTTOM))
        y = r.bottom - total;

    // Text clipped to a rectangle out of the clip shows nothing.
    if (!(format & DT_NOCLIP) && HorsClipLogique(r, 1))
        return single && (format & (DT_VCENTER | DT_BOTTOM)) ? y - r.top + total : total;
    Prepare(false, false);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!(format & DT_NOCLIP)) {
        // Intersecting keeps a clip already set on the painter from being widened.
        m_painter->setClipRect(ToQRect(r), m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        // The painter's clip is no longer the context's.
        m_clipPose = 0;
    }
    m_painter->setFont(font);
    QFontMetrics out(font, Device());
    for (size_t i = 0; i < lines.size(); ++i) {
        Line line = lines[i];
        if (format & DT_END_ELLIPSIS) {
            QString cut = Ellipsis(line.text, width, layout);
            if (cut != line.text) {
                // The cut size less the three dots is the number of characters kept; an underline
                // beyond them is lost.
                if (line.underline >= int(cut.size()) - 3)
                    line.underline = -1;
                line.text = cut;
            }
        }
        int w = layout.Width(line.text);
        int x = r.left;
        if (format & DT_CENTER)
            x = r.left + (width - w) / 2;
        else if (format & DT_RIGHT)
            x = r.right - w;
        int top = y + int(i) * lineHeight;
        if (m_s.bkMode == OPAQUE)
            m_painter->fillRect(QRect(x, top, w, lineHeight), ToQColor(m_s.bkColor));
        m_painter->setPen(ToQColor(m_s.textColor));
        m_painter->setBackgroundMode(Qt::TransparentMode);
        int cx = x;
        for (const QString& seg : (format & DT_EXPANDTABS) ? Layout::Segments(line.text) : QStringList {line.text}) {
            if (seg == QLatin1String("\t") && (format & DT_EXPANDTABS)) {
                // Same rule as Layout::Width, with stops counted from the line's own x, so drawn
                // and measured positions match.
                cx = x + ((cx - x) / layout.Tab() + 1) * layout.Tab();
                continue;
            }
            m_painter->drawText(QPoint(cx, top + fm.ascent()), seg);
            cx += fm.horizontalAdvance(seg);
        }
        if (line.underline >= 0 && line.underline < line.text.size()) {
            int ux = x + layout.Width(line.text.left(line.underline));
            int uw = fm.horizontalAdvance(line.text.at(line.underline));
            m_painter->fillRect(QRect(ux, top + fm.ascent() + 1, uw, 1), ToQColor(m_s.textColor));
        }
    }
    // The height runs from r.top to the bottom of the text: height 40 and total 16, centred,
    // return 12 + 16 = 28.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)))
        return y - r.top + total;
    return total;
}

int DrawTextDC(CDC& dc, const std::string& text, CRect& r, unsigned format)
{
    // In preview the lines break by the attribute device's metrics, although they are painted on
    // the output device.
    return dc.DrawText(text, r, format, dc.IsPreview() ? TextDevice::Attribute : TextDevice::Output);
}

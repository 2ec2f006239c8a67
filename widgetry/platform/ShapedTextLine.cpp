#include "ShapedTextLine.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace
{
// A cluster of the shaped line: characters [first, end) and where its glyphs lie, in Pango
// units from the line's left edge.
struct ShapedCluster
{
    size_t first = 0;
    size_t end = 0;
    int left = 0;
    int right = 0;
};

class ShapedText
{
public:
    ShapedText(cairo_t* cr, const PangoFontDescription* description, const wxString& text,
               const wxScopedCharBuffer& utf8, std::vector<int> byteOf)
        : layout(pango_cairo_create_layout(cr)), byteOf(std::move(byteOf)), length(text.length())
    {
        // A message reads left to right; its right-to-left runs are reordered inside it.
        pango_context_set_base_dir(pango_layout_get_context(layout), PANGO_DIRECTION_LTR);
        pango_layout_context_changed(layout);
        pango_layout_set_auto_dir(layout, FALSE);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        pango_layout_set_font_description(layout, description);
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
        KeepKeycapsInTheirFont(text);
        baseline = pango_layout_get_baseline(layout);
        FindClusters(utf8.data());
    }
    ~ShapedText() { g_object_unref(layout); }
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    const std::vector<int>& Extents()
    {
        if (extents.empty() && length > 0)
            MeasureExtents();
        return extents;
    }

    const std::vector<TextSpan>& Spans()
    {
        if (spans.empty())
            PlaceSpans();
        return spans;
    }

    int Baseline() const { return baseline; }
    PangoLayout* Layout() const { return layout; }

    // The rectangles' horizontal ranges, in pixels from the line's left edge, over which the
    // characters [first, end) show.
    std::vector<std::pair<int, int>> XRanges(size_t first, size_t end) const
    {
        std::vector<std::pair<int, int>> found;
        if (first >= end || first >= length)
            return found;
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
        int* ranges = nullptr;
        int count = 0;
        pango_layout_line_get_x_ranges(line, byteOf[first], byteOf[std::min(end, length)], &ranges, &count);
        for (int i = 0; i < count; ++i)
            found.emplace_back(PANGO_PIXELS(ranges[2 * i]), PANGO_PIXELS(ranges[2 * i + 1]));
        g_free(ranges);
        return found;
    }

private:
    // Pango gives a keycap's base ("1", "#") a text font, which leaves its frame alone in the
    // emoji font. Shaped whole in the frame's font, the sequence becomes one glyph.
    void KeepKeycapsInTheirFont(const wxString& text)
    {
        PangoAttrList* attributes = nullptr;
        std::vector<const PangoItem*> items;
        for (size_t i = 0; i < length; ++i)
        {
            const size_t first = KeycapStart(text, i);
            if (first == i)
                continue;
            if (items.empty())
                items = ItemsInTextOrder();
            const PangoItem* frame = ItemHolding(items, byteOf[i]);
            if (!frame)
                continue;
            if (!attributes)
                attributes = pango_attr_list_new();
            PangoFontDescription* font = pango_font_describe(frame->analysis.font);
            for (PangoAttribute* attribute : {pango_attr_family_new(pango_font_description_get_family(font)),
                                              pango_attr_fallback_new(FALSE)})
            {
                attribute->start_index = static_cast<guint>(byteOf[first]);
                attribute->end_index = static_cast<guint>(byteOf[i + 1]);
                pango_attr_list_insert(attributes, attribute);
            }
            pango_font_description_free(font);
        }
        if (!attributes)
            return;
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }

    std::vector<const PangoItem*> ItemsInTextOrder() const
    {
        std::vector<const PangoItem*> items;
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
        for (GSList* run = line ? line->runs : nullptr; run; run = run->next)
            items.push_back(static_cast<PangoGlyphItem*>(run->data)->item);
        std::sort(items.begin(), items.end(), [](const PangoItem* a, const PangoItem* b) { return a->offset < b->offset; });
        return items;
    }

    static const PangoItem* ItemHolding(const std::vector<const PangoItem*>& items, int byte)
    {
        const auto after = std::upper_bound(items.begin(), items.end(), byte,
                                            [](int at, const PangoItem* item) { return at < item->offset; });
        if (after == items.begin())
            return nullptr;
        const PangoItem* item = *(after - 1);
        return byte < item->offset + item->length ? item : nullptr;
    }

    // The index where the keycap sequence that ends with the frame at `i` starts (a digit, "#"
    // or "*", then the emoji presentation selector if any); `i` itself when none ends there.
    static size_t KeycapStart(const wxString& text, size_t i)
    {
        if (text[i] != 0x20E3 || i == 0)
            return i;
        const size_t base = text[i - 1] == 0xFE0F && i >= 2 ? i - 2 : i - 1;
        const wxUniChar c = text[base];
        const bool keycapBase = (c >= '0' && c <= '9') || c == '#' || c == '*';
        return keycapBase ? base : i;
    }

    size_t CharacterAtByte(int byte) const
    {
        return static_cast<size_t>(std::lower_bound(byteOf.begin(), byteOf.end(), byte) - byteOf.begin());
    }

    void FindClusters(const char* utf8)
    {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
        // A cluster holds one character at least.
        clusters.reserve(length);
        int runX = 0;
        for (GSList* item = line ? line->runs : nullptr; item; item = item->next)
        {
            auto* run = static_cast<PangoGlyphItem*>(item->data);
            std::vector<int> glyphX(static_cast<size_t>(run->glyphs->num_glyphs) + 1, 0);
            for (int g = 0; g < run->glyphs->num_glyphs; ++g)
                glyphX[g + 1] = glyphX[g] + run->glyphs->glyphs[g].geometry.width;
            PangoGlyphItemIter cluster;
            for (gboolean more = pango_glyph_item_iter_init_start(&cluster, run, utf8); more;
                 more = pango_glyph_item_iter_next_cluster(&cluster))
            {
                // A right-to-left cluster's glyphs run from after its end glyph to its start glyph.
                const bool rightToLeft = cluster.start_glyph > cluster.end_glyph;
                const int low = rightToLeft ? cluster.end_glyph + 1 : cluster.start_glyph;
                const int high = rightToLeft ? cluster.start_glyph + 1 : cluster.end_glyph;
                clusters.push_back(ShapedCluster{CharacterAtByte(cluster.start_index), CharacterAtByte(cluster.end_index),
                                                 runX + glyphX[low], runX + glyphX[high]});
            }
            runX += glyphX.back();
        }
        std::sort(clusters.begin(), clusters.end(),
                  [](const ShapedCluster& a, const ShapedCluster& b) { return a.first < b.first; });
        JoinClustersInsideGraphemes();
    }

    // Fonts may shape one user-perceived character in pieces (a keycap's digit in a text font,
    // its frame in the emoji font); the caret still never stands between them.
    void JoinClustersInsideGraphemes()
    {
        int attributeCount = 0;
        const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout, &attributeCount);
        // Joined in place: fresh storage for every shaped text was a tenth of a typed key.
        size_t kept = 0;
        for (const ShapedCluster& cluster : clusters)
        {
            const bool caretStop = cluster.first >= static_cast<size_t>(attributeCount) ||
                                   attributes[cluster.first].is_cursor_position;
            if (kept == 0 || caretStop || clusters[kept - 1].end != cluster.first)
            {
                clusters[kept++] = cluster;
                continue;
            }
            ShapedCluster& previous = clusters[kept - 1];
            previous.end = cluster.end;
            previous.left = std::min(previous.left, cluster.left);
            previous.right = std::max(previous.right, cluster.right);
        }
        clusters.resize(kept);
    }

    void MeasureExtents()
    {
        extents.assign(length, 0);
        long long reached = 0;
        size_t next = 0;
        for (const ShapedCluster& cluster : clusters)
        {
            // Characters no cluster holds (none are known) take no width.
            for (; next < cluster.first && next < length; ++next)
                extents[next] = PANGO_PIXELS(reached);
            reached += cluster.right - cluster.left;
            for (; next < cluster.end && next < length; ++next)
                extents[next] = PANGO_PIXELS(reached);
        }
        for (; next < length; ++next)
            extents[next] = PANGO_PIXELS(reached);
    }

    void PlaceSpans()
    {
        spans.assign(length + 1, TextSpan());
        for (const ShapedCluster& cluster : clusters)
        {
            PangoRectangle strong;
            pango_layout_get_cursor_pos(layout, byteOf[cluster.first], &strong, nullptr);
            const TextSpan span{PANGO_PIXELS(cluster.left), PANGO_PIXELS(cluster.right), PANGO_PIXELS(strong.x)};
            for (size_t i = cluster.first; i < cluster.end && i < length; ++i)
                spans[i] = span;
        }
        PangoRectangle strong;
        pango_layout_get_cursor_pos(layout, byteOf[length], &strong, nullptr);
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, nullptr);
        spans[length] = TextSpan{width, width, PANGO_PIXELS(strong.x)};
    }

    PangoLayout* layout;
    std::vector<int> byteOf;
    size_t length;
    int baseline = 0;
    std::vector<ShapedCluster> clusters;
    std::vector<int> extents;
    std::vector<TextSpan> spans;
};

struct CachedShape;
using ShapedTexts = std::unordered_map<wxString, CachedShape>;
// A text shaped under some conditions, as the list of uses names it: the node of its entry
// stays where it is while the map grows.
using ShapeUse = std::pair<ShapedTexts*, const wxString*>;

struct CachedShape
{
    std::shared_ptr<ShapedText> shaped;
    std::list<ShapeUse>::iterator use;
};

struct ShapedTextCache
{
    std::unordered_map<std::string, ShapedTexts> byConditions;
    // Most recently used first: what goes when the cache is full is what went unused longest,
    // one text at a time. Dropping thousands of shapes at once held the loop for a third of
    // a second.
    std::list<ShapeUse> uses;
    size_t characters = 0;
};

// Bounds on what is kept: the fonts and devices in use, and about what a few screens of
// history and a long editor text hold.
constexpr size_t ShapedConditionsLimit = 64;
constexpr size_t ShapedCharactersLimit = 400000;

size_t& LongestShaped()
{
    static size_t longest = 0;
    return longest;
}

unsigned long long& ShapedCharacterCount()
{
    static unsigned long long shaped = 0;
    return shaped;
}

ShapedTextCache& Cache()
{
    static ShapedTextCache cache;
    return cache;
}

void DropLeastRecentlyUsed(ShapedTextCache& cache)
{
    const auto [texts, text] = cache.uses.back();
    cache.characters -= std::min(cache.characters, text->length() + 1);
    cache.uses.pop_back();
    texts->erase(texts->find(*text));
}

// Shapes depend on the font and on what the cairo target does to text (hinting, resolution).
std::string ShapeConditions(cairo_t* cr, const PangoFontDescription* description)
{
    char* name = pango_font_description_to_string(description);
    std::string conditions(name);
    g_free(name);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    conditions += "|" + std::to_string(cairo_font_options_hash(options));
    cairo_get_font_options(cr, options);
    conditions += "|" + std::to_string(cairo_font_options_hash(options));
    cairo_font_options_destroy(options);
    conditions += "|" + std::to_string(static_cast<int>(cairo_surface_get_type(cairo_get_target(cr))));
    // A scaled device hints glyphs at its own size.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    conditions += "|" + std::to_string(matrix.xx) + "," + std::to_string(matrix.yx) + "," + std::to_string(matrix.xy) +
                  "," + std::to_string(matrix.yy);
    return conditions;
}

// Byte offset of every character in the text's UTF-8 form, and of its end.
std::vector<int> Utf8Offsets(const wxString& text)
{
    std::vector<int> offsets;
    offsets.reserve(text.length() + 1);
    int at = 0;
    for (const wxUniChar c : text)
    {
        offsets.push_back(at);
        const wxUniChar::value_type value = c.GetValue();
        at += value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
    }
    offsets.push_back(at);
    return offsets;
}

bool DrawsThroughCairo(const wxDC& dc, cairo_t*& cr, const PangoFontDescription*& description)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    const wxFont& font = dc.GetFont();
    if (!graphics || !font.IsOk() || !font.GetNativeFontInfo() || font.GetUnderlined() || font.GetStrikethrough())
        return false;
    cr = static_cast<cairo_t*>(graphics->GetNativeContext());
    description = font.GetNativeFontInfo()->description;
    return cr && description;
}

std::shared_ptr<ShapedText> Shape(const wxDC& dc, const wxString& text)
{
    cairo_t* cr = nullptr;
    const PangoFontDescription* description = nullptr;
    if (!DrawsThroughCairo(dc, cr, description))
        return nullptr;
    ShapedTextCache& cache = Cache();
    if (cache.byConditions.size() > ShapedConditionsLimit)
    {
        cache.byConditions.clear();
        cache.uses.clear();
        cache.characters = 0;
    }
    ShapedTexts& texts = cache.byConditions[ShapeConditions(cr, description)];
    const auto known = texts.find(text);
    if (known != texts.end())
    {
        cache.uses.splice(cache.uses.begin(), cache.uses, known->second.use);
        return known->second.shaped;
    }
    const wxScopedCharBuffer utf8 = text.utf8_str();
    std::vector<int> byteOf = Utf8Offsets(text);
    // A text UTF-8 cannot hold whole (a lone surrogate) is left to the toolkit.
    if (static_cast<size_t>(byteOf.back()) != utf8.length())
        return nullptr;
    auto shaped = std::make_shared<ShapedText>(cr, description, text, utf8, std::move(byteOf));
    LongestShaped() = std::max(LongestShaped(), text.length());
    ShapedCharacterCount() += text.length();
    while (!cache.uses.empty() && cache.characters + text.length() + 1 > ShapedCharactersLimit)
        DropLeastRecentlyUsed(cache);
    const auto entry = texts.emplace(text, CachedShape{shaped, {}}).first;
    cache.uses.emplace_front(&texts, &entry->first);
    entry->second.use = cache.uses.begin();
    cache.characters += text.length() + 1;
    return shaped;
}

void SetSource(cairo_t* cr, const wxColour& colour)
{
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
}
} // namespace

size_t ShapedTextLine::LongestShapedLength()
{
    return LongestShaped();
}

unsigned long long ShapedTextLine::CharactersShaped()
{
    return ShapedCharacterCount();
}

bool ShapedTextLine::PartialExtents(const wxDC& dc, const wxString& text, std::vector<int>& extents)
{
    const std::shared_ptr<ShapedText> shaped = Shape(dc, text);
    if (!shaped)
        return false;
    extents = shaped->Extents();
    return true;
}

bool ShapedTextLine::VisualSpans(const wxDC& dc, const wxString& text, std::vector<TextSpan>& spans)
{
    const std::shared_ptr<ShapedText> shaped = Shape(dc, text);
    if (!shaped)
        return false;
    spans = shaped->Spans();
    return true;
}

bool ShapedTextLine::Ascent(const wxDC& dc, const wxString& text, int& ascent)
{
    const std::shared_ptr<ShapedText> shaped = Shape(dc, text);
    if (!shaped)
        return false;
    ascent = PANGO_PIXELS(shaped->Baseline());
    return true;
}

bool ShapedTextLine::Paint(wxDC& dc, const wxString& text, int x, int baseline,
                           const std::vector<TextColourRange>& colours, const TextColourRange& highlight, int rowTop,
                           int rowHeight)
{
    const std::shared_ptr<ShapedText> shaped = Shape(dc, text);
    if (!shaped)
        return false;
    auto* cr = static_cast<cairo_t*>(dc.GetGraphicsContext()->GetNativeContext());
    PangoLayoutLine* line = pango_layout_get_line_readonly(shaped->Layout(), 0);
    cairo_save(cr);
    if (highlight.first < highlight.end)
    {
        SetSource(cr, highlight.colour);
        for (const auto& range : shaped->XRanges(highlight.first, highlight.end))
            cairo_rectangle(cr, x + range.first, rowTop, range.second - range.first, rowHeight);
        cairo_fill(cr);
    }
    const bool oneColour = colours.size() == 1 && colours.front().first == 0 && colours.front().end >= text.length();
    for (const TextColourRange& colour : colours)
    {
        if (colour.first >= colour.end)
            continue;
        cairo_save(cr);
        if (!oneColour)
        {
            // Each colour shows only over its own characters; glyphs may reach far above and
            // below the row.
            for (const auto& range : shaped->XRanges(colour.first, colour.end))
                cairo_rectangle(cr, x + range.first, rowTop - rowHeight, range.second - range.first, 3 * rowHeight);
            cairo_clip(cr);
        }
        SetSource(cr, colour.colour);
        cairo_move_to(cr, x, baseline);
        pango_cairo_show_layout_line(cr, line);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    return true;
}

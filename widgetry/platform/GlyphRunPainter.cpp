#include "GlyphRunPainter.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

namespace
{
// One run of a character's own layout: its font and glyphs, and where the run starts.
struct GlyphRunShape
{
    PangoFont* font = nullptr;
    PangoGlyphString* glyphs = nullptr;
    int x = 0;
};

// Pixels a glyph may touch, from the top-left corner its character is drawn at.
struct GlyphInkBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Meets(const GlyphInkBox& other) const
    {
        return !IsEmpty() && !other.IsEmpty() && left < other.right && other.left < right && top < other.bottom &&
               other.top < bottom;
    }
    GlyphInkBox MovedBy(int x, int y) const { return GlyphInkBox{left + x, top + y, right + x, bottom + y}; }
    void Add(const GlyphInkBox& other)
    {
        if (other.IsEmpty())
            return;
        *this = IsEmpty() ? other
                          : GlyphInkBox{std::min(left, other.left), std::min(top, other.top),
                                        std::max(right, other.right), std::max(bottom, other.bottom)};
    }
};

// A character shaped alone: the runs of its layout (nearly always one), the layout's baseline
// and the pixels its glyphs may touch.
struct GlyphCharacterShape
{
    std::vector<GlyphRunShape> runs;
    int baseline = 0;
    GlyphInkBox ink;

    GlyphCharacterShape() = default;
    GlyphCharacterShape(const GlyphCharacterShape&) = delete;
    GlyphCharacterShape& operator=(const GlyphCharacterShape&) = delete;
    ~GlyphCharacterShape()
    {
        for (const GlyphRunShape& run : runs)
        {
            pango_glyph_string_free(run.glyphs);
            g_object_unref(run.font);
        }
    }
};

using GlyphShapesOfFont = std::unordered_map<wxUniChar::value_type, std::unique_ptr<GlyphCharacterShape>>;

// Shapes depend on the font and on what the cairo target does to text (hinting, resolution).
std::unordered_map<std::string, GlyphShapesOfFont>& GlyphShapeCache()
{
    static std::unordered_map<std::string, GlyphShapesOfFont> cache;
    return cache;
}

// Bounds on what the cache keeps: the fonts and devices in use, and the distinct characters
// of a few scripts in each.
constexpr size_t GlyphShapeConditionsLimit = 64;
constexpr size_t GlyphShapeCacheLimit = 20000;

std::string GlyphShapeConditions(cairo_t* cr, const PangoFontDescription* description)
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

// Shapes `character` as the toolkit's DrawText lays it out: a layout of the character alone.
std::unique_ptr<GlyphCharacterShape> ShapeGlyphCharacter(cairo_t* cr, const PangoFontDescription* description,
                                                          wxUniChar character)
{
    auto shape = std::make_unique<GlyphCharacterShape>();
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, description);
    const wxString alone(character);
    const wxScopedCharBuffer text = alone.utf8_str();
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.length()));
    shape->baseline = pango_layout_get_baseline(layout);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    int x = 0;
    for (GSList* item = line ? line->runs : nullptr; item; item = item->next)
    {
        auto* run = static_cast<PangoGlyphItem*>(item->data);
        GlyphRunShape runShape;
        runShape.font = PANGO_FONT(g_object_ref(run->item->analysis.font));
        runShape.glyphs = pango_glyph_string_copy(run->glyphs);
        runShape.x = x;
        int advance = x;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i)
        {
            const PangoGlyphInfo& glyph = run->glyphs->glyphs[i];
            PangoRectangle ink;
            pango_font_get_glyph_extents(runShape.font, glyph.glyph, &ink, nullptr);
            const int left = advance + glyph.geometry.x_offset + ink.x;
            const int top = shape->baseline + glyph.geometry.y_offset + ink.y;
            // Rounded outwards to whole pixels, and one more each way for the smoothing.
            shape->ink.Add(GlyphInkBox{PANGO_PIXELS_FLOOR(left) - 1, PANGO_PIXELS_FLOOR(top) - 1,
                                       PANGO_PIXELS_CEIL(left + ink.width) + 1,
                                       PANGO_PIXELS_CEIL(top + ink.height) + 1});
            advance += glyph.geometry.width;
        }
        x += pango_glyph_string_get_width(run->glyphs);
        shape->runs.push_back(runShape);
    }
    g_object_unref(layout);
    return shape;
}

// Glyphs of one font placed from an origin, drawn in one call.
class GlyphSegment
{
public:
    explicit GlyphSegment(cairo_t* cr) : cr(cr), glyphs(pango_glyph_string_new()) {}
    ~GlyphSegment() { pango_glyph_string_free(glyphs); }
    GlyphSegment(const GlyphSegment&) = delete;
    GlyphSegment& operator=(const GlyphSegment&) = delete;

    // Glyphs whose pixels meet go out in calls of their own, one after the other: drawn in one
    // call their smoothed edges would add up otherwise than when one is drawn over the other.
    void Add(const GlyphRunPainter::Placed& placed, const GlyphCharacterShape& shape)
    {
        const GlyphInkBox ink = shape.ink.MovedBy(placed.x, placed.y);
        if (ink.Meets(inked))
            Flush();
        for (const GlyphRunShape& run : shape.runs)
            AddRun(placed, shape.baseline, run);
        inked.Add(ink);
    }

    void Flush()
    {
        inked = GlyphInkBox();
        if (glyphs->num_glyphs == 0)
            return;
        cairo_move_to(cr, originX, originY);
        pango_cairo_show_glyph_string(cr, font, glyphs);
        pango_glyph_string_set_size(glyphs, 0);
    }

private:
    void AddRun(const GlyphRunPainter::Placed& placed, int baseline, const GlyphRunShape& run)
    {
        if (font != run.font)
            Flush();
        if (glyphs->num_glyphs == 0)
        {
            font = run.font;
            originX = placed.x;
            originY = placed.y;
        }
        // Every glyph is placed from the origin by its offsets alone, so no advance can move it
        // from where its own layout would have put it.
        int advance = 0;
        for (int i = 0; i < run.glyphs->num_glyphs; ++i)
        {
            PangoGlyphInfo info = run.glyphs->glyphs[i];
            info.geometry.x_offset += (placed.x - originX) * PANGO_SCALE + run.x + advance;
            info.geometry.y_offset += (placed.y - originY) * PANGO_SCALE + baseline;
            advance += info.geometry.width;
            info.geometry.width = 0;
            const int at = glyphs->num_glyphs;
            pango_glyph_string_set_size(glyphs, at + 1);
            glyphs->glyphs[at] = info;
            glyphs->log_clusters[at] = 0;
        }
    }

    cairo_t* cr;
    PangoGlyphString* glyphs;
    PangoFont* font = nullptr;
    int originX = 0;
    int originY = 0;
    // The pixels the glyphs gathered since the last call may touch.
    GlyphInkBox inked;
};
} // namespace

bool GlyphRunPainter::Paint(wxDC& dc, const std::vector<Placed>& characters, const wxColour& colour)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    const wxFont font = dc.GetFont();
    if (!graphics || !font.IsOk() || !font.GetNativeFontInfo())
        return false;
    auto* cr = static_cast<cairo_t*>(graphics->GetNativeContext());
    const PangoFontDescription* description = font.GetNativeFontInfo()->description;
    if (!cr || !description || font.GetUnderlined() || font.GetStrikethrough())
        return false;
    if (characters.empty())
        return true;

    auto& cache = GlyphShapeCache();
    if (cache.size() > GlyphShapeConditionsLimit)
        cache.clear();
    GlyphShapesOfFont& shapes = cache[GlyphShapeConditions(cr, description)];
    if (shapes.size() > GlyphShapeCacheLimit)
        shapes.clear();
    cairo_save(cr);
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    {
        GlyphSegment segment(cr);
        for (const Placed& placed : characters)
        {
            std::unique_ptr<GlyphCharacterShape>& shape = shapes[placed.character.GetValue()];
            if (!shape)
                shape = ShapeGlyphCharacter(cr, description, placed.character);
            segment.Add(placed, *shape);
        }
        segment.Flush();
    }
    cairo_restore(cr);
    return true;
}
